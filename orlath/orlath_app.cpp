// The library module: the application object and the registration entries
// a component library offers. The engine registers no class factories, so
// these carry no engine behaviour.
#include "orlath.h"

namespace {

// Started when the library is loaded. Control containment and factory
// registration have nothing to do here: there are no factories.
class COrlathApp {
public:
    COrlathApp() = default;
};

[[maybe_unused]] COrlathApp theApp;

// Results of the component services.
constexpr int32_t kOk = 0;
constexpr int32_t kClassNotAvailable = static_cast<int32_t>(0x80040111u);
constexpr int32_t kInvalidPointer = static_cast<int32_t>(0x80004003u);

}  // namespace

extern "C" {

int32_t DllGetClassObject(const void* /*rclsid*/, const void* /*riid*/, void** ppv)
{
    if (!ppv) return kInvalidPointer;
    *ppv = nullptr;
    return kClassNotAvailable;
}

int32_t DllCanUnloadNow(void)
{
    return kOk;
}

int32_t DllRegisterServer(void)
{
    return kOk;
}

}  // extern "C"
