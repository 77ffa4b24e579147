// The job driver's module state: one instance for the whole load, set by
// the exported setters and the job run. Nothing resets it between jobs
// unless a field says so.
#pragma once

#include <string>
#include <vector>

#include "ulvane_print.h"

// Side of the pass that runs.
enum UlvaneSide : int {
    kSideOne = 0,       // one-sided job
    kSideFront = 1,     // front pass of a two-sided job
    kSideBackPrint = 2, // back pass of a two-sided print job
    kSideBackEps = 9,   // back pass of a two-sided EPS job
};

struct UlvanePoint {
    double x = 0.0;
    double y = 0.0;
};

// One change row of SetChgInfoVal, handed to the engine before every page.
struct UlvaneChgRow {
    std::string item;
    std::string key;
    std::string value;
};

struct UlvaneState {
    // UlvaneSetFilePath: on for the rest of the load; the folders end in a
    // separator unless empty.
    bool explicitFolders = false;
    std::string patternDir;
    std::string tmbDir;
    std::string controlDir;  // folder of EPS.TXT
    std::string outDir;

    int side = kSideOne;
    // EpsVusk turns the ARYLST lookups on for the rest of the load.
    bool aryLstMode = false;
    // ZovVusk sets 2 for its call; every pass turns 2 into 1 (active) and
    // else 0.
    int zovRequest = 0;
    int tatekaiten = 0;
    int uramenKaiten = 0;
    UlvanePoint frontOffset;
    UlvanePoint backOffset;
    UlvanePoint frontStretch{1.0, 1.0};
    UlvanePoint backStretch{1.0, 1.0};
    int tableVersion = 0;
    // Kept for the whole job (both passes of a two-sided job); emptied when
    // the job returns.
    std::vector<UlvaneChgRow> chgRows;
    std::string frontEpsPath;
    // ReadJobSettings, at the start of every job.
    int insRetryCount = 3;
    int insRetryWaitMs = 300;
    // Page entries of the pass with a record text (ReadJobDataList).
    int recordLineCount = 0;
    // The host's print dialog (UlvaneSetPrintDialog).
    UlvanePrintDialogProc printDialog = nullptr;
    void* printDialogContext = nullptr;
};

extern UlvaneState g_UlvState;

// A folder as the driver keeps it: with a trailing backslash unless it is
// empty or already ends in a backslash, a slash or a colon.
std::string WithTrailingSeparator(const char* dir);

// The home folder of a job: homeDir with a backslash when its last
// character is not one ('/' counts as one as well).
std::string JobHome(const char* homeDir);

// The settings of VuskSetting.ini in the host program's folder, section
// ULVANE: INS_READ_MAX_COUNT (3) and INS_READ_WAIT_TIME (300 ms); a value
// of zero or less, or not a number, takes the default.
void ReadJobSettings();
// The same from the VuskSetting.ini of another folder (ending in a
// separator).
void ReadJobSettingsFrom(const std::string& folder);
