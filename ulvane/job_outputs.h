// The outputs of a job take their names only when the job has made them
// whole. Every sheet and EPS file is written into a hidden file beside its
// name and renamed over it at its end; a two-sided job keeps the front
// side's output (the sheet of a print job, the EPS file of an EPS job) in
// its hidden file until the back side has been added. A job that fails or
// is killed before leaves the earlier file of that name as it was, and a
// later job clears the folders of the hidden files that jobs whose process
// is gone left behind.
#pragma once

#include <string>

#include "pagefile/page_file_place.h"

// The Linux name of the hidden file place holds, which it keeps; empty
// when it holds none.
inline std::string HiddenNameOf(CPageFilePlace& place) {
    std::string name = place.Take();
    place.Restore(name);
    return name;
}

struct JobOutputs {
    // Each folder a job writes an output into is cleared once per job.
    COrphanSweep sweep;
    // The front sheet of a two-sided print job, and the name it takes.
    CPageFilePlace frontSheet{sweep};
    std::string frontSheetName;
    // The front EPS file of a two-sided EPS job.
    CPageFilePlace frontEps{sweep};
};
