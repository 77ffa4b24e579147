// Whether the ARYPTRN and the BLKARY a job names can place a page at all.
// A sheet without positions or without a size, or a pattern whose order
// names no entry at any position, would give a sheet of crop marks alone:
// the job fails instead, and the job log names the record and its key.
#pragma once

#include "info_lists.h"

// 0 when at least one page can be placed on a sheet of a size; else -6,
// after one job-log line naming the record and the key at fault.
int CheckPatternPlacesPages(const CDataAray& pattern, const CBlkAray& blk);
