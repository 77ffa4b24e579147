// Code pages in place of the Windows conversion services. The ANSI code page
// of the system is CP932 (Shift_JIS); conversions go through iconv and do not
// depend on the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// CP932 -> UTF-8. Returns false (out holds what was converted before the
// fault) when the input is not valid CP932.
bool AnsiToUtf8(std::string_view ansi, std::string& out);
// CP932 -> UTF-8 that never fails: a byte that does not start a valid CP932
// character becomes '?'.
std::string AnsiToUtf8Lenient(std::string_view ansi);

// UTF-8 -> CP932. Characters CP932 cannot hold become a blank, as the
// Windows conversion with its default character does; *lossy (when given)
// tells whether that happened. Returns false on invalid UTF-8.
bool Utf8ToAnsi(std::string_view utf8, std::string& out, bool* lossy = nullptr);

// The replacement option of Utf8ToAnsi: every character CP932 cannot hold
// and every byte of invalid UTF-8 becomes `bytes` (CP932 text, such as the
// geta mark "\x81\xAC"), so that nothing is dropped and the conversion
// never fails; *replaced (when given) is raised by one per replacement.
struct AnsiReplacement {
    std::string_view bytes;
    std::size_t* replaced = nullptr;
};
bool Utf8ToAnsi(std::string_view utf8, std::string& out, const AnsiReplacement& replacement);

// UTF-8 -> CP932 for a text that must stay recognisable, such as a file
// name quoted in a log: every character CP932 cannot hold becomes a visible
// stand-in "<U+XXXX>" (its code point in upper-case hex, at least four
// digits) instead of a blank. A text that is not UTF-8 is taken as ANSI
// text already and handed back as it stands.
// *lossy (when given) tells whether a stand-in was written.
std::string Utf8ToAnsiShown(std::string_view utf8, bool* lossy = nullptr);

// UTF-8 <-> UTF-16. Return false on invalid input.
bool Utf8ToWide(std::string_view utf8, std::u16string& out);
bool WideToUtf8(std::u16string_view wide, std::string& out);

// CP932 <-> UTF-16. WideToAnsi writes unmappable characters as a blank.
bool AnsiToWide(std::string_view ansi, std::u16string& out);
bool WideToAnsi(std::u16string_view wide, std::string& out, bool* lossy = nullptr);

// Appends the UTF-8 form of the code point v to out.
void AppendUtf8(char32_t v, std::string& out);

// Whether c is a lead byte of a CP932 double-byte character
// (0x81-0x9F, 0xE0-0xFC), independent of the process locale. Inline: the
// text writers and measurers ask it for every byte.
inline bool IsAnsiLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The last character of an ANSI text when it is a single byte, else 0:
// the second byte of a double-byte character (表 is 0x95 0x5C) is never
// taken for a '\', so that a folder ending in such a character still
// takes its separator.
char LastAnsiSingleByte(std::string_view ansi);

// A path or name given in the ANSI code page as a name of the Linux file
// system (UTF-8). Bytes that are not valid CP932 are kept as they are.
std::string AnsiPathToNative(std::string_view ansiPath);

}  // namespace platform
