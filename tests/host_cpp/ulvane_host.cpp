// A host written in C++ that runs imposition passes through MainProcess:
// it includes the public headers of include/ alone, creates and destroys
// the pattern lists itself and links against libulvane.so like any host
// (the library brings the engine and the converter along).
//
// In a folder of its own below the system's temporary folder it writes a
// card definition, a pattern file and job data, then runs: a pass with
// lists on its stack, a two-sided print job, a pass with the same lists
// after it, and a pass with lists on the heap. Exits 0 when every check
// holds.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_checks.h"
#include "ulvane.h"

namespace {

namespace fs = std::filesystem;

using hostcheck::g_failures;
using hostcheck::Holds;
using hostcheck::ReadFile;
using hostcheck::WriteFile;

// A card of 140 x 90 mm whose record is page name | name.
const char kDefinition[] =
    "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
    "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"2)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\nITEM=PAGE,NAME\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S_TEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=60,8\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-10,T,P,T\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=130,80\r\nPATTERNREF=PCARD\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=140,90\r\nOUTPATH=UTF/\r\n"
    "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";

// Two cards side by side with crop marks.
const char kPattern[] =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n";


}  // namespace

int main() {
    std::string dir = (fs::temp_directory_path() / "ulvane-host-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 2;
    const fs::path home = dir;
    const fs::path old = fs::current_path();
    fs::current_path(home);
    fs::create_directories(home / "UTF");
    fs::create_directories(home / "pattern");
    WriteFile(home / "pattern" / "menptrn.dat", kPattern);
    WriteFile(home / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
    WriteFile(home / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    WriteFile(home / "CARD.def", kDefinition);
    WriteFile(home / "one.txt", "P2|S2\r\nCARD.def|A01|一\r\nCARD.def|A02|二\r\n");
    WriteFile(home / "two.txt",
              "RYOMEN\r\nP2|S2\r\nCARD.def|A01|表\r\nPAGEGAE\r\nP2|S2\r\nCARD.def|B01|裏\r\n");
    const std::string homeDir = home.string() + "/";
    const fs::path sheetPath = home / "UTF" / "PageUp.utf";
    const HDC hdc = nullptr;

    {
        CInfoLists lists;
        CHECK(MainProcess(lists, (home / "one.txt").c_str(), 1, hdc, homeDir.c_str(), "", "", "") == 0);
        const std::string sheet = ReadFile(sheetPath);
        CHECK(sheet.rfind("<HD PSIZE=297.00,210.00>\r\n", 0) == 0);
        CHECK(Holds(sheet, "\r\nT 10,67 一\r\n"));
        CHECK(Holds(sheet, "\r\nT 160,67 二\r\n"));

        // A two-sided print job leaves both sides in one sheet; the pass
        // after it writes a sheet of its own.
        SetRyomenOffset(0, 0, 7, 8);
        CHECK(UlvaneVusk((home / "two.txt").c_str(), 1, hdc, homeDir.c_str(), "", "", "") == 0);
        CHECK(Holds(ReadFile(sheetPath), "<HD PGCHG>"));
        CHECK(MainProcess(lists, (home / "one.txt").c_str(), 1, hdc, homeDir.c_str(), "", "", "") == 0);
        const std::string again = ReadFile(sheetPath);
        CHECK(again == sheet);
        CHECK(!Holds(again, "PGCHG"));
        lists.RemoveAll();
    }

    // Lists on the heap, and a pass that fails: the data file is missing.
    CInfoLists* lists = new CInfoLists;
    CHECK(MainProcess(*lists, (home / "none.txt").c_str(), 1, hdc, homeDir.c_str(), "", "", "") == -1);
    CHECK(MainProcess(*lists, (home / "one.txt").c_str(), 1, hdc, homeDir.c_str(), "", "", "") == 0);
    delete lists;

    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(home, ec);
    if (g_failures) std::fprintf(stderr, "%d check(s) failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
