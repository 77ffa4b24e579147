// Stand-in of the baseline table until the baseline text writer comes:
// nothing reads the table yet, so loading only checks that the file opens.
#include "base_line_table.h"

#include "platform/file.h"

int LoadBaseLineTable(const std::string& file) {
    if (file.empty()) return -1;
    platform::File f;
    return f.Open(file, platform::File::kModeRead | platform::File::kShareDenyNone) ? 0 : -1;
}
