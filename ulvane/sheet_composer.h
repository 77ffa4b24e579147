// The sheet composer: writes the imposed sheet file PageUp.utf from the
// page files of a pass -- the paper size, the crop-mark file and every page
// at its BLKARY position, shifted by the side's sheet offset, spread by its
// stretch and turned where the rotation rules ask for it -- and decides the
// rotation code the EPS conversion of the sheet receives.
#pragma once

#include <string>

#include "info_lists.h"
#include "job_outputs.h"

// The sheet file of a pass: in explicit-folder mode the output folder +
// "PageUp.utf", else home + "UTF\PageUp.utf".
std::string SheetPath(const std::string& home);

// rotation receives 0 or 3, sheetPath the sheet's path. The sheet is
// composed into a hidden file and takes its name when whole; the front
// sheet of a two-sided print job stays hidden in outputs->frontSheet until
// the back pass has appended its side (without outputs, as for a pass the
// host runs alone, the front takes its name at once). 0; -8 when the
// sheet cannot be written or take its name: the sheet file under its name
// is then as it was.
int ComposeSheet(CDataAray& pattern, const CBlkAray& blk, const std::string& home, int& rotation,
                 UlvanePoint sheetOffset, UlvanePoint stretch, std::string& sheetPath, int tp,
                 JobOutputs* outputs = nullptr);
