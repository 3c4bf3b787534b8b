#include "backends/common/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "TempFolder.h"

namespace backends::testing {
namespace {

TEST(WriteAll, WritesEveryByteOfALargeText) {
    TempFolder folder;
    const std::filesystem::path file = folder / "out";
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 % 251);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAll(fd, bytes));
    EXPECT_TRUE(WriteAll(fd, ""));
    ::close(fd);
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(WriteAll, FailsWithTheWritesErrorOnADescriptorItCannotWriteTo) {
    TempFolder folder;
    WriteBytes(folder / "in", "x");
    const int readOnly = ::open((folder / "in").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    errno = 0;
    EXPECT_FALSE(WriteAll(readOnly, "bytes"));
    EXPECT_EQ(errno, EBADF);
    ::close(readOnly);
}

}  // namespace
}  // namespace backends::testing
