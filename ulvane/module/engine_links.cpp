#include <dlfcn.h>

#include "module_links.h"
#include "orlath.h"
#include "orlath_dc.h"
#include "orlath_setters.h"
#include "platform/printer.h"

namespace {

using TableVersionEntry = long (*)(long);

// liborlath's SetTableVersion, taken from its own handle: libvostrel
// exports a SetTableVersion too, and the engine's is the one meant.
TableVersionEntry EngineTableVersionEntry() {
    static TableVersionEntry entry = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&OrlathMain4), &info) || !info.dli_fname) return TableVersionEntry{};
        void* orlath = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        if (!orlath) return TableVersionEntry{};
        auto found = reinterpret_cast<TableVersionEntry>(dlsym(orlath, "SetTableVersion"));
        // The library stays loaded as long as libulvane, which needs it.
        dlclose(orlath);
        return found;
    }();
    return entry;
}

void EngineTableVersion(int version) {
    if (TableVersionEntry entry = EngineTableVersionEntry()) entry(version);
}

}  // namespace

void BindEngineLinks(UlvaneLinks& links) {
    links.orlathMain4 = &OrlathMain4;
    links.vuskSetFilePath = &VuskSetFilePath;
    links.setChgInfoStr = &SetChgInfoStr;
    links.resetChgInfo = &ResetChgInfo;
    links.setEngineTableVersion = &EngineTableVersion;
    links.beginEngineJob = &OrlathJobBegin;
    links.endEngineJob = &OrlathJobEnd;
    links.createDC = &OrlathCreateDC;
    links.deleteDC = &OrlathDeleteDC;
    links.destinations = &platform::CupsDestinations();
}
