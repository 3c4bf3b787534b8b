/*
 * Checks the toy's memory of accepted phones and its squeak level, kept as key=value lines in a
 * file. A ToyStore given a folder loads the file when constructed and writes it on a change, so
 * most tests open a second store on the same folder to see what reached the disk. Format and Parse
 * are also tested on plain strings, where Parse either takes the whole text or gives nothing.
 */
#include "sim/ToyStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/sim/ToyFolder.h"
#include "tests/sim/ToyHarness.h"

namespace {

using sim::ToyStore;
using simtest::LogLines;
using simtest::ToyFolder;

// The file holds a phone's six bytes as twelve hex digits, 0123456789AB for this one.
const sim::cmd::PhoneId kPhone{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
const sim::cmd::PhoneId kOtherPhone{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54};

TEST(ToyStore, WhatItRemembersIsThereForTheNextStoreOnTheSameFolder) {
    ToyFolder folder;
    {
        // The inner scope destroys this store before the next one opens, so nothing can be shared
        // in memory.
        ToyStore store(folder.path());
        store.Accept(kPhone);
        store.Accept(kOtherPhone);
        store.SetSqueakLevel(4);
    }
    ToyStore again(folder.path());
    EXPECT_TRUE(again.IsAccepted(kPhone));
    EXPECT_TRUE(again.IsAccepted(kOtherPhone));
    EXPECT_EQ(again.squeakLevel(), 4);
}

TEST(ToyStore, AFreshFolderGivesAFreshToy) {
    ToyFolder folder;
    // The folder does not exist yet. Opening the store still works, and the first change creates
    // both folder and file.
    ToyStore store(folder / "not-yet");
    EXPECT_TRUE(store.phones().empty());
    EXPECT_EQ(store.squeakLevel(), ToyStore::kFreshSqueakLevel);
    store.Accept(kPhone);
    EXPECT_TRUE(std::filesystem::exists(folder / "not-yet" / ToyStore::kFileName));
}

TEST(ToyStore, SavingLeavesNoTemporaryFileBehind) {
    ToyFolder folder;
    ToyStore store(folder.path());
    store.Accept(kPhone);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
        // Any other name in the folder would be a leftover of saving.
        EXPECT_EQ(entry.path().filename(), ToyStore::kFileName);
    }
    EXPECT_EQ(files, 1u);
}

TEST(ToyStore, ACorruptFileStartsAFreshToyWithALogLine) {
    ToyFolder folder;
    // The first two lines are valid and only the third is not. One bad line discards the lot, so
    // neither squeak level 3 nor the good phone is kept.
    folder.Write(ToyStore::kFileName, "squeak=3\nphone=0123456789AB\nphone=xyz\n");
    // Must come before the store, whose constructor writes the log line.
    LogLines log;
    ToyStore store(folder.path());
    EXPECT_TRUE(store.phones().empty());
    EXPECT_EQ(store.squeakLevel(), ToyStore::kFreshSqueakLevel);
    EXPECT_TRUE(log.Contains("is unreadable; starting as a fresh toy"));
    // The next change replaces the broken file with a good one.
    store.Accept(kOtherPhone);
    // A new store is opened so that the answer comes from the file and not from memory.
    EXPECT_TRUE(ToyStore(folder.path()).IsAccepted(kOtherPhone));
}

TEST(ToyStore, TheOldestPhoneIsForgottenBeyondTheLimit) {
    ToyStore store;
    // The <= accepts one phone more than the limit, so phone 0, the oldest, drops out and phone 1
    // stays.
    for (std::size_t i = 0; i <= ToyStore::kMaxPhones; ++i)
        store.Accept({0, 0, 0, 0, 0, static_cast<std::uint8_t>(i)});
    EXPECT_EQ(store.phones().size(), ToyStore::kMaxPhones);
    EXPECT_FALSE(store.IsAccepted({0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(store.IsAccepted({0, 0, 0, 0, 0, 1}));
}

TEST(ToyStoreFormat, FormatAndParseRoundTrip) {
    const ToyStore::Contents contents{{kPhone, kOtherPhone}, 5};
    const std::string text = ToyStore::Format(contents);
    EXPECT_NE(text.find("phone=0123456789AB"), std::string::npos);
    const auto parsed = ToyStore::Parse(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->phones, contents.phones);
    EXPECT_EQ(parsed->squeakLevel, 5);
}

TEST(ToyStoreFormat, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    // Lower-case hex digits are read too: fedcba987654 is kOtherPhone.
    const auto parsed = ToyStore::Parse("# note\r\n\r\nsqueak=1\r\nphone=fedcba987654\r\n");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->squeakLevel, 1);
    EXPECT_EQ(parsed->phones, (std::vector<sim::cmd::PhoneId>{kOtherPhone}));
}

class ToyStoreRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(ToyStoreRejects, TextThatIsNoStore) {
    EXPECT_FALSE(ToyStore::Parse(GetParam()).has_value()) << GetParam();
}

// The cases sit close to what is allowed: 256 is one more than a byte holds, the phones have 11
// and 14 digits instead of 12, and G is just past the hex letters.
INSTANTIATE_TEST_SUITE_P(Texts, ToyStoreRejects,
                         ::testing::Values("squeak=256\n", "squeak=\n", "squeak=-1\n",
                                           "squeak=1x\n", "phone=0123456789A\n",
                                           "phone=0123456789ABCD\n", "phone=0123456789AG\n",
                                           "colour=blue\n", "\x01\x02\x03"));

TEST(ToyStoreFormat, AnOversizedFileIsNotRead) {
    ToyFolder folder;
    std::string huge = "squeak=3\n";
    // A line starting with # is a comment, so the content itself is valid and only the size of
    // over 70 KiB can keep squeak level 3 from being loaded.
    huge += std::string(70 * 1024, '#');
    folder.Write(ToyStore::kFileName, huge);
    EXPECT_EQ(ToyStore(folder.path()).squeakLevel(), ToyStore::kFreshSqueakLevel);
}

}  // namespace
