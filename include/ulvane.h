/* The entries of libulvane.so, the imposition job driver: a job data file
   and the imposition pattern file become one imposed sheet file
   (PageUp.utf), through one run of liborlath per page, and for EPS output
   an EPS file through libvostrel.

   Text arguments are NUL-terminated strings in the ANSI code page (CP932)
   unless an entry says otherwise; job data and pattern files are UTF-8.
   Results are 0 or a negative code:
     -1 the job data file cannot be opened; a printer set-up failure
     -2 the data file has no first line; a printer set-up failure
     -3 no pattern answers the first line (or it names no BLKARY); the print
        dialog was cancelled
     -6 the pattern file cannot be read; no BLKARY answers the first line;
        the ARYPTRN or the BLKARY can place no page (too few values in a
        list, no positions, no DATANUM, no DATAORDER value naming an entry,
        no PAPERSZ): ulvane_u.log names the record and its key
     -7 a run of the layout engine failed (ulvane_u.log names the page and
        the engine's result), or a page the job asks for was not made: its
        name leads out of the page folder, its run left no page file where
        the driver looks, or two pages name one page file (ulvane_u.log
        names each such page); no sheet is composed
     -8 a work file, the sheet or an EPS file cannot be opened or written;
        a folder of the job is in use by another job (ulvane_u.log names it)
    -10 (ULVANE_BUSY) a job of this process is going on, or the layout
        engine runs for another thread: the call does nothing
   and a negative result of the EPS conversion as it stands. A two-sided
   job whose back fails leaves its front whole: the sheet of a print job,
   the EPS file of an EPS job.
   All state of the library is global: one job at a time in a process. A
   job entry (UlvaneVusk, EpsVusk, ZovVusk, UlvaneVusk2, MainProcess)
   called while a job of the process is going on, or while liborlath runs
   for another thread, is refused at once with ULVANE_BUSY and the job going
   on is not touched. A job holds the engine for its thread from its start
   to its end (liborlath's OrlathJobBegin): its own page runs go on, and
   liborlath's run entries called from any other thread meanwhile answer
   ORLATH_BUSY. The setters are not guarded: call them between jobs. A
   job's folders serve it alone while it runs: its home, the EPS.TXT folder
   and the output folder (below), whose files have fixed names; a second
   job on any of them, in this process or another, is refused with -8.
   The system frees them when a job's process ends in any way. */
#ifndef ULVANE_H
#define ULVANE_H

#include <stdint.h>

#if defined(__GNUC__)
#define ULVANE_API __attribute__((visibility("default")))
#else
#define ULVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The result of a job entry refused because a job of the process, or a run
   of the engine for another thread, is going on. */
#define ULVANE_BUSY (-10)

#ifndef ORLATH_HDC_DEFINED
#define ORLATH_HDC_DEFINED
typedef struct OrlathDeviceContext* HDC;
#endif

/* One job (one- or two-sided). tp: 0 the sheet is converted to epsFile;
   1 and 2 print jobs (the sheet gets the side's offset and stretch and is
   left for the host to print; only 1 turns portrait pages with
   SetTatekaiten). hdc: device context for text measurement (tp 1: the
   printer's). title: the EPS title (empty: the EPS file's name).
   Each line of the job data after the first is definition|page|fields:
   the definition file is opened as the line names it (a relative name
   from the current folder; the definition folder of UlvaneSetFilePath
   serves only its INCLUDE files). The engine is given page|fields as its
   record (EPS.TXT), and the definition names its page file by the page
   field (OUTITEM, a CSV record with the separator '|' and the quote '"').
   The driver reads the page name from the record as the engine does
   (blanks at its ends dropped, quotes protecting a '|') and looks for the
   page as that name + ".UTF" (unless the name holds ".utf") in
   homeDir\UTF\, or in the output folder of UlvaneSetFilePath -- not
   where the definition's OUTPATH leads: a relative OUTPATH is taken from
   the host's current folder, while OUTPATH=%@HOME%UTF/ leads to
   homeDir\UTF\ from any folder (@HOME is homeDir). A page that is not
   there after its run fails the job (-7). */
ULVANE_API int UlvaneVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName,
                          const char* epsFile, const char* title);
/* As UlvaneVusk, the pattern and sheet found through the ARYLST records
   named by the second name of the first line; from this call on, every job
   of the load looks them up so. */
ULVANE_API int EpsVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName,
                       const char* epsFile, const char* title);
/* As UlvaneVusk with the pattern file zovptrn.dat (first pass only). */
ULVANE_API int ZovVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName,
                       const char* epsFile, const char* title);
/* As UlvaneVusk after a printer set-up (see ulvane_print.h): nPri 0 none
   (hdc is used), 1 the print dialog (its choice saved in printInfo.dat of
   homeDir), any other value the saved choice. */
ULVANE_API int UlvaneVusk2(const char* dataFile, long tp, HDC hdc, const char* homeDir, const char* tblName,
                           const char* epsFile, const char* title, long nPri);

/* Folders for the rest of the load: a1 pattern files (menptrn.dat), a2
   crop-mark files, a3 EPS.TXT, a4 the INCLUDE files of definitions (not
   the definitions the job data names, which are opened as given) and the
   converter's macro files (EPSMACRO.DAT to EPSMCR4.DAT; downloadable fonts
   in the folder fon\ beside it), a5 output (page files and the sheet), a6
   the engine's font and pitch tables and the converter's font table
   (epsfont.tbl, psa.ptb), a7 logs, a8 jidori settings. The engine is given
   VuskSetFilePath(a4, a2, a5, a6, a7, a8), the converter
   EpsSetFilePath(a4, a6). 0. */
ULVANE_API int UlvaneSetFilePath(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5,
                                 const char* a6, const char* a7, const char* a8);
/* The font-table version of the engine, and of the converter for the EPS
   conversion. Returns version. */
ULVANE_API int SetTableVersionUlvane(int version);
/* Back-side rule: 0 none; non-zero turns the back pages of a two-sided
   print job by a half turn (2: the EPS is turned as well); 9 every page of
   every job. Returns rule. */
ULVANE_API int SetUramenKaiten(int rule);
/* Sheet offsets in millimetres of the front and the back (print jobs; for
   EPS jobs the converter's offsets of a two-sided job). 0. */
ULVANE_API int SetRyomenOffset(double frontX, double frontY, double backX, double backY);
/* Stretch of the front and back sheets in percent (print jobs). */
ULVANE_API void SetPaperStretch(double frontX, double frontY, double backX, double backY);
/* 1: portrait pages of tp 1 jobs lie on their side. Returns mode. */
ULVANE_API int SetTatekaiten(int mode);
/* A change row (item name, key, value; UTF-8) handed to the engine before
   every page of the next job: the item name in the engine's ANSI code page
   (CP932), to which it is converted here (a name that is not UTF-8 is
   taken as CP932 already), the value as it is. 0. */
ULVANE_API int SetChgInfoVal(const char* itemName, const char* key, const char* value);

#ifdef __cplusplus
} /* extern "C" */

#include <memory>
#include <vector>

class CArayLst;
class CDataAray;
class CBlkAray;

/* The pattern lists of a pass: the ARYLST, ARYPTRN and BLKARY records of
   the pattern file, owned by the lists. A host creates one, hands it to
   MainProcess, which empties it and fills it from the pattern file, and
   destroys it; the records themselves are the library's. */
class ULVANE_API CInfoLists {
public:
    CInfoLists();
    ~CInfoLists();
    CInfoLists(const CInfoLists&) = delete;
    CInfoLists& operator=(const CInfoLists&) = delete;

    /* Deletes every record and empties the three lists. */
    void RemoveAll();

    std::vector<std::unique_ptr<CArayLst>> m_aryLst;
    std::vector<std::unique_ptr<CDataAray>> m_dataAray;
    std::vector<std::unique_ptr<CBlkAray>> m_blkAray;
};

/* One pass over one job data file with the given pattern lists (emptied
   and filled from the pattern file): a one-sided job of its own, with its
   own sheet and EPS file. */
ULVANE_API int MainProcess(CInfoLists& lists, const char* dataFile, int tp, HDC hdc, const char* homeDir,
                           const char* tblName, const char* epsFile, const char* title);
#endif

#endif /* ULVANE_H */
