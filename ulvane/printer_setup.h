// Printer set-up of UlvaneVusk2: the print dialog with its choice saved in
// printInfo.dat, or the saved choice loaded again, each giving the job a
// device context of its own at the destination's resolution. The result of
// a dialog is also left in WrennaRst.LOG ("1" confirmed, "0" cancelled).
#pragma once

#include <string>

#include "neighbour_links.h"

namespace platform {
class PrintDestinations;
}

inline constexpr const char* kPrintInfoName = "printInfo.dat";
inline constexpr const char* kDialogResultName = "WrennaRst.LOG";

// The dialog (the host's, else its defaults: printInfo.dat, else the
// default destination). 0 with dc set; -1 printInfo.dat cannot be written
// or the chosen destination is unknown; -2 WrennaRst.LOG cannot be
// created; -3 cancelled. home ends in a separator.
int SavePrinterSetup(const std::string& home, platform::PrintDestinations& destinations, HDC& dc);

// The saved choice. 0 with dc set; -1 printInfo.dat missing, short or
// inconsistent, or its destination unknown (each with its message).
int LoadPrinterSetup(const std::string& home, platform::PrintDestinations& destinations, HDC& dc);
