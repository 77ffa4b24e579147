// Exported entries of the change information. The host names items in the
// ANSI code page (CP932); the definition's record field names are UTF-8, so
// the names are converted here, on the way in. Keys are ASCII, and the
// values of the text keys are UTF-8 already.
#include <string>

#include "control/error_log.h"
#include "control/job_args.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "layout/page/cdb_page.h"
#include "neworder/chg_info.h"
#include "orlath_setters.h"
#include "util/codepage_util.h"

namespace {

// The UTF-8 form of a host's item name; a name that is not valid CP932 is
// taken byte for byte.
std::string ItemNameFromHost(const char* ansi)
{
    if (!ansi) return std::string();
    std::string utf8;
    if (AnsiToUtf8(ansi, utf8) == 0) return std::string(ansi);
    return utf8;
}

int SetBinary(const char* itemName, const char* key, void* value)
{
    return g_ChgInfo.Set(ItemNameFromHost(itemName).c_str(), key, value, ChgValueForm::kBinary);
}

}  // namespace

extern "C" {

int SetChgInfoStr(const char* itemName, const char* key, const char* value)
{
    return g_ChgInfo.Set(ItemNameFromHost(itemName).c_str(), key, value, ChgValueForm::kText);
}

int32_t SetChgInfo(const char* itemName, const char* key, void* value)
{
    return SetBinary(itemName, key, value);
}

int SetChgInfo2(const char* itemName, const char* key, void* value)
{
    return SetBinary(itemName, key, value);
}

int32_t SetChkInfo(char** names, char** keys, int n)
{
    if (!names || !keys) return 0;
    for (int i = 0; i < n; ++i) {
        g_ChgInfo.AddQuery(ItemNameFromHost(names[i]).c_str(), keys[i]);
    }
    return 0;
}

int32_t GetChkInfo(char** names, char** keys, exgvalue* values, int n)
{
    if (!names || !keys || !values) return 0;
    for (int i = 0; i < n; ++i) {
        g_ChgInfo.GetAnswer(ItemNameFromHost(names[i]).c_str(), keys[i], &values[i]);
    }
    return 0;
}

int ResetChgInfo(void)
{
    g_ChgInfo.Reset();
    return 0;
}

int32_t ResetChgInfo2(void)
{
    g_ChgInfo.Reset();
    return 0;
}

}  // extern "C"

// Reads a definition only to answer the queries: the reference phase
// answers them (ApplyChgInfo); no page is laid out.
int32_t GetChkInfo(const char* defFile, char** names, char** keys, exgvalue* values, int n)
{
    ReadDebugSettings();
    std::string args[] = {"", defFile ? defFile : "", "", ""};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data()};
    std::string defPath;
    if (ReadArgs(4, argv, defPath) != 0) return -1;
    SetChkInfo(names, keys, n);
    delete g_pRootPage;
    g_pRootPage = new CdbPage;
    int r = SetDef(defPath, nullptr);
    if (r == 0) GetChkInfo(names, keys, values, n);
    return CleanupRun(r);
}
