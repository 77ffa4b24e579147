// SetAttr of the core objects: the parts that read the parser's line.
#include <cstdlib>

#include "control/def_base.h"
#include "control/prg_mode.h"

// The parser record is not part of the engine yet, so no CDefParser object
// can exist and these are never reached; they read the parser's line once
// it is.
int CdbDefBase::SetAttr(CDefParser* /*parser*/)
{
    std::abort();
}

int CdbPrgMode::SetAttr(CDefParser* /*parser*/)
{
    std::abort();
}
