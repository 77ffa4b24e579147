// Code-page conversions as the engine calls them: file names and texts for
// the host are in the ANSI code page (CP932), text inside the engine is
// UTF-8, the operating-system services take UTF-16.
#pragma once

#include <string>
#include <string_view>

// UTF-8 -> UTF-16; the number of UTF-16 units written, 0 when the text is
// not valid UTF-8 (or empty).
int Utf8ToWide(std::string_view src, std::u16string& dst);

// UTF-8 -> ANSI code page; characters without an ANSI form become a blank.
// 1 on success; 0 when utf8 is null or the text is not valid UTF-8.
int Utf8ToAnsi(const char* utf8, std::string& out);
int Utf8ToAnsi(std::string_view utf8, std::string& out);

// ANSI code page -> UTF-16. 1 on success, 0 for null or invalid input.
int AnsiToWide(const char* ansi, std::u16string& out);

// ANSI code page -> UTF-8. The bytes written counting a terminator
// (out.size() + 1), 0 for null or invalid input.
int AnsiToUtf8(const char* ansi, std::string& out);
