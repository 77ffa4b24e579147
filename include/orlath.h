/* The entries of liborlath.so, the layout engine: a layout definition and
   record data become one intermediate page file per page.

   Usable from C and C++. Text arguments are NUL-terminated strings in the
   ANSI code page (CP932) unless an entry says UTF-8. Results of the
   original's "long" type are 32-bit values here. All run state of the
   engine is global: one run at a time in a process. A run entry (the
   OrlathMain family, ProcessMain, DqvVuskMain and DqvVuskMain2, VuskInit,
   VuskMain and VuskEnd) called while a run of another thread, or a job
   that holds the engine (OrlathJobBegin, below; the job driver's jobs), is
   going on is refused at once with ORLATH_BUSY (-10; VuskEnd does
   nothing), and the run going on is not touched. The setters and the
   change-information entries are not guarded: call them between runs. */
#ifndef ORLATH_H
#define ORLATH_H

#include <stddef.h>
#include <stdint.h>

/* Marks the entries the library exports. */
#if defined(__GNUC__)
#define ORLATH_API __attribute__((visibility("default")))
#else
#define ORLATH_API
#endif

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

/* A device context of the platform layer (text measurement through the
   system's font metrics); null means the font tables alone. */
#ifndef ORLATH_HDC_DEFINED
#define ORLATH_HDC_DEFINED
typedef struct OrlathDeviceContext* HDC;
#endif

/* One item handed over to VuskMain: 64 bytes, little-endian. */
typedef struct iteminfo {
    const char* pszName;   /* 0: record field name of an entry of the pattern */
    double dWidth;         /* 8: width in mm (defined width; 0.0 after the call) */
    double dHeight;        /* 16: height in mm, like the width */
    double dCharSize;      /* 24: character size of the item's text style */
    int16_t nCondKind;     /* 32: 1 condensed ('C'), 2 flattened ('H'), else none */
    char reserved1[6];     /* 34 */
    double dCondRate;      /* 40: condensing rate, used with kind 1 or 2 */
    double dLinePitch;     /* 48: line pitch, applied when not 0.0 */
    const char* pszValue;  /* 56: the item's value text (UTF-8) */
} iteminfo;

#ifdef __cplusplus
static_assert(sizeof(iteminfo) == 64, "iteminfo is 64 bytes");
static_assert(offsetof(iteminfo, pszName) == 0 && offsetof(iteminfo, dWidth) == 8 &&
                  offsetof(iteminfo, dHeight) == 16 && offsetof(iteminfo, dCharSize) == 24 &&
                  offsetof(iteminfo, nCondKind) == 32 && offsetof(iteminfo, dCondRate) == 40 &&
                  offsetof(iteminfo, dLinePitch) == 48 && offsetof(iteminfo, pszValue) == 56,
              "iteminfo field offsets");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(iteminfo) == 64, "iteminfo is 64 bytes");
#endif

/* One placed item, as the engine writes it into the host's array of
   SetItemMode2 after every record a pattern lays out: 128 bytes,
   little-endian. Record 0 is the header: only its dWidth and dHeight are
   written (the page size); the items follow from record 1, as many as the
   array's count leaves room for. */
typedef struct SInfoVal {
    char szName[80];   /* 0: record field name of the entry (UTF-8), NUL-terminated:
                          cut at a whole character within 79 bytes */
    double dX;         /* 80: left edge of the item's box, mm */
    double dY;         /* 88: bottom edge of the item's box, mm */
    double dWidth;     /* 96: width, mm */
    double dHeight;    /* 104: height, mm */
    double dCharSize;  /* 112: character size of the text style (0.0 without text) */
    double dRate;      /* 120: condensing rate of the style, negative for a flattened
                          style (0.0 without text) */
} SInfoVal;

#ifdef __cplusplus
static_assert(sizeof(SInfoVal) == 128, "SInfoVal is 128 bytes");
static_assert(offsetof(SInfoVal, szName) == 0 && offsetof(SInfoVal, dX) == 80 &&
                  offsetof(SInfoVal, dY) == 88 && offsetof(SInfoVal, dWidth) == 96 &&
                  offsetof(SInfoVal, dHeight) == 104 && offsetof(SInfoVal, dCharSize) == 112 &&
                  offsetof(SInfoVal, dRate) == 120,
              "SInfoVal field offsets");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(SInfoVal) == 128, "SInfoVal is 128 bytes");
_Static_assert(offsetof(SInfoVal, szName) == 0 && offsetof(SInfoVal, dX) == 80 &&
                   offsetof(SInfoVal, dY) == 88 && offsetof(SInfoVal, dWidth) == 96 &&
                   offsetof(SInfoVal, dHeight) == 104 && offsetof(SInfoVal, dCharSize) == 112 &&
                   offsetof(SInfoVal, dRate) == 120,
               "SInfoVal field offsets");
#endif

/* ---- run entries: result 0 or a negative code ---------------------------- */

/* What a run's result says of its records: -100 a record whose key names
   no block stopped it (with HEADER APSELECT such records are passed over
   and the run goes on); -200 under ERRMODE 1 records were left out, or a
   page went with its records, and every other record was laid out; any
   other negative code stopped the run. A run that stops keeps the pages it
   wrote and the page it was filling, with the records placed on it before
   the one that stopped it; that page is not listed. The error log names
   the record. */

/* The result of a run entry refused because a run or a job of the process
   holds the engine. */
#define ORLATH_BUSY (-10)

/* The common run. argv: [0] unused, [1] definition file or job INI
   (".ini"), [2] record data file, [3] option letter, [4] stop-file path,
   [5] record text (UTF-8) of a run from memory. */
ORLATH_API int32_t ProcessMain(int argc, char** argv, char* homeDir, int reserved);
ORLATH_API int OrlathMain(char* defFile, char* dataFile, char* option);
/* type: font type (0 the font tables); hdc used when type is not 0. */
ORLATH_API int OrlathMain2(char* defFile, char* dataFile, char* option, int type, HDC hdc);
/* box receives the drawn text extent: min x, min y, max x, max y (mm);
   flag not 0 asks for no page files: the run lays every page out, writes
   none and lists none. */
ORLATH_API int32_t OrlathMain3(char* defFile, char* dataFile, char* option, short type, HDC hdc,
                               double* box, int flag);
ORLATH_API int OrlathMain4(char* defFile, char* dataFile, char* option, int type, HDC hdc,
                           const char* homeDir, const char* tblName);
/* As OrlathMain4 with the default printer's device context; -9 without one. */
ORLATH_API int32_t OrlathMain40(char* defFile, char* dataFile, char* option, int type, char* homeDir,
                                char* tblName);
/* As OrlathMain4 with a fixed output name. */
ORLATH_API int32_t OrlathMain5(char* defFile, char* dataFile, char* outName, char* option, int type,
                               HDC hdc, char* homeDir, char* tblName);
ORLATH_API int DqvVuskMain(char* defFile, char* dataFile, const char* outName, int n, char** names,
                           int flag, int type, char* option);
ORLATH_API int DqvVuskMain2(char* defFile, char* dataFile, const char* outName, int n, char** names,
                            int flag, int type, char* option, double ofsX, double ofsY, double* outW,
                            double* outH);

/* Item mode: the host hands item values over one record at a time.
   VuskInit reads the definition (defFile, or LOFFILE of the job INI file
   iniFile, found in the current folder or along PATH). Then each VuskMain
   call lays out one record: its n items are applied by name to the
   pattern of the first block (value, box size and text-style values; a
   character size of 0.0 keeps the item's style size, a width or height of
   0.0 the box's size) and the page loop runs once. Item names are CP932
   like every text argument (a name that is no CP932 text, or whose CP932
   reading names no item, is taken as UTF-8); values are UTF-8. After a
   call that laid out its page the width and height of every box item's
   record read 0.0 (the laid-out sizes are not handed back: records handed
   in again give no box the size of the record before). A call's values
   serve that call alone: an item the next call does not name is laid out
   without them, and n = 0 lays out the page of what the definition and
   the data give. mode 1 only measures (no text on the page); any other
   mode lays the record out. What the host gives:
   - PAGEDEF NOITEMS=2, so that every value comes from the host and each
     call writes one page (without NOITEMS a call lays out the records of
     the data file with the file's values);
   - a data file (PAGEDEF or BLOCKREF DBFILE, or the job INI's DATAFILE)
     with a line for each call: the line gives what the host does not (the
     block's key, the page name of OUTITEM).
   Results: 0 with the page written; -1 without a VuskInit that
   succeeded (a VuskInit that answers an error ends item mode), with a
   negative n, or with items null and n > 0 (no page); -1210 an item name the pattern does not hold (each
   logged, no value of the call taken); -1221 no data file named; -1226
   the data has no line left for the call; else the page loop's errors.
   VuskEnd ends item mode. */
ORLATH_API int VuskInit(char* iniFile, char* defFile, short mode);
ORLATH_API int VuskMain(iteminfo* items, int n, short mode);
ORLATH_API void VuskEnd(void);

/* A job of many runs (the job driver's) holds the engine for the thread
   that calls OrlathJobBegin until it calls OrlathJobEnd: the run entries
   called on that thread run, those of any other thread are refused with
   ORLATH_BUSY. OrlathJobBegin answers 0, or ORLATH_BUSY while a run or a
   job of another thread holds the engine. */
ORLATH_API int OrlathJobBegin(void);
ORLATH_API void OrlathJobEnd(void);

/* ---- library registration (no class factories) --------------------------- */
ORLATH_API int32_t DllGetClassObject(const void* rclsid, const void* riid, void** ppv);
ORLATH_API int32_t DllCanUnloadNow(void);
ORLATH_API int32_t DllRegisterServer(void);

/* ---- mode, folder and item-mode setters ------------------------------------ */
ORLATH_API int VuskSetFilePath(const char* defDir, const char* tmbDir, const char* outDir,
                               const char* tblDir, const char* logDir, const char* jidoriDir);
ORLATH_API int SetPrinterPreviewMode(int mode);
ORLATH_API char SetDqvMode(char mode);
ORLATH_API int SetNoLimit(int flags);
ORLATH_API int SetKaihiMode(int mode);
ORLATH_API int SetFennicMode(int mode);
ORLATH_API int NotSetEpsPath(int flag);
ORLATH_API int SetNotReadin(int flag);
ORLATH_API int SetLFChar(const char* chars);
ORLATH_API int SetJidoriFile(char* file);
ORLATH_API int SetPrePostCom(const char* pre, const char* post);
ORLATH_API int SetTrgComItem(const char* name, double v1, double v2, double a, double b, int n,
                             double last, int flags);
/* Item information after every record a pattern lays out: mode 99 into the
   array of SetItemMode2 (nothing without an array of at least one record),
   any other mode but 0 as lines of the file name (kept until changed;
   "iteminfo.dat" when none is set). SetItemMode2 sets mode 99; the host
   keeps the array of n records alive until ResetSetItemMode. While
   SetItemMode2's array mode stands (until ResetSetItemMode or
   ResetAllValue) the runs write no page files. */
ORLATH_API int SetItemMode(int mode, const char* name);
ORLATH_API int SetItemMode2(SInfoVal* vals, int n);
ORLATH_API int ResetSetItemMode(void);
ORLATH_API int SetPageSize(double w, double h);
ORLATH_API int NotWriteErr(void);
ORLATH_API int ChkLastChar(void);
ORLATH_API int ResetAllValue(void);
ORLATH_API int SetEdiTables(const char* a, const char* b, const char* c);
ORLATH_API short SetNewTbl(short type, char* name);
ORLATH_API int SetPitInfo(char* fontTable, char* kanaPitch, char* asciiPitch, double addend);
ORLATH_API int ResetPitInfo(void);

/* The change-information entries (SetChgInfoStr and its family) are
   declared in orlath_setters.h. */

#ifdef __cplusplus
}  /* extern "C" */

/* Run from memory: recordText is record data (UTF-8) in the form of a data
   file; out receives the page-file text of every page (UTF-8). */
ORLATH_API int32_t OrlathMain10(const char* defFile, const char* recordText, std::string& out, int type,
                                HDC hdc, const char* homeDir, const char* tblName);

#endif

#endif /* ORLATH_H */
