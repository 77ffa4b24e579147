// The library module: the application object. The registration entries
// a component library offers are in src/control/dll_registration.cpp.
#include "orlath.h"

namespace {

// Started when the library is loaded. Control containment and factory
// registration have nothing to do here: there are no factories.
class COrlathApp {
public:
    COrlathApp() = default;
};

[[maybe_unused]] COrlathApp theApp;

}  // namespace
