/* The entries of libvostrel.so, the converter: intermediate page files
   become EPS files in the Illustrator 3/5 dialect of PostScript.

   Text arguments are NUL-terminated strings in the ANSI code page (CP932).
   Lengths are millimetres. MidToEps, MidToEps2, SetEpsOffset, SetBaseLine,
   GetTextPitch and the registration entries have plain (C) names; every
   other entry is a C++ function, exported under its C++ name, as the
   original library exported it. The font entries are the layout engine's
   font functions in the converter's own copy: the library keeps its own
   font map and font-table version, apart from liborlath's.

   This header and orlath.h can be included together (a host that lays
   pages out and converts them); this header and orlath_font.h cannot meet
   in one translation unit: the two libraries declare the font entries with
   different linkage (and SetTableVersion with another result). Calls must
   not overlap: all state of the library is global. */
#ifndef VOSTREL_H
#define VOSTREL_H

#include <stdint.h>

#if defined(__GNUC__)
#define VOSTREL_API __attribute__((visibility("default")))
#else
#define VOSTREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A device context for text measurement (liborlath's OrlathCreateDC makes
   one); null means the font tables alone. */
#ifndef ORLATH_HDC_DEFINED
#define ORLATH_HDC_DEFINED
typedef struct OrlathDeviceContext* HDC;
#endif

/* Converts the page file pageFile into the EPS file epsFile (replaced when
   it exists), after reading settingsFile when one is named. A two-sided
   sheet of the job driver (PageUp.utf, its back after the line
   "<HD PGCHG>") becomes one EPS document a side, the front first, one
   after the other in epsFile: printed, each side is a page of its own. With a null
   or empty epsFile, pageFile names a settings file whose list of page files
   (MIDALL) is converted, each <MID><name>.utf into <BMP><name>.eps.
   paperMode "IA3" or another text beginning with 'I' selects the A3 or B4
   paper set of the header (null counts as empty); rotation 0 none, 4 a
   half turn, other values a quarter turn (a page file's ROTATE replaces it
   for the rest of the call).
   0; 1 when the body of a page ended on a failure (its EPS file is still
   complete); -1 settings or list file; -2001 page file, -2002 temporary
   body file, -2003 EPS file cannot be opened or written, -2004 no
   temporary name in the home folder; -2101 .. -2104 a macro file missing,
   -2110 the body lost (every EPS file is completed all the same). */
VOSTREL_API short MidToEps(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                           const char* settingsFile);
/* SetEnvPath(home, table), then MidToEps. */
VOSTREL_API short MidToEps2(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                            const char* settingsFile, const char* home, const char* table);

/* Offsets added to every position of the page files, for the front or the
   back of a sheet. 0. */
VOSTREL_API int SetEpsOffset(double x, double y);

/* Switches text output to the baseline table for the rest of the load:
   the single-byte characters of name are raised by their font's ratio from
   the baseline file, loaded when it differs from the one loaded last. 0. */
VOSTREL_API int SetBaseLine(const char* name, const char* file);

/* Sum of the pitches in em over the bytes [from, to) of text and the number
   of characters; 0, or -1 when a pitch lookup failed. */
VOSTREL_API int GetTextPitch(const char* text, int from, int to, const char* font, int hankaku,
                             char reserved, int* count, double* width);

/* Library registration (no class factories). */
VOSTREL_API int32_t DllGetClassObject(const void* rclsid, const void* riid, void** ppv);
VOSTREL_API int32_t DllCanUnloadNow(void);
VOSTREL_API int32_t DllRegisterServer(void);

#ifdef __cplusplus
} /* extern "C" */

/* SetTableVersion(version), SetEnvPath(home, table), then MidToEps. */
VOSTREL_API short MidToEps3(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                            const char* settingsFile, const char* home, const char* table, int32_t version);

/* ---- folders and settings --------------------------------------------------- */

/* Explicit folders for the rest of the load: the macro files (EPSMACRO.DAT
   .. EPSMCR4.DAT) and the pitch tables (EPSFONT.TBL, psa.ptb). A separator
   is appended unless a folder is shorter than two characters or ends in a
   separator or a colon. 0. */
VOSTREL_API int32_t EpsSetFilePath(const char* macroDir, const char* pitchDir);
/* Home folder (temporary files; its PITCH folder holds the pitch tables
   unless EpsSetFilePath named one) and font table name. 0. */
VOSTREL_API short SetEnvPath(const char* home, const char* table);
VOSTREL_API short SetOldEnvPath(const char* home, const char* table);
/* The home folder alone. 0. */
VOSTREL_API short SetHomePath(const char* home);
/* The converter's page size, apart from liborlath's SetPageSize (a C
   function of the same parameters): in a namespace of its own, so that this
   header and orlath.h meet in one source file. The symbols are the
   library's as exported, SetPageSize(double, double) and
   SetPageSize(char const*). */
namespace vostrel {
/* Page size of the header's template box and art size. 0. */
VOSTREL_API short SetPageSize(double width, double height) __asm__("_Z11SetPageSizedd");
/* Paper of the header: "B4", "A3", "B3", "A5", "B5"; any other text none. 0. */
VOSTREL_API short SetPageSize(const char* paper) __asm__("_Z11SetPageSizePKc");
}  // namespace vostrel
/* Title line of the header; null or empty: the EPS file's name. 0. */
VOSTREL_API short SetEpsTitle(const char* title);

/* ---- font entries: the engine's font functions (see orlath_font.h) ------------ */

/* Font-table version of the load (2: comma-separated lists of version 2). */
VOSTREL_API void SetTableVersion(int version);
VOSTREL_API long ReadTTFTable(HDC hdc, const char* ftfFile, const char* pitFile, int reserved,
                              int byThirdField);
VOSTREL_API long ReadTable(const char* table, const char* pitFile, int flags);
VOSTREL_API long ReadEpsTTFTable(HDC hdc, const char* ftfFile, const char* pitFile);
VOSTREL_API long GetPitch(const char* font, char c, double* pitch, int flags);
VOSTREL_API long GetPitchData(const char* pitFile, const char* reserved, char* record, int mode);
VOSTREL_API double TextLen(const char* text, int from, int to, const char* font, int hankaku,
                           char reserved, int* count, int countOnly);
VOSTREL_API double TextLen(const char* text, int from, int to, const char* font, char reserved,
                           int* count);
VOSTREL_API double TextLen(const char* text, const char* font, int flags, int* count);
VOSTREL_API long GetUsedStyle(char* out);
VOSTREL_API void SetFstPos(int collect);
VOSTREL_API void ResetUsed();
VOSTREL_API void AddUsedFont(const char* font);
#endif

#endif /* VOSTREL_H */
