// A host written in C++ that lays cards out one at a time, as a counter
// application does while the customer waits, and converts them to EPS: it
// includes include/orlath.h and include/vostrel.h in one source file and
// links against liborlath.so and libvostrel.so like any host.
//
// In a folder of its own below the system's temporary folder it writes a
// card definition and a data file of two lines, then runs item mode:
// VuskInit, calls with its own values (one per line of the data, one past
// them, one without its array, one with a misspelt item name), VuskEnd; and
// converts a card with MidToEps2. Exits 0 when every check holds.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host_checks.h"
#include "orlath.h"
#include "vostrel.h"

namespace {

namespace fs = std::filesystem;

using hostcheck::g_failures;
using hostcheck::Holds;
using hostcheck::ReadFile;
using hostcheck::WriteFile;

// A card of 100 x 60 mm: the customer's name across, the counter's number
// below it. NOITEMS=2: one card a call, every value from the host.
const char kDefinition[] =
    "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(,\"2)\r\nITEM=NAME,NO\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S\r\nFONT=1\r\nCSIZE=6\r\nMAXLNO=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=80,8\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NO\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=30,8\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-20,T,P,T\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=90,50\r\nPATTERNREF=P\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nITEMSET=NAME,T_NAME\r\nITEMSET=NO,T_NO\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=100,60\r\nOUTFILE=C%03d.utf\r\nNOITEMS=2\r\nDBFILE=calls.csv\r\n"
    "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";

// One call with the customer's name and number (size 0.0: the style's).
int Call(const char* name, const char* number, const char* nameField = "NAME") {
    iteminfo items[2];
    std::memset(items, 0, sizeof items);
    items[0].pszName = nameField;
    items[0].pszValue = name;
    items[1].pszName = "NO";
    items[1].pszValue = number;
    return VuskMain(items, 2, 2);
}

std::string Card(const std::string& name, const std::string& number) {
    return "<HD PSIZE=100,60>\r\n<HD RGB=0>\r\n<TA F=1>\r\n<TA K=Y>\r\n<TA CH=0>\r\n<TA BP=BL>\r\n"
           "<TA SZ=6>\r\n<TA CP=0.00>\r\n<TA TT=0>\r\nT 10,42 " + name + "\r\nT 10,27 " + number + "\r\n";
}

}  // namespace

int main() {
    std::string dir = (fs::temp_directory_path() / "item-mode-host-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 2;
    const fs::path home = dir;
    const fs::path old = fs::current_path();
    fs::current_path(home);
    WriteFile(home / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    WriteFile(home / "card.def", kDefinition);
    WriteFile(home / "calls.csv", "1,\r\n2,\r\n");

    std::string def = "card.def";
    CHECK(VuskInit(nullptr, def.data(), 2) == 0);
    CHECK(Call("山田花子", "001") == 0);
    // A misspelt item name: refused whole, no card.
    CHECK(Call("佐藤一郎", "002", "NAEM") == -1210);
    // No array: refused, item mode goes on.
    CHECK(VuskMain(nullptr, 2, 2) == -1);
    CHECK(Call("佐藤一郎", "002") == 0);
    // The data has no line for a third card: said so, and again.
    CHECK(Call("鈴木次郎", "003") == -1226);
    CHECK(Call("鈴木次郎", "003") == -1226);
    VuskEnd();
    CHECK(ReadFile(home / "C001.utf") == Card("山田花子", "001"));
    CHECK(ReadFile(home / "C002.utf") == Card("佐藤一郎", "002"));
    CHECK(!fs::exists(home / "C003.utf"));
    const std::string log = ReadFile(home / "ERR_u.LOG");
    CHECK(Holds(log, "NAEM\r\n"));
    CHECK(Holds(log, ":calls.csv\r\n"));

    // Both libraries' page sizes, each through its own declaration.
    CHECK(SetPageSize(0.0, 0.0) == 0);
    CHECK(vostrel::SetPageSize(100.0, 60.0) == 0);
    const std::string build = ORLATH_BUILD_DIR "/";
    CHECK(EpsSetFilePath(build.c_str(), (build + "PITCH/").c_str()) == 0);
    CHECK(SetHomePath((home.string() + "/").c_str()) == 0);
    CHECK(MidToEps2("C002.utf", "C002.eps", "", 0, nullptr, (home.string() + "/").c_str(), "") == 0);
    const std::string eps = ReadFile(home / "C002.eps");
    CHECK(eps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(Holds(eps, "%%EOF"));

    fs::current_path(old);
    if (g_failures == 0) {
        std::error_code ec;
        fs::remove_all(home, ec);
    } else {
        std::fprintf(stderr, "%d check(s) failed; files kept in %s\n", g_failures, dir.c_str());
    }
    return g_failures == 0 ? 0 : 1;
}
