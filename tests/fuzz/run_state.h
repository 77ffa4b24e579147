// Per-input set-up of the targets that drive engine objects: the logs go to
// the current folder, so the process works inside its scratch folder, and
// every input starts from the state of a freshly loaded library.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include "control/error_log.h"
#include "util/name_list.h"
#include "control/prg_mode.h"
#include "fuzz_input.h"
#include "../support/run_state_reset.h"

namespace fuzz {

inline void StartRun() {
    static const bool inScratch = [] {
        if (::chdir(ScratchFolder().c_str()) != 0) std::abort();
        return true;
    }();
    (void)inScratch;
    ResetLoadState();
}

}  // namespace fuzz
