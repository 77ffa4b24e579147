/*
 * Strips style words from the end of a face name and turns them into the weight, italic and
 * underline of a platform font description. The name as given is kept when the font list lookup
 * accepts it; otherwise the stripped face replaces it and the styles taken from the words are set
 * again after a second lookup.
 */
#include "measure/style_suffix.h"

#include "measure/font_list.h"

#include <string>
#include <string_view>

namespace {

enum Group : unsigned { kItalic = 1, kBoldLight = 2, kUnderline = 4 };

struct Suffix {
    std::string_view text;
    bool caseSensitive;
    bool onlyAtEnd;  // only as the very end of the whole name
    int weight;      // 0: unchanged
    int italic;      // -1: unchanged
    int underline;   // -1: unchanged
};

// The mixed-case words compare case-sensitively; the short codes ignore ASCII case, so " bu"
// matches " BU". " Italic" counts only as the last word of the full name.
constexpr Suffix kSuffixes[] = {
    {" Italic", true, true, 0, 1, -1},     {" Bold", true, false, 700, -1, -1},
    {" Light", true, false, 300, -1, -1},  {" Underline", false, false, 0, -1, 1},
    {" Ul", false, false, 0, -1, 1},       {" IBU", false, false, 700, 1, 1},
    {" IB", false, false, 700, 1, -1},     {" IU", false, false, 0, 1, 1},
    {" BU", false, false, 700, -1, 1},     {" I", false, false, 0, 1, -1},
    {" B", false, false, 700, -1, -1},     {" U", false, false, 0, -1, 1},
};

bool EndsWith(std::string_view name, std::string_view suffix, bool caseSensitive) {
    if (name.size() < suffix.size()) return false;
    std::string_view tail = name.substr(name.size() - suffix.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        char a = tail[i], b = suffix[i];
        if (!caseSensitive) {
            if (a >= 'a' && a <= 'z') a -= 'a' - 'A';
            if (b >= 'a' && b <= 'z') b -= 'a' - 'A';
        }
        if (a != b) return false;
    }
    return true;
}

}  // namespace

void ApplyStyleSuffix(const char* faceIn, platform::FontDesc& desc) {
    std::string_view face = faceIn ? faceIn : "";
    const size_t wholeLength = face.size();
    int weight = desc.weight;
    int italic = desc.italic;
    int underline = desc.underline;
    unsigned seen = 0;
    // Passes repeat until none strips a word, each taking the first match: "Face Bold Italic"
    // loses " Italic", then " Bold", leaving "Face" with weight 700 and italic 1; in "Face Italic
    // Bold" the " Italic" is no longer at the end of the whole name and stays.
    for (bool matched = true; matched;) {
        matched = false;
        for (const Suffix& s : kSuffixes) {
            if (s.onlyAtEnd && face.size() != wholeLength) continue;
            if (!EndsWith(face, s.text, s.caseSensitive)) continue;
            face.remove_suffix(s.text.size());
            if (s.weight) weight = s.weight, seen |= kBoldLight;
            if (s.italic >= 0) italic = s.italic, seen |= kItalic;
            if (s.underline >= 0) underline = s.underline, seen |= kUnderline;
            matched = true;
            break;
        }
    }

    bool vertical = !desc.faceName.empty() && desc.faceName.front() == '@';
    // When the lookup rejects the name as it stands, the stripped face, with '@' again for
    // vertical writing, replaces it; after a second lookup the weight, italic and underline from
    // the words are set again on desc.
    if (!FontListLookup(nullptr, desc.faceName.c_str(), desc)) {
        platform::SetFaceName(desc, (vertical ? "@" : "") + std::string(face));
        if (seen || vertical) {
            FontListLookup(nullptr, desc.faceName.c_str(), desc);
            desc.weight = weight;
            desc.italic = static_cast<std::uint8_t>(italic);
            desc.underline = static_cast<std::uint8_t>(underline);
        }
    }
    // Italic and weight not given by a word are cleared, whatever desc held before; underline is
    // left as it is.
    if (!(seen & kItalic)) desc.italic = 0;
    if (!(seen & kBoldLight)) desc.weight = 0;
}
