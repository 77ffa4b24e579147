// The conversion entries of the converter.
#include "vostrel.h"

#include "conversion.h"
#include "eps_environment.h"

extern "C" {

// Declared with C linkage; the result of ConvertPageFiles is cast to short before the caller sees
// it.
short MidToEps(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
               const char* settingsFile) {
    return static_cast<short>(ConvertPageFiles(pageFile, epsFile, paperMode, rotation, settingsFile));
}

short MidToEps2(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                const char* settingsFile, const char* home, const char* table) {
    // The home and table folders are set first so that the conversion reads them; the setter's
    // result is not checked.
    g_EpsEnv.SetEnvPath(home, table);
    return MidToEps(pageFile, epsFile, paperMode, rotation, settingsFile);
}

}  // extern "C"

short MidToEps3(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                const char* settingsFile, const char* home, const char* table, int32_t version) {
    // Declared outside the C block, so it has C++ linkage. The table version is set before the
    // folders and the conversion.
    SetTableVersion(version);
    g_EpsEnv.SetEnvPath(home, table);
    return MidToEps(pageFile, epsFile, paperMode, rotation, settingsFile);
}
