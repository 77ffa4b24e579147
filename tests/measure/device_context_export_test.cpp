/*
 * Checks that a host gets device contexts at the asked resolution, each axis on its own, and can
 * free them.
 */
#include "orlath_dc.h"
#include "platform/gdi_dc.h"

#include <gtest/gtest.h>

TEST(DeviceContextExport, HostCreatesAndDeletesContexts) {
    HDC dc = OrlathCreateDC(300, 600);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->LogPixelsX(), 300);
    EXPECT_EQ(dc->LogPixelsY(), 600);
    OrlathDeleteDC(dc);
    dc = OrlathCreateDC(0, -5);  // no resolution given: 96 dpi
    EXPECT_EQ(dc->LogPixelsY(), 96);
    OrlathDeleteDC(dc);
    // A null context is passed too; the test needs the call to return.
    OrlathDeleteDC(nullptr);
}
