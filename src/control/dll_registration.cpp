// The registration entries a component library offers. The libraries
// register no class factories, so these carry no behaviour of their own.
// Shared by liborlath and libvostrel, each exporting its own copy.
#include <cstdint>

namespace {

// Results of the component services.
constexpr int32_t kOk = 0;
constexpr int32_t kClassNotAvailable = static_cast<int32_t>(0x80040111u);
constexpr int32_t kInvalidPointer = static_cast<int32_t>(0x80004003u);

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllGetClassObject(const void* /*rclsid*/, const void* /*riid*/,
                                                                  void** ppv) {
    if (!ppv) return kInvalidPointer;
    *ppv = nullptr;
    return kClassNotAvailable;
}

__attribute__((visibility("default"))) int32_t DllCanUnloadNow(void) { return kOk; }

__attribute__((visibility("default"))) int32_t DllRegisterServer(void) { return kOk; }

}  // extern "C"
