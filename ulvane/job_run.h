// The job run of the imposition driver: one- and two-sided jobs, the passes
// over a job data file, the engine run of every page and the EPS output.
#pragma once

#include <string>

#include "info_lists.h"
#include "job_outputs.h"
#include "neighbour_links.h"

inline constexpr int kJobOpenError = -1;
inline constexpr int kJobNoFirstLine = -2;
inline constexpr int kJobNoPattern = -3;
inline constexpr int kJobPatternFile = -6;
inline constexpr int kJobEngineFailed = -7;
inline constexpr int kJobFileError = -8;

struct JobArgs {
    const char* dataFile = nullptr;
    int tp = 0;
    HDC hdc = nullptr;
    const char* homeDir = nullptr;
    const char* tblName = nullptr;
    const char* epsFile = nullptr;
    const char* title = nullptr;
    // The job's outputs that wait for the back side of a two-sided job;
    // none for a pass the host runs alone.
    JobOutputs* outputs = nullptr;
};

// One job (UlvaneVusk): the change rows are kept for all its passes and
// emptied when it returns.
int RunJob(const JobArgs& args);

// One pass over args.dataFile with the given lists (MainProcess without
// emptying the change rows).
int RunPass(CInfoLists& lists, const JobArgs& args);

// The engine run of every page entry of a pass. 0; -7 when a run of the
// engine failed, or when a page the pass asks for was not made (the job
// log names each); -8 when the control file cannot be written.
int MakeMidFile(const CDataAray& pattern, const CBlkAray& blk, const JobArgs& args, const std::string& home);
