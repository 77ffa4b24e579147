/*
 * Binds the converter's entries into the links table, taking the conversion entry from whichever
 * loaded library holds SetEpsOffset, by its mangled name.
 */
#include <dlfcn.h>

#include "module_links.h"
#include "vostrel.h"

namespace {

using MidToEps3Entry = short (*)(const char*, const char*, const char*, int, const char*, const char*, const char*,
                                 int32_t);

// The converter's conversion entry, found in the converter library.
MidToEps3Entry ConverterEntry() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&SetEpsOffset), &info) || !info.dli_fname) return nullptr;
    // RTLD_NOLOAD only finds a library already loaded, so nothing is loaded here.
    void* vostrel = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!vostrel) return nullptr;
    auto found = reinterpret_cast<MidToEps3Entry>(dlsym(vostrel, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i"));
    dlclose(vostrel);
    return found;
}

}  // namespace

void BindConverterLinks(UlvaneLinks& links) {
    links.epsSetFilePath = &EpsSetFilePath;
    links.setEpsTitle = &SetEpsTitle;
    links.setEpsOffset = &SetEpsOffset;
    // Stays null when any lookup step fails.
    links.midToEps3 = ConverterEntry();
}
