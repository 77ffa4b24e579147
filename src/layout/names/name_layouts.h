// Personal names laid out by the number of characters of surname and given
// name: fixed patterns of ideographic spaces, half-width spaces and in-text
// spacing codes for the usual lengths, so that names of different lengths
// fill a similar measure.
//
// Each layout takes the two parts with their character counts (one UTF-8
// character counts once) and writes the laid-out text; it answers the name
// flags the name item keeps: kNameLaidOut, plus kNameLongForm when the long
// form added a trailing ideographic space. The layouts hold no state.
#pragma once

#include <string>
#include <string_view>

// Name flags of a personal-name item.
enum NameFlag : int {
  kNameLaidOut = 0x1,      // the name was laid out
  kNameLongForm = 0x2,     // long form: a trailing ideographic space was added
  kNameSingleByte = 0x1000,  // not laid out: a part holds a single-byte character
};

// Surname and given name of one record with their character counts.
struct NameParts {
  std::string_view sur;
  std::string_view giv;
  int s = 0;
  int g = 0;
};

// Layout of name type 1 (form 1) and the first name of type 3 (form 2).
int LayoutType1(std::string& out, const NameParts& name, int form);
// Layouts of name types 2, 4 (and 5), 7, 8 and 9.
int LayoutType2(std::string& out, const NameParts& name);
int LayoutType4(std::string& out, const NameParts& name);
int LayoutType7(std::string& out, const NameParts& name);
int LayoutType8(std::string& out, const NameParts& name);
int LayoutType9(std::string& out, const NameParts& name);
// One part laid out alone by its count n (name types 10 and 11, and the
// second given name of types 3 and 5).
int LayoutOnePart(std::string& out, std::string_view part, int n);

// Whether the unit u at pos of a laid-out name is spacing (a half-width or
// ideographic space, or a spacing code), not a character of the name.
struct TextUnit;
bool IsNameSpacing(std::string_view text, size_t pos, const TextUnit& u);
// The characters of a laid-out name (or a line of it), its spacing none.
int CountLineChars(std::string_view text);

// Replaces every half-width space of a laid-out name by the spacing code of
// half an em; spacing codes and multi-byte characters are stepped over
// whole. Returns 1 when the text changed.
int SpacesToCodes(std::string& text);

// The laid-out text of a name of the given type, as the name item composes
// its first name: types 1, 2, 7, 8 and 9 with their layout and
// SpacesToCodes, 3 with the second form of layout 1, 4 and 5 with layout 4,
// 50 and above with the jidori settings (read at the first such name of the
// load). Returns the name flags, or 0 for a type without a layout (out is
// then left alone).
int LayoutNameByType(int type, std::string& out, const NameParts& name);
