// Widths in millimetres of a whole text: through the operating system's
// metrics, or by table sums when the text holds spacing codes.
#include <cstring>
#include <string_view>

#include "util/char_util.h"
#include "measure/pitch_char.h"
#include "measure/pitch_space_code.h"
#include "measure/pitch_table.h"
#include "measure/tty_text_len.h"

namespace {

// The text with its terminator, so that a code byte at the end takes it as
// its parameter, and the length of the text without it.
struct CText {
    std::string_view withNul;
    size_t len = 0;
};

CText View(const char* text) {
    size_t len = std::strlen(text);
    return {std::string_view(text, len + 1), len};
}

// Whether an em-fraction code (0xFF) stands where a unit starts.
bool HasFractionCode(const CText& t) {
    for (size_t pos = 0; pos < t.len;) {
        TextUnit u = UnitAt(t.withNul, pos);
        if (u.kind == TextUnit::kSpaceCode && u.codeType == kSpaceEmFraction) return true;
        pos += u.len;
    }
    return false;
}

// Table sum in em, unit by unit.
double SumEm(const CText& t, const char* font, double size, char tate) {
    double sum = 0.0;
    for (size_t pos = 0; pos < t.len;) {
        TextUnit u = UnitAt(t.withNul, pos);
        if (u.kind == TextUnit::kSpaceCode) {
            double v = 0.0;
            CalcSpaceCode(u.param, &v, u.codeType);
            if (IsAbsoluteSpaceCode(u.codeType)) v = size != 0.0 ? v / size : 0.0;
            sum += v;
        } else if (u.kind == TextUnit::kMultiByte) {
            sum += IsHanKana(t.withNul.substr(pos, u.len)) ? 0.5 : 1.0;
        } else {
            sum += GetHankakuPitch(static_cast<unsigned char>(t.withNul[pos]), font, tate);
        }
        pos += u.len;
    }
    return sum;
}

double EffectiveSize(double size, char tate, char chType, double wRate) {
    bool vertical = tate == 'T';
    if ((chType == 'C' && !vertical) || (chType == 'H' && vertical)) return size * wRate;
    return size;
}

}  // namespace

double CalcTextLen(const char* text, const char* font, double size, char tate, char chType,
                   double wRate, double mojikan, int force, int n) {
    if (!text) return 0.0;
    CText t = View(text);
    if (!HasFractionCode(t) && force == 0)
        return GetTTYTextLen(g_PTbl.GetDC(), text, font, size, tate, chType, wRate, mojikan, n);
    return SumEm(t, font, size, tate) * EffectiveSize(size, tate, chType, wRate);
}

double CalcTextLenMix(const char* text, const char* fontJ, const char* fontE, const char* fontN,
                      double sizeJ, double sizeE, double sizeN, char tate, char chType, double wRate,
                      double mojikan, int force, int n) {
    if (!text) return 0.0;
    CText t = View(text);
    if (!HasFractionCode(t) && force == 0)
        return GetTTYMixTextLen(g_PTbl.GetDC(), text, fontJ, fontE, fontN, sizeJ, sizeE, sizeN, tate,
                                chType, wRate, mojikan, n);
    return SumEm(t, fontJ, sizeJ, tate) * EffectiveSize(sizeJ, tate, chType, wRate);
}
