// Number readers and writers: definition expressions, atof/atoi, the page
// file's number format, hexadecimal codes and LNTYPE lists. The first byte
// chooses the decimal places, the next eight a raw double; the rest is text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/number_util.h"
#include "util/string_util.h"
#include "fuzz_input.h"

namespace {

void CheckWritten(double x, int nDec) {
    std::string s = DblToStr(x, nDec);
    FUZZ_CHECK(!s.empty() && s != "-0");
    if (!std::isfinite(x) || std::fabs(x) >= 1e15) return;
    // Written to nDec places, the number reads back within half a unit of
    // the last place (plus the precision of a double).
    double back = StrToDbl(s);
    FUZZ_CHECK(std::fabs(back - x) <= 0.5 * std::pow(10.0, -nDec) + std::fabs(x) * 1e-12 + 1e-300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int nDec = in.Byte() % 21;
    std::uint8_t raw[8];
    for (auto& b : raw) b = in.Byte();
    double rawValue;
    std::memcpy(&rawValue, raw, sizeof rawValue);
    const std::string text(in.Rest());

    double expr = CalcExpr(std::string_view(text));
    double exprC = CalcExpr(text.c_str());
    if (text.find('\0') == std::string::npos && !std::isnan(expr)) FUZZ_CHECK(expr == exprC);
    CalcExpr(static_cast<const char*>(nullptr));

    double d = StrToDbl(text);
    StrToInt(text);
    PtToMm(text);
    int h = Hex4ToInt(text);
    FUZZ_CHECK(h >= 0 && h <= 0xFFFF);
    FUZZ_CHECK(IntToHex4(h).size() == 4);
    FUZZ_CHECK(Hex4ToInt(IntToHex4(h)) == h);
    if (std::isfinite(d) && std::fabs(d) < 2e9) FUZZ_CHECK(IntToHex4(static_cast<int>(d)).size() == 4);

    CheckWritten(d, nDec);
    CheckWritten(expr, nDec);
    CheckWritten(rawValue, nDec);
    DblToStr4(rawValue);

    std::vector<std::string> tokens;
    SplitByComma(text, tokens);
    char type = 'x';
    std::vector<double> rec{1.0};
    if (!ReadLnType(std::span<const std::string>(tokens), type, rec)) FUZZ_CHECK(rec.size() == 1 && rec[0] == 1.0);
    return 0;
}
