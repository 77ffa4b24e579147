// Character functions over UTF-8 text: stepping, classes, half-width /
// full-width conversion and inline style labels. Two bytes give the
// conversion flags; the rest is the text.
#include <cstdint>
#include <string>

#include "util/char_util.h"
#include "fuzz_input.h"

// Walks the text one character at a time by MbCharLen and calls each character function on the
// remainder, so every function sees each character boundary of the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const unsigned flags = in.Word();
    const std::string text(in.Rest());

    // The results are dropped: the first call uses all flags, the second only the high byte of the
    // same flags, with the low byte cleared.
    ChgZenHan(text, flags);
    ChgZenHan(text, flags & 0xFF00u);
    int count = CountMbChars(text);
    FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) <= text.size());

    std::string ch, arg;
    std::size_t steps = 0;
    // The loop ends because pos grows by len, which the check requires to be at least 1.
    for (std::size_t pos = 0; pos < text.size();) {
        std::string_view rest = std::string_view(text).substr(pos);
        std::size_t len = MbCharLen(text, pos);
        FUZZ_CHECK(len >= 1 && len <= rest.size());
        FUZZ_CHECK(GetOneChar(ch, rest) <= rest.size());
        CharClass(rest);
        IsAllMbStr(rest);
        IsHanKana(rest);
        IsLatinChar(rest);
        ChkVertSpecialChar(rest);
        ChkGaijiTag(rest);

        std::size_t labelLen = 0;
        if (SearchStyleLabel(rest, arg, labelLen) >= 0) FUZZ_CHECK(labelLen <= rest.size());

        // GetUtf8Char only has to advance inside the text; its end is not compared with len.
        std::size_t next = pos;
        GetUtf8Char(text, next, ch);
        FUZZ_CHECK(next > pos && next <= text.size());
        pos += len;
        ++steps;
    }
    // MbCharLen and CountMbChars must split the text the same way; for example, "aあ" (1 + 3 bytes)
    // takes two steps and must count 2.
    FUZZ_CHECK(steps == static_cast<std::size_t>(count));
    return 0;
}
