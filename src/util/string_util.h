// Line and token functions of the definition and table readers. Results go
// to containers owned by the caller: a caller that keeps one std::vector
// for its tokens splits line after line without new allocations, and no
// result is overwritten by someone else's call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Result of CutComment.
enum : int { kCutBlankLine = -1, kCutCommentLine = -2 };

// Leading blanks and tabs skipped, the line cut at the first "//" outside
// double quotes (the quote state flips at every double quote), trailing
// blanks and tabs removed; the result goes to out. Returns kCutBlankLine for
// an empty or blank line, kCutCommentLine for a line that begins with "//"
// (out empty in both cases), 0 otherwise.
int CutComment(std::string_view line, std::string& out);
int CutComment(std::string& buf);  // in place

// key = text before the first sep, val = text after it, both without
// surrounding blanks and tabs (blanks inside the value stay). 0 on success;
// -1 when there is no sep, nothing after it, or a blank inside the key.
int SplitKeyVal(std::string_view str, std::string& key, std::string& val, char sep);

// Splits at every sep into at most kMaxSplitTokens tokens (the rest after
// the last is dropped): blanks at the start of a token skipped, blanks after
// its first character kept, tabs dropped everywhere, a multi-byte UTF-8
// character copied whole. out holds the tokens; returns their count, 0 for
// an empty string.
inline constexpr int kMaxSplitTokens = 20;
int SplitByChar(std::string_view str, std::vector<std::string>& out, char sep);
int SplitByComma(std::string_view str, std::vector<std::string>& out);
int SplitByBlank(std::string_view str, std::vector<std::string>& out);

// Heap copy released with delete[]; null for null.
char* DupStr(const char* str);

// Replaces the bytes [start, end) of dst by src (positions beyond the text
// are taken as its end) and returns the index after the inserted text.
size_t ReplaceRange(std::string& dst, size_t start, size_t end, std::string_view src);

// Skips blanks, tabs and commas, then copies an optional '-' and the digits
// and points that follow into dst. Returns the index in src after them.
size_t GetNumStr(std::string& dst, std::string_view src);

// 1 when s is empty or exactly one blank.
int IsBlankStr(std::string_view s);
