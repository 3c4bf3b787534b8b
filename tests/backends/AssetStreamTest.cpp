#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

#include "backends/common/FileAssetStream.h"
#include "backends/common/MemoryAssetStream.h"
#include "platform/AssetReader.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::AssetStream;

// 300 bytes 0, 1, ... 255, 0, 1, ... so every place reads a byte of its own.
std::vector<std::uint8_t> Pattern(std::size_t size = 300) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// The same contract over each kind of stream: one over a file, one over bytes in memory.
struct FileStreams {
    testsupport::TempFolder folder;
    std::unique_ptr<AssetStream> Make(const std::vector<std::uint8_t>& bytes) {
        const auto path = folder / "asset.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return backends::FileAssetStream::Open(path);
    }
};

struct MemoryStreams {
    std::unique_ptr<AssetStream> Make(const std::vector<std::uint8_t>& bytes) {
        return std::make_unique<backends::MemoryAssetStream>(
            std::make_shared<const std::vector<std::uint8_t>>(bytes));
    }
};

template <typename Streams>
class AssetStreamContract : public ::testing::Test {
  protected:
    Streams streams;
};

using StreamKinds = ::testing::Types<FileStreams, MemoryStreams>;
TYPED_TEST_SUITE(AssetStreamContract, StreamKinds);

TYPED_TEST(AssetStreamContract, ReadsInOrderFromTheStartAndKnowsItsSize) {
    const auto bytes = Pattern();
    auto stream = this->streams.Make(bytes);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 300u);
    EXPECT_EQ(stream->Tell(), 0u);
    std::array<std::uint8_t, 100> piece{};
    for (std::size_t start : {0u, 100u, 200u}) {
        ASSERT_EQ(stream->Read(piece), 100u);
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + start)) << start;
        EXPECT_EQ(stream->Tell(), start + 100);
    }
}

TYPED_TEST(AssetStreamContract, ReadsFewerNearTheEndAndNoneAtIt) {
    auto stream = this->streams.Make(Pattern());
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->Seek(290));
    std::array<std::uint8_t, 64> piece{};
    ASSERT_EQ(stream->Read(piece), 10u);
    EXPECT_EQ(piece[0], static_cast<std::uint8_t>(290));
    EXPECT_EQ(piece[9], static_cast<std::uint8_t>(299));
    EXPECT_EQ(piece[10], 0) << "nothing written past what was read";
    EXPECT_EQ(stream->Tell(), 300u);
    EXPECT_EQ(stream->Read(piece), 0u);
    EXPECT_EQ(stream->Tell(), 300u);
}

TYPED_TEST(AssetStreamContract, SeeksAnywhereUpToTheEndButNotPastIt) {
    auto stream = this->streams.Make(Pattern());
    ASSERT_TRUE(stream);
    std::array<std::uint8_t, 1> one{};
    for (std::uint64_t place : {299u, 5u, 0u, 256u}) {
        ASSERT_TRUE(stream->Seek(place)) << place;
        ASSERT_EQ(stream->Read(one), 1u) << place;
        EXPECT_EQ(one[0], static_cast<std::uint8_t>(place)) << place;
    }
    EXPECT_TRUE(stream->Seek(300)) << "the end itself is a place";
    EXPECT_EQ(stream->Read(one), 0u);
    ASSERT_TRUE(stream->Seek(7));
    for (std::uint64_t past : {301ull, 1ull << 40, ~0ull}) {
        EXPECT_FALSE(stream->Seek(past)) << past;
        EXPECT_EQ(stream->Tell(), 7u) << "a refused seek leaves the place";
    }
    ASSERT_EQ(stream->Read(one), 1u);
    EXPECT_EQ(one[0], 7);
}

TYPED_TEST(AssetStreamContract, AnEmptyReadOrAnEmptyResourceReadsNothing) {
    auto stream = this->streams.Make(Pattern());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Read({}), 0u);
    EXPECT_EQ(stream->Tell(), 0u);

    auto empty = this->streams.Make({});
    ASSERT_TRUE(empty);
    std::array<std::uint8_t, 8> piece{};
    EXPECT_EQ(empty->Size(), 0u);
    EXPECT_EQ(empty->Read(piece), 0u);
    EXPECT_TRUE(empty->Seek(0));
    EXPECT_FALSE(empty->Seek(1));
    EXPECT_EQ(platform::ReadAll(*empty), std::vector<std::uint8_t>{});
}

TYPED_TEST(AssetStreamContract, ReadAllGivesEveryByteFromTheStartWhereverTheStreamWas) {
    const auto bytes = Pattern(100000);
    auto stream = this->streams.Make(bytes);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->Seek(12345));
    EXPECT_EQ(platform::ReadAll(*stream), bytes);
    EXPECT_EQ(platform::ReadAll(*stream, 99999), std::nullopt) << "over the limit";
    EXPECT_EQ(platform::ReadAll(*stream, 100000), bytes) << "at the limit";
}

// A stream whose reads misbehave in a given way, for what its readers make of it.
class FaultyStream : public AssetStream {
  public:
    enum class Fault { StopsEarly, GivesOneAtATime, ClaimsMoreThanAsked };
    FaultyStream(Fault fault, std::uint64_t size) : fault_(fault), size_(size) {}

    std::uint64_t Size() const override { return size_; }
    std::uint64_t Tell() const override { return place_; }
    bool Seek(std::uint64_t offset) override {
        if (offset > size_) return false;
        place_ = offset;
        return true;
    }
    std::size_t Read(std::span<std::uint8_t> into) override {
        const std::size_t left = static_cast<std::size_t>(size_ - place_);
        std::size_t n = std::min(into.size(), left);
        // Half the bytes, then nothing more, as a file cut short would.
        if (fault_ == Fault::StopsEarly)
            n = std::min<std::size_t>(n, place_ < size_ / 2 ? size_ / 2 - place_ : 0);
        if (fault_ == Fault::GivesOneAtATime) n = std::min<std::size_t>(n, 1);
        std::fill_n(into.begin(), n, std::uint8_t{0xAB});
        place_ += n;
        if (fault_ == Fault::ClaimsMoreThanAsked && n > 0) return into.size() + 1;
        return n;
    }

  private:
    Fault fault_;
    std::uint64_t size_;
    std::uint64_t place_ = 0;
};

TEST(ReadAll, TakesShortReadsAndRefusesStreamsThatStopOrOverrun) {
    struct Case {
        FaultyStream::Fault fault;
        bool whole;
    };
    for (const Case& c : {Case{FaultyStream::Fault::GivesOneAtATime, true},
                          Case{FaultyStream::Fault::StopsEarly, false},
                          Case{FaultyStream::Fault::ClaimsMoreThanAsked, false}}) {
        FaultyStream stream(c.fault, 40);
        const auto bytes = platform::ReadAll(stream);
        EXPECT_EQ(bytes.has_value(), c.whole) << static_cast<int>(c.fault);
        if (bytes) {
            EXPECT_EQ(*bytes, std::vector<std::uint8_t>(40, 0xAB));
        }
    }
}

TEST(ReadAll, RefusesAResourceLargerThanTheWholeLimitWithoutReadingIt) {
    FaultyStream huge(FaultyStream::Fault::GivesOneAtATime, platform::kMaxWholeAsset + 1);
    EXPECT_EQ(platform::ReadAll(huge), std::nullopt);
    EXPECT_EQ(huge.Tell(), 0u);
}

TEST(FileAssetStream, AFileCutShortAfterItWasOpenedIsNotReadWhole) {
    testsupport::TempFolder folder;
    const auto path = folder / "shrinks.bin";
    const auto bytes = Pattern(1000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 1000);
    auto stream = backends::FileAssetStream::Open(path);
    ASSERT_TRUE(stream);
    std::filesystem::resize_file(path, 400);
    EXPECT_EQ(stream->Size(), 1000u) << "measured when opened";
    EXPECT_EQ(platform::ReadAll(*stream), std::nullopt);
    ASSERT_TRUE(stream->Seek(390));
    std::array<std::uint8_t, 64> piece{};
    EXPECT_EQ(stream->Read(piece), 10u) << "what is still there reads";
    EXPECT_EQ(piece[0], static_cast<std::uint8_t>(390));
}

TEST(FileAssetStream, OpensNothingForAMissingFileOrAFolder) {
    testsupport::TempFolder folder;
    EXPECT_FALSE(backends::FileAssetStream::Open(folder / "absent.bin"));
    std::filesystem::create_directories(folder / "a folder");
    EXPECT_FALSE(backends::FileAssetStream::Open(folder / "a folder"));
}

}  // namespace
