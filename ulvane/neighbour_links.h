// The entries of the neighbours the job driver calls: the layout engine
// (liborlath), the converter (libvostrel) and the printing system. The
// library binds them when it is loaded (ulvane/module); a test binds its
// own (a fake engine, a fake destination). Calls go through this table
// only, so the driver's code never names an entry that two libraries
// export under the same name.
#pragma once

#include <cstdint>

namespace platform {
class PrintDestinations;
}

typedef struct OrlathDeviceContext* HDC;

struct UlvaneLinks {
    // layout engine
    int (*orlathMain4)(char* defFile, char* dataFile, char* option, int type, HDC hdc, const char* homeDir,
                       const char* tblName) = nullptr;
    int (*vuskSetFilePath)(const char* defDir, const char* tmbDir, const char* outDir, const char* tblDir,
                           const char* logDir, const char* jidoriDir) = nullptr;
    int (*setChgInfoStr)(const char* item, const char* key, const char* value) = nullptr;
    int (*resetChgInfo)() = nullptr;
    // The engine's font-table version (its SetTableVersion, not the
    // converter's).
    void (*setEngineTableVersion)(int version) = nullptr;
    // The engine held for the job's thread from the job's start to its end
    // (OrlathJobBegin: 0, or busy while the engine runs for another
    // thread; OrlathJobEnd).
    int (*beginEngineJob)() = nullptr;
    void (*endEngineJob)() = nullptr;
    HDC (*createDC)(int dpiX, int dpiY) = nullptr;
    void (*deleteDC)(HDC hdc) = nullptr;

    // converter
    int32_t (*epsSetFilePath)(const char* macroDir, const char* pitchDir) = nullptr;
    short (*setEpsTitle)(const char* title) = nullptr;
    int (*setEpsOffset)(double x, double y) = nullptr;
    short (*midToEps3)(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                       const char* settingsFile, const char* home, const char* table, int32_t version) = nullptr;

    // printing system: where destinations are looked up
    platform::PrintDestinations* destinations = nullptr;
};

// The table in force; the library's own binding unless a test installed
// another.
UlvaneLinks& Links();

// Installs links (copied) and returns the table that was in force.
UlvaneLinks InstallLinks(const UlvaneLinks& links);
