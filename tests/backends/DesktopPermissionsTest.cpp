#include "backends/desktop/DesktopPermissions.h"

#include <gtest/gtest.h>

#include "tests/backends/LogCapture.h"

namespace {

using backends::DesktopPermissions;
using backends::testing::LogCapture;
using engine::LogLevel;

// A Linux desktop asks nothing before an app scans for Bluetooth LE devices.
TEST(DesktopPermissions, EveryPermissionReadsGrantedBeforeAndAfterARequest) {
    DesktopPermissions permissions;
    for (const char* permission :
         {"android.permission.ACCESS_COARSE_LOCATION", "android.permission.ACCESS_FINE_LOCATION",
          "android.permission.BLUETOOTH_SCAN", ""}) {
        EXPECT_TRUE(permissions.IsGranted(permission)) << permission;
        permissions.Request(permission);
        EXPECT_TRUE(permissions.IsGranted(permission)) << permission;
    }
}

TEST(DesktopPermissions, ThereIsNoSettingsPageToOpenAndTheLogSaysSo) {
    LogCapture log;
    DesktopPermissions permissions;
    EXPECT_FALSE(permissions.OpenAppSettings());
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no settings page"}), 1u);
    EXPECT_EQ(permissions.PackageName(), "kelvan");
}

}  // namespace
