// The host's way to a device context for measuring text.
#include "orlath_dc.h"

#include "platform/gdi_dc.h"

#include <new>

extern "C" __attribute__((visibility("default"))) HDC OrlathCreateDC(int dpiX, int dpiY) {
    return new (std::nothrow) OrlathDeviceContext(dpiX, dpiY);
}

extern "C" __attribute__((visibility("default"))) void OrlathDeleteDC(HDC hdc) { delete hdc; }
