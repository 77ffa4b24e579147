// Field tokenizer and the line and token helpers of the table and definition
// readers. Two bytes choose the delimiter and the field limit; the rest is a
// text held in memory, read line by line.
#include <cstdint>
#include <string>
#include <vector>

#include "util/field_tokenizer.h"
#include "util/string_util.h"
#include "fuzz_input.h"

// Runs the field tokenizer and the line and token helpers over a text held in memory, one line at
// a time. Four leading bytes give the delimiter, the field limit and the two ends of a replaced
// range; the rest is the text. Each line from GetMemLine goes through the field, name/value and
// key/value splitters, both comment cutters, the char, comma and blank splitters, the number
// scanner and ReplaceRange, and each result must fit within the line. Once the lines run out, the
// reader must stay at its end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const char delim = static_cast<char>(in.Byte());
    // The limit can go up to nine past kMaxFields, so limits above the cap are fed in too; n is
    // held to maxCount only when it lies between 1 and kMaxFields.
    const int maxCount = in.Byte() % (kMaxFields + 10);
    const std::size_t from = in.Byte(), to = in.Byte();
    const std::string text(in.Rest());

    std::vector<std::string> fields, tokens;
    std::string line, name, value, cut, key, val, num;
    std::size_t pos = 0;
    std::size_t lines = 0;
    while (GetMemLine(text, line, pos)) {
        FUZZ_CHECK(pos <= text.size());
        FUZZ_CHECK(++lines <= text.size());  // every line takes at least one byte

        int n = SplitFields(line, fields, delim, maxCount);
        FUZZ_CHECK(n >= 0 && n <= kMaxFields && static_cast<std::size_t>(n) <= fields.size());
        if (maxCount > 0 && maxCount <= kMaxFields) FUZZ_CHECK(n <= maxCount);
        for (int i = 0; i < n; ++i) FUZZ_CHECK(fields[static_cast<std::size_t>(i)].size() <= line.size());

        GetNameValue(line, name, value, delim);
        FUZZ_CHECK(name.size() <= line.size() && value.size() <= line.size());
        cut = line;
        TrimComment(cut);
        FUZZ_CHECK(cut.size() <= line.size());
        int c = CutComment(line, cut);
        FUZZ_CHECK(cut.size() <= line.size());
        if (c == kCutBlankLine || c == kCutCommentLine) FUZZ_CHECK(cut.empty());
        cut = line;
        CutComment(cut);
        SplitKeyVal(line, key, val, delim);

        for (char sep : {delim, ',', ' '}) {
            int t = SplitByChar(line, tokens, sep);
            FUZZ_CHECK(t >= 0 && t <= kMaxSplitTokens && static_cast<std::size_t>(t) <= tokens.size());
        }
        SplitByComma(line, tokens);
        SplitByBlank(line, tokens);

        // A return of 0 ends the walk so it cannot loop forever; any other return must fit in the
        // rest of the line.
        for (std::size_t at = 0; at < line.size();) {
            std::size_t next = GetNumStr(num, line.substr(at));
            FUZZ_CHECK(next <= line.size() - at);
            if (next == 0) break;
            at += next;
        }
        IsBlankStr(line);
        // The string holds at most 64 bytes while from and to reach 255, so the range can lie past
        // its end.
        std::string replaced = text.substr(0, 64);
        std::size_t after = ReplaceRange(replaced, from, to, line);
        FUZZ_CHECK(after <= replaced.size());
    }
    FUZZ_CHECK(line.empty());
    FUZZ_CHECK(GetMemLine(text, line, pos) == 0);

    // DupStr gets a C string, so it is compared with the text up to its first NUL.
    char* copy = DupStr(text.c_str());
    FUZZ_CHECK(copy && std::string(copy) == std::string(text.c_str()));
    delete[] copy;
    return 0;
}
