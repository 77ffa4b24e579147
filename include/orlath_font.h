/* Font functions of liborlath: loaders that fill the library's font map
   from a font table together with pitch files or the width cache, pitches
   and text widths in em from the map, and the list of fonts used.

   Texts and file names are in the ANSI code page (Shift_JIS); a double-byte
   character is recognised by its lead byte. All calls run on the caller's
   thread and must not overlap. */
#ifndef ORLATH_FONT_H
#define ORLATH_FONT_H

#include "orlath_dc.h"

#if defined(__GNUC__)
#define ORLATH_FONT_API __attribute__((visibility("default")))
#else
#define ORLATH_FONT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the font-table version (2: comma-separated lists of version 2)
   for the whole load and returns it. */
ORLATH_FONT_API long SetTableVersion(long version);

/* Loads a TrueType font table and its width cache pitFile, measuring faces
   the cache lacks through hdc. 0; -1 the table cannot be opened; -2 the
   cache cannot be opened. */
ORLATH_FONT_API long ReadTTFTable(HDC hdc, const char* ftfFile, const char* pitFile, int reserved,
                                  int byThirdField);

/* Loads a font table with the widths of the pitch file pitFile and the
   space widths of "spacepit.tbl" beside it (not with flag 0x4). 0; -1 the
   table cannot be opened; -2 "spacepit.tbl" cannot be opened. */
ORLATH_FONT_API long ReadTable(const char* table, const char* pitFile, int flags);

/* Loads the alphabet section of an EPS font list and the width cache. */
ORLATH_FONT_API long ReadEpsTTFTable(HDC hdc, const char* ftfFile, const char* pitFile);

/* mode 1 opens pitFile (its result is kept and returned), mode 2 closes it;
   any other mode copies the width record of the first font of the map that
   the file lists into record (0), or answers 1 when it lists none. record
   must hold one width record of the file. */
ORLATH_FONT_API long GetPitchData(const char* pitFile, const char* reserved, char* record, int mode);

/* Pitch in em of one single-byte character. flags 0x1: font is a font
   number when it begins with a digit; 0x100: the HANKAKU characters are
   half width. 0, or -1 when the font is unknown (pitch 0.5). */
ORLATH_FONT_API long GetPitch(const char* font, char c, double* pitch, int flags);

/* Sum of the pitches over the bytes [from, to) of text and the number of
   characters; 0, or -1 when a pitch lookup failed (every character then
   counts one em). */
ORLATH_FONT_API int GetTextPitch(const char* text, int from, int to, const char* font, int hankaku,
                                 char reserved, int* count, double* width);

/* Copies the used-font name at the cursor into out and advances (1), or 0
   at the end of the list. */
ORLATH_FONT_API long GetUsedStyle(char* out);
/* Rewinds the used-font list; collect != 0 first appends the fonts
   measured since the last collection. */
ORLATH_FONT_API void SetFstPos(int collect);
/* Clears the used marks of every font. */
ORLATH_FONT_API void ResetUsed(void);
/* Appends font to the used-font list unless it is listed already. */
ORLATH_FONT_API void AddUsedFont(const char* font);

#ifdef __cplusplus
}

/* Width in em of the bytes [from, to) of text, the number of characters
   through count; countOnly makes every single-byte character one em. */
ORLATH_FONT_API double TextLen(const char* text, int from, int to, const char* font, int hankaku,
                               char reserved, int* count, int countOnly);
/* The same with the font taken by name and no HANKAKU characters. */
ORLATH_FONT_API double TextLen(const char* text, int from, int to, const char* font, char reserved,
                               int* count);
/* Over the whole text, with flags passed to GetPitch as given. */
ORLATH_FONT_API double TextLen(const char* text, const char* font, int flags, int* count);
#endif

#endif
