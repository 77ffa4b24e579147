// The conversion of the converter's entries: one page file into one EPS
// file, or every page file of a list. For each page file the body is
// written first; when the page file has been read to its end, the EPS file
// is written as header, body and trailer, because the header needs what
// only the whole page yields (page size, rotation, fonts used).
#pragma once

#include <cstddef>

#include "eps_file.h"

// Results besides the frame's codes (-2101 .. -2104, -2110).
enum ConversionResult {
    kConvertDone = 0,
    kConvertWriterFailed = 1,   // a page's body ended early; its EPS is complete
    kConvertPageIncomplete = 1, // a placed file was left out of a page (logged)
    kConvertNoSettings = -1,    // settings file or list file
    kConvertNoPageFile = -2001,
    kConvertNoBodyFile = -2002,
    kConvertNoEpsFile = -2003,  // the EPS file cannot be opened or written
    kConvertNoTempName = -2004,
    kConvertNoFontTable = -2105,  // the font table cannot be read; every page converted
};

// MidToEps: with an EPS file, pageFile is converted into it (after the
// settings file, when one is named, has been read); without one (null or
// empty), pageFile names a settings file whose list of page files is
// converted, each into the EPS folder under its own name. Texts are ANSI.
//
// 0 when every file was converted; 1 when the body of any file ended on a
// failure (its EPS file is complete all the same) or did without a placed
// EPS or Illustrator file (named in the log "vostrel_u.log"); the code of
// a macro file that was missing (-2101..-2104), else -2105 when the font
// table named could not be read (the texts are set in the default font),
// else -2110 when a body was missing: every file is completed, as far as
// the frame goes, and each setup file missing is named in a message, once
// a call; or the negative code of the file that stopped the call.
// A page's body is kept in memory up to CEpsFile::kBodyInMemory bytes;
// a larger body goes on in the EPS file (unless that is the page file
// itself), else in a scratch file in the home folder (beside the EPS file
// without one), which never survives the call.
int ConvertPageFiles(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                     const char* settingsFile);

// The ways a call may keep its pages' bodies, and what became of them.
struct BodyRoutes {
    std::size_t bound = CEpsFile::kBodyInMemory;  // bytes kept in memory
    bool intoEps = true;                          // beyond them, the EPS file where it may be
    // Counted by the call: pages whose body went to a scratch file, pages
    // whose body went into the EPS file, and of those the pages whose body
    // was moved because the header's length had changed.
    int scratchPages = 0;
    int epsPages = 0;
    int movedPages = 0;
};
// The same with the routes given.
int ConvertPageFiles(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                     const char* settingsFile, BodyRoutes& routes);
