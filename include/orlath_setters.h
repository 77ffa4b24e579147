/* Entries of liborlath.so by which the host changes a layout without
   editing its definition: rows of item name, key and value that override
   attributes of the items of that name, add definition lines or swap an
   item's definition, and queries answered when a definition is resolved.
   (The mode, folder and item-mode setters are declared in orlath.h.)

   Usable from C and C++. Item names and keys are NUL-terminated strings in
   the ANSI code page (CP932); the values of the text keys are UTF-8 like the
   definition. The rows stay in force for every run until ResetChgInfo.
   Calls must not overlap a run: all state of the engine is global. */
#ifndef ORLATH_SETTERS_H
#define ORLATH_SETTERS_H

#include <stdint.h>

#if defined(__GNUC__)
#define ORLATH_SETTERS_API __attribute__((visibility("default")))
#else
#define ORLATH_SETTERS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The 8-byte answer of a query: a double (XSIZE, YSIZE) or an int in its
   first 4 bytes (ISEXIST: 1 when a pattern places the item). */
#ifndef ORLATH_EXGVALUE_DEFINED
#define ORLATH_EXGVALUE_DEFINED
typedef union exgvalue {
    double d;
    int32_t i;
} exgvalue;
#endif

/* ---- change information --------------------------------------------------- */

/* Override of one attribute of the items named itemName ("*..." every item)
   by key (XSIZE, YSIZE, TUME, HENKEI, TEXTPOS, CP, FONT_E, CSIZE, MAXLNO,
   LFCHAR, LNPITCH, XPOS, YPOS, YINT, TUMESTYLE, KANATUME, REFITEMX,
   REFITEMY, USERATTR, ISEXIST, PREPOSTCOM, IMAGEBASE, ADDITEM, ADDRUBI,
   SWAPITEM, FONTNAME); a second row of the same item and key replaces the
   first. -1 for an unknown key (upper case only), else 0. */
ORLATH_SETTERS_API int SetChgInfoStr(const char* itemName, const char* key, const char* value);
/* The same with value pointing to a double (XSIZE, YSIZE, HENKEI, CP,
   CSIZE), a 4-byte int (TUME, MAXLNO, YINT, TUMESTYLE, KANATUME) or a text
   (the other keys). */
ORLATH_SETTERS_API int32_t SetChgInfo(const char* itemName, const char* key, void* value);
ORLATH_SETTERS_API int SetChgInfo2(const char* itemName, const char* key, void* value);
/* Registers n queries (item name and key; unknown keys skipped). */
ORLATH_SETTERS_API int32_t SetChkInfo(char** names, char** keys, int n);
/* Copies the answers of n queries into values; a query that no run has
   answered leaves its value as it is. */
ORLATH_SETTERS_API int32_t GetChkInfo(char** names, char** keys, exgvalue* values, int n);
/* Delete every row. */
ORLATH_SETTERS_API int ResetChgInfo(void);
ORLATH_SETTERS_API int32_t ResetChgInfo2(void);

#ifdef __cplusplus
} /* extern "C" */

/* Reads defFile only to answer the n queries (no page is laid out) and
   copies the answers; the result of reading the definition, -1 when it
   cannot be taken as a run's argument. This C++ overload and the C form
   above are two entries of the same name. */
ORLATH_SETTERS_API int32_t GetChkInfo(const char* defFile, char** names, char** keys,
                                      exgvalue* values, int n);
#endif

#endif /* ORLATH_SETTERS_H */
