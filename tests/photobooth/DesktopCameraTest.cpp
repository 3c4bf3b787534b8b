#include <gtest/gtest.h>

#include "backends/desktop/V4l2Cameras.h"
#include "backends/desktop/XdgPhotoFolders.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(V4l2Frames, YuyvPairsShareTheirColourAndShortFramesAreRefused) {
    // Two pixels: white and black, sharing a grey colour difference.
    const unsigned char yuyv[] = {235, 128, 16, 128};
    const platform::Picture picture = backends::YuyvToRgba(yuyv, sizeof yuyv, 2, 1, 4);
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(std::vector<int>(picture.rgba.begin(), picture.rgba.end()),
              (std::vector<int>{255, 255, 255, 255, 0, 0, 0, 255}));
    EXPECT_FALSE(backends::YuyvToRgba(yuyv, 3, 2, 1, 4).IsValid()) << "too few bytes";
    EXPECT_FALSE(backends::YuyvToRgba(yuyv, sizeof yuyv, 2, 1, 2).IsValid()) << "short rows";
    EXPECT_FALSE(backends::YuyvToRgba(yuyv, sizeof yuyv, 0, 1, 4).IsValid());
}

TEST(V4l2Cameras, AMachineWithoutCapturingDevicesHasNoCamera) {
    // A folder with no devices in it, whatever this machine has plugged in.
    const testsupport::TempFolder folder;
    backends::V4l2Cameras cameras((folder.Path() / "video").string());
    EXPECT_TRUE(cameras.Devices().empty());
    EXPECT_EQ(cameras.Open("anything", 640, 480), nullptr);
}

TEST(XdgPhotoFolders, TheSharedFolderIsKelvanInThePicturesFolder) {
    using backends::XdgPhotoFolders;
    EXPECT_EQ(XdgPhotoFolders::SharedFolderFor("/srv/pics", "/home/a"), "/srv/pics/Kelvan");
    EXPECT_EQ(XdgPhotoFolders::SharedFolderFor("relative", "/home/a"), "/home/a/Pictures/Kelvan");
    EXPECT_EQ(XdgPhotoFolders::SharedFolderFor(nullptr, "/home/a"), "/home/a/Pictures/Kelvan");
    EXPECT_EQ(XdgPhotoFolders::SharedFolderFor(nullptr, nullptr), "");
    EXPECT_EQ(XdgPhotoFolders("/data").PrivateFolder(), "/data");
}

}  // namespace
