// The converter's buffered file: the engine's buffered text file in its
// older form, where a failed write travels as platform::FileException (as
// the converter's direct writes of the platform file do). Construct it as
// CBufFile(4096, CBufFile::kRaiseWriteErrors); open and close through
// platform::File; call ResetBuf before reading and ResetWrite before
// writing a new file, and Flush before closing a written one.
//
// Lines of any length come back whole from ReadLine(std::string&), and a
// write of any length is written whole.
#pragma once

#include "pagefile/buf_file_vusk.h"

using CBufFile = CBufFileVusk;
