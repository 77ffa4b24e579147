// The imposition pattern file (menptrn.dat, zovptrn.dat): ARYLST, ARYPTRN
// and BLKARY records read into the pattern lists, and the job data file
// read into the entries of one pattern.
#pragma once

#include <string>

#include "info_lists.h"

class CBufFileVusk;

// The pattern file of this pass: in explicit-folder mode the pattern folder
// + "menptrn.dat"; otherwise home + "pattern\zovptrn.dat" while a Zov
// request is active, else home + "pattern\menptrn.dat".
std::string PatternFilePath(const std::string& home);

// Fills the lists from the pattern file. 0; -6 when the file cannot be
// opened or a TMB name has no ANSI form (each with its message box).
int ReadPatternFile(CInfoLists& lists, const std::string& home);

// Reads one KEY=value line into the open records.
struct PatternRecords {
    CArayLst* aryLst = nullptr;
    CDataAray* dataAray = nullptr;
    CBlkAray* blkAray = nullptr;
};
// 0, or -6 for a TMB value that cannot be converted.
int ReadPatternKey(PatternRecords& open, const std::string& key, const std::string& value);

// Drops a UTF-8 byte-order mark from the start of the first line of a
// pattern file or a job data file: editors put one before the text.
void SkipByteOrderMark(std::string& firstLine);

// A job data line: definition name '|' page name '|' record fields. The
// page name is the record's first field as the engine reads it (a CSV
// field with the separator '|' and the quote '"', without blanks at its
// ends), so that the driver looks for the page the engine names.
struct JobLine {
    std::string defName;
    std::string pageName;
    std::string recordText;  // from the page name on
    // The page name opens a quote that the record never closes: the engine
    // reads the rest of the record into the name, and the page's fields
    // are empty.
    bool nameQuoteOpen = false;
};
void SplitJobLine(std::string_view line, JobLine& out);

// The page of a page name as the job log names it: the output folder
// (explicit-folder mode) or home + "UTF\", then the name, which is UTF-8 in
// the job data, in the ANSI code page like every path, as the engine names
// it (a character without an ANSI form becomes a blank; a name that is not
// UTF-8 stays as it is). Empty for a name that would lead outside the
// folder.
std::string PageFileStem(const std::string& pageName, const std::string& home);
// The page file itself, named as the engine names it: the stem with
// ".UTF" unless the name holds ".utf" or ".UTF" already.
std::string PageFilePath(const std::string& pageName, const std::string& home);

// A file of the page folder (home + "UTF\\", or the output folder) as the
// job log names it: fileName is UTF-8 (a page name and its extension).
std::string PageLogPath(const std::string& home, const std::string& fileName);

// The page entries of a job, from the open data file after its first line:
// at most data-count lines. Always 0.
int ReadJobDataList(CBufFileVusk& data, CDataAray& pattern, const std::string& home);
