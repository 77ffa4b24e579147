// The setters of the converter: folders, settings, title, offsets and the
// baseline-table mode, all kept in the library's settings object.
#include "vostrel.h"

#include "base_line_table.h"
#include "eps_environment.h"

// The setters below that end in return 0 report 0 whatever the settings object does.
int32_t EpsSetFilePath(const char* macroDir, const char* pitchDir) {
    g_EpsEnv.SetFilePaths(macroDir, pitchDir);
    return 0;
}

// Unlike most setters here, this one passes on the settings object's own result, cast to short.
short SetEnvPath(const char* home, const char* table) { return static_cast<short>(g_EpsEnv.SetEnvPath(home, table)); }

short SetOldEnvPath(const char* home, const char* table) {
    return static_cast<short>(g_EpsEnv.SetOldEnvPath(home, table));
}

short SetHomePath(const char* home) {
    g_EpsEnv.SetHomePath(home);
    return 0;
}

short vostrel::SetPageSize(double width, double height) {
    g_EpsEnv.SetPageSize(width, height);
    return 0;
}

// A paper name in place of the width and height of the overload above.
short vostrel::SetPageSize(const char* paper) {
    g_EpsEnv.SetPaperName(paper);
    return 0;
}

short SetEpsTitle(const char* title) {
    g_EpsEnv.SetTitle(title);
    return 0;
}

extern "C" {

int SetEpsOffset(double x, double y) {
    g_EpsEnv.SetOffset(x, y);
    return 0;
}

// The table loads only when SetBaseLine returns true, and from the file the settings then hold
// rather than from the file argument.
int SetBaseLine(const char* name, const char* file) {
    if (g_EpsEnv.SetBaseLine(name, file)) LoadBaseLineTable(g_EpsEnv.GetBaseLineFile());
    return 0;
}

}  // extern "C"
