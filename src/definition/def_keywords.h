// Vocabulary of the layout definition language: the command words and the
// attribute keywords with their codes (def_codes.h).
#pragma once

#include <span>
#include <string_view>

// How an attribute's value is handed to the receiving object.
enum class DefValueForm : unsigned char {
  List,    // split at commas into at most 20 tokens
  String,  // quotes removed; a heap copy the receiver takes over
  Plain,   // as written, after macro substitution
};

struct DefCommandWord {
  const char* word;
  int code;
  int blockKind;  // BLOCK_NONE when the command does not set one
};

struct DefAttrKeyword {
  const char* keyword;
  int code;
  DefValueForm form;
};

// The whole tables (commands as written in the language reference,
// attributes sorted by keyword).
std::span<const DefCommandWord> DefCommandWords();
std::span<const DefAttrKeyword> DefAttrKeywords();

// The command whose word is exactly `text`, or null.
const DefCommandWord* FindDefCommand(std::string_view text);

// The attribute keyword exactly equal to `keyword`, or null. *code receives
// the attribute's code, CODE_UNKNOWN_INITIAL when no keyword begins with the
// keyword's first letter, CODE_UNKNOWN otherwise.
const DefAttrKeyword* FindDefAttr(std::string_view keyword, int* code);
