// The mixed text of the measuring benchmark and its pinned width.
#pragma once

// 40 characters in 6 runs of Japanese, alphabet and numerals.
inline constexpr const char* kMixedText40 =
    "株式会社サンプル商事　営業部第2課 TEL 0312345678（代表）へご連絡";

// Its width at 10 mm in all three fonts of list_installed.ftf (IPA fonts),
// in millimetres.
inline constexpr double kMixedTextWidthMm = 317.6025390625;
