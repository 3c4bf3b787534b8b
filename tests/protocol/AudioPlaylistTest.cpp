#include "protocol/AudioPlaylist.h"

#include <gtest/gtest.h>

#include <set>

namespace kelvan {
namespace {

TEST(AudioPlaylistTest, ToyHolds146Playlists) {
    EXPECT_EQ(AUDIO_PLAYLIST_COUNT, 146u);
    EXPECT_EQ(Id(AudioPlaylist::e_PxTestMode5Sec1kHzTone), 145);
}

struct RunBoundary {
    AudioPlaylist playlist;
    int id;
    std::string_view name;
};

TEST(AudioPlaylistTest, RunsOfNumberedPlaylistsEndAndStartWhereTheToyHasGaps) {
    using P = AudioPlaylist;
    const RunBoundary cases[] = {
        {P::e_P001, 0, "e_P001"},
        {P::e_P069, 68, "e_P069"},
        {P::e_P073, 69, "e_P073"},
        {P::e_P102, 98, "e_P102"},
        {P::e_P104, 99, "e_P104"},
        {P::e_P114, 109, "e_P114"},
        {P::e_P116, 110, "e_P116"},
        {P::e_P127, 121, "e_P127"},
        {P::e_P148, 122, "e_P148"},
        {P::e_PxTestModePrompt, 123, "e_PxTestModePrompt"},
        {P::e_PxTestModeEntered, 124, "e_PxTestModeEntered"},
        {P::e_PxTestModeTest00, 125, "e_PxTestModeTest00"},
        {P::e_PxTestModeTest16, 141, "e_PxTestModeTest16"},
        {P::e_PxTestModeShortBeep, 142, "e_PxTestModeShortBeep"},
        {P::e_PxTestModeTwoShortBeeps, 143, "e_PxTestModeTwoShortBeeps"},
        {P::e_PxTestModeMediumBeep, 144, "e_PxTestModeMediumBeep"},
        {P::e_PxTestMode5Sec1kHzTone, 145, "e_PxTestMode5Sec1kHzTone"},
    };
    for (const RunBoundary& c : cases) {
        EXPECT_EQ(Id(c.playlist), c.id) << c.name;
        EXPECT_EQ(AudioPlaylistName(static_cast<std::uint8_t>(c.id)), c.name);
    }
}

TEST(AudioPlaylistTest, NumberInTheNameRisesByOneWithinARun) {
    EXPECT_EQ(AudioPlaylistName(46), "e_P047");
    EXPECT_EQ(AudioPlaylistName(80), "e_P084");
    EXPECT_EQ(AudioPlaylistName(96), "e_P100");
    EXPECT_EQ(AudioPlaylistName(111), "e_P117");
    EXPECT_EQ(AudioPlaylistName(133), "e_PxTestModeTest08");
}

TEST(AudioPlaylistTest, EveryIdHasADistinctNameAndLaterIdsNone) {
    std::set<std::string_view> names;
    for (int id = 0; id < 146; ++id) {
        const auto name = AudioPlaylistName(static_cast<std::uint8_t>(id));
        ASSERT_TRUE(name) << "id " << id;
        names.insert(*name);
    }
    EXPECT_EQ(names.size(), 146u);
    for (const int id : {146, 200, 255}) {
        EXPECT_EQ(AudioPlaylistName(static_cast<std::uint8_t>(id)), std::nullopt) << "id " << id;
    }
}

}  // namespace
}  // namespace kelvan
