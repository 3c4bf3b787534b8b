/*
 * Drives the video manager against a scripted web server, address resolver and stream player, so
 * that a test decides when an answer comes and what it holds. Listing tests register an answer for
 * a path, start a request, wait with Until for the loaded count to move, and then read the list or
 * the error. Playback tests wait for the resolver to be asked, answer it, and follow the counts of
 * the point of no return and of the return. Answers held back create the overlaps, the timeout and
 * the cancellation. The last test orders plain records and needs no app.
 */
#include <gtest/gtest.h>

#include "catalogue/VideoRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/VideoStreams.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using cataloguetest::Catalogue;
using cataloguetest::kKey;
using kelvan::VideoData;

// In a search answer the id of an item is an object with the video's id inside it. vidB comes
// second, so its record is expected to carry Index 1.
constexpr char kSearchAnswer[] = R"({"items": [
  {"id": {"kind": "youtube#video", "videoId": "vidA"},
   "snippet": {"title": "Kelvan meets the ball",
               "thumbnails": {"default": {"url": "THUMB/a.png"}}}},
  {"id": {"kind": "youtube#video", "videoId": "vidB"},
   "snippet": {"title": "Guard mode", "thumbnails": {"default": {"url": "THUMB/b.png"}}}}]})";

// Here the item's own id is a plain string, while the video's id is nested in snippet.resourceId.
// The second item has neither a kind nor thumbnails and is still expected in the list, so neither
// may be required.
constexpr char kPlaylistAnswer[] = R"({"items": [
  {"id": "UExpdGVtMQ", "snippet": {"title": "Oil the wheel",
     "resourceId": {"kind": "youtube#video", "videoId": "vidP1"},
     "thumbnails": {"default": {"url": "x"}}}},
  {"id": "UExpdGVtMg", "snippet": {"title": "Dance", "resourceId": {"videoId": "vidP2"}}}]})";

// Order and duplicates are kept, so comparing the result with a literal vector also catches
// swapped, repeated or extra videos.
std::vector<std::string> Ids(const std::vector<VideoData>& videos) {
    std::vector<std::string> ids;
    for (const VideoData& video : videos)
        ids.push_back(video.Id);
    return ids;
}

TEST(YoutubeListing, ASearchListsItsVideosWithIdsTitlesAndThumbnails) {
    Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/search", kSearchAnswer);
    catalogue.manager->SearchVideos("kelvan");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    const auto& videos = catalogue.manager->GetVideoData();
    EXPECT_EQ(Ids(videos), (std::vector<std::string>{"vidA", "vidB"}));
    EXPECT_EQ(videos[0].Title, "Kelvan meets the ball");
    EXPECT_EQ(videos[1].Thumbnail, "THUMB/b.png");
    EXPECT_EQ(videos[1].Index, 1);
    EXPECT_FALSE(catalogue.manager->Error());
    EXPECT_TRUE(catalogue.manager->HasLoaded());
}

TEST(YoutubeListing, APlaylistTakesItsIdsFromTheResourceIdOfEachItem) {
    Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/playlistItems", kPlaylistAnswer);
    catalogue.manager->GetPlaylistVideos();
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    EXPECT_EQ(Ids(catalogue.manager->GetVideoData()), (std::vector<std::string>{"vidP1", "vidP2"}));
    const std::string target = catalogue.server.Targets().at(0);
    // The target is compared as raw text, so the order of the parameters counts, and so does the
    // comma in part, which goes out unescaped while the key is escaped.
    EXPECT_EQ(target, "/youtube/v3/playlistItems?part=snippet,id&playlistId=PL-kelvan&key=" +
                          kelvan::VideoRequests::Escape(kKey) + "&maxResults=25&order=date");
}

TEST(YoutubeListing, EmptyUnreadableAndVideolessAnswersEndWithAnErrorAndTheCallback) {
    struct Case {
        const char* body;
        int status;
        const char* error;
        const char* logged;
    };
    // An empty body and a 404 end alike, even though the 404 carries readable JSON. Readable JSON
    // without videos is a different error from text that does not parse. The row cut off inside
    // its snippet already holds a complete id, vidA, yet the whole answer must count as
    // unreadable.
    const Case cases[] = {
        {"", 200, "Video url returned empty response", "Warning: Error www text returned null"},
        {"{}", 404, "Video url returned empty response", "Warning: Error www text returned null"},
        {R"({"items": []})", 200, "Video url returned no videos", "No video returned"},
        {R"({"kind": "none"})", 200, "Video url returned no videos", "No video returned"},
        {R"({"items": [{"id": {"videoId": "vidA"}, "snip)", 200,
         "Video url returned an unreadable response",
         "Warning: the video listing is not readable JSON"},
        {"[[[[[[[[[[[[[[[[[[[[", 200, "Video url returned an unreadable response",
         "Warning: the video listing is not readable JSON"},
        {"\xff\xfe not json at all", 200, "Video url returned an unreadable response",
         "Warning: the video listing is not readable JSON"},
    };
    for (const Case& c : cases) {
        // Several rows share the same log text and every row expects a loaded count of one, so a
        // manager and log kept from the row before would spoil both counts.
        Catalogue catalogue;
        catalogue.server.Answer("/youtube/v3/search", c.body, c.status);
        catalogue.manager->SearchVideos("kelvan");
        // Failure raises the same callback as success, so a waiting caller is released either way
        // and must ask Error to tell them apart.
        ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; })) << c.body;
        EXPECT_TRUE(catalogue.manager->Error()) << c.body;
        EXPECT_EQ(catalogue.manager->ErrorStr(), c.error) << c.body;
        EXPECT_FALSE(catalogue.manager->HasLoaded()) << c.body;
        EXPECT_EQ(catalogue.log.Count(c.logged), 1u) << c.body;
    }
}

TEST(YoutubeListing, ASecondListingWhileOneRunsIsRefusedAndChangesNothing) {
    Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/search", kSearchAnswer);
    // Holding the answer keeps the first search in flight, so the three calls after it meet a
    // manager that is still busy.
    catalogue.server.Hold("/youtube/v3/search");
    catalogue.manager->SearchVideos("kelvan");
    catalogue.manager->GetPlaylistVideos();
    catalogue.manager->SearchVideos("again");
    catalogue.manager->GetChannelPlaylistIDs();
    // The count for search must be one although SearchVideos was called twice: the first call was
    // accepted and only the second was refused.
    for (const char* action : {"playlistvideos", "search", "channelplaylists"})
        EXPECT_EQ(
            catalogue.log.Count(
                std::string("Warning: State is not in waiting, cannot do multiple actions - ") +
                action),
            1u)
            << action;
    catalogue.server.Release("/youtube/v3/search");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    EXPECT_EQ(Ids(catalogue.manager->GetVideoData()), (std::vector<std::string>{"vidA", "vidB"}));
    EXPECT_EQ(catalogue.server.Targets().size(), 1u);
}

TEST(YoutubeListing, AListingPastItsTimeoutEndsAsANetworkTimeoutAndItsLateAnswerIsIgnored) {
    Catalogue catalogue;
    catalogue.manager->_LoadTimeout = 2.0f;
    catalogue.server.Answer("/youtube/v3/search", kSearchAnswer);
    catalogue.server.Hold("/youtube/v3/search");
    catalogue.manager->SearchVideos("kelvan");
    // The engine's clock is its own: three seconds pass in frames, not in waiting.
    catalogue.engine.StepSeconds(3.0);
    EXPECT_EQ(catalogue.loaded, 1);
    EXPECT_EQ(catalogue.manager->ErrorStr(), "Network timeout");
    // The timeout must also free the manager, or the playlist request below would be refused as a
    // second action.
    EXPECT_FALSE(catalogue.manager->IsLoading());
    catalogue.server.Release("/youtube/v3/search");
    // Another listing after the late answer had its chance to come.
    catalogue.server.Answer("/youtube/v3/playlistItems", kPlaylistAnswer);
    catalogue.manager->GetPlaylistVideos();
    // The timeout accounts for the first callback and the playlist for the second. Had the late
    // search answer been accepted, vidA and vidB could turn up in the list compared next.
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 2; }));
    EXPECT_EQ(Ids(catalogue.manager->GetVideoData()), (std::vector<std::string>{"vidP1", "vidP2"}))
        << "the search's answer never joins the list";
}

TEST(YoutubeRequests, SearchTextsAreEscapedSoTheyCannotChangeTheRequest) {
    Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/search", kSearchAnswer);
    // The text mixes characters that have a meaning in a query, spaces, a two-byte UTF-8 letter
    // and a whole key parameter. The space after \xa9 also ends the hex escape, which would
    // otherwise take in any hex digits that followed.
    const std::string text = "ball & dock #1 caf\xc3\xa9 &key=stolen";
    catalogue.manager->SearchVideos(text, "chan nel", "a&b");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    const std::string target = catalogue.server.Targets().at(0);
    // Escaping works byte by byte, so the letter C3 A9 becomes %C3%A9, and a space becomes %20,
    // not a plus. The channel and the category are optional and come last, after the key.
    EXPECT_EQ(target,
              "/youtube/v3/search?q=ball%20%26%20dock%20%231%20caf%C3%A9%20%26key%3Dstolen"
              "&part=snippet,id&maxResults=25&type=video&key=SECRET-key%2B%2F%3D42"
              "&channelId=chan%20nel&category=a%26b");
    httplib::Params params;
    // Parsing the query back checks the escaping from the server's side: an ampersand left bare
    // would cut q short and bring in a second key, and the count below would be two.
    httplib::detail::parse_query_text(target.substr(target.find('?') + 1), params);
    EXPECT_EQ(params.find("q")->second, text) << "the text arrives as it was typed";
    EXPECT_EQ(params.count("key"), 1u);
    EXPECT_EQ(params.find("key")->second, kKey);
}

TEST(YoutubeRequests, NoLogLineHoldsTheKey) {
    Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/search", kSearchAnswer);
    catalogue.manager->SearchVideos("kelvan");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    catalogue.manager->GetVideoInfo("vidA", "", "t", "d", 0);
    catalogue.engine.StepFrames(2);
    // The request line has to be in the log first, otherwise finding no key there would prove
    // nothing.
    ASSERT_FALSE(catalogue.log.Containing("/youtube/v3/search?q=kelvan").empty());
    EXPECT_FALSE(catalogue.log.Containing("&key=***").empty());
    // The key is sought raw, escaped and as a fragment, since a mask that hid only part of it
    // could pass the first two checks.
    for (const std::string& form :
         {std::string(kKey), kelvan::VideoRequests::Escape(kKey), std::string("SECRET")})
        EXPECT_TRUE(catalogue.log.Containing(form).empty()) << form;
}

TEST(YoutubeThumbnails, AThumbnailIsDownloadedOnceAndShownFromThen) {
    Catalogue catalogue;
    platform::Picture picture;
    picture.width = 4;
    picture.height = 3;
    picture.rgba.assign(4 * 3 * 4, 200);
    const auto png = backends::LibpngCodec().Encode(picture);
    catalogue.server.Answer("/thumbs/a.png", std::string(png->begin(), png->end()), 200,
                            "image/png");
    catalogue.server.Answer("/thumbs/broken.png", "not a picture", 200, "image/png");
    VideoData data;
    data.Id = "vidA";
    // An index that does not match the record's place in the list shows that the callback gets the
    // record's own Index.
    data.Index = 7;
    data.Thumbnail = catalogue.server.Base() + "/thumbs/a.png";
    std::vector<int> called;
    catalogue.manager->GetThumb(data, [&](int index) { called.push_back(index); });
    ASSERT_TRUE(catalogue.Until([&] { return !called.empty(); }))
        << testing::PrintToString(catalogue.log.Texts());
    EXPECT_EQ(called, std::vector<int>{7});
    // No listing has run in this test, so the record at the end of the list is one that GetThumb
    // put there.
    const VideoData& stored = catalogue.manager->GetVideoData().back();
    ASSERT_NE(stored.Text2D, 0u);
    EXPECT_EQ(catalogue.textures->Find(stored.Text2D)->width, 4);

    // A record that already has its texture is answered inside the call: the second 7 is expected
    // before another frame is stepped, and the server still counts one request.
    catalogue.manager->GetThumb(stored, [&](int index) { called.push_back(index); });
    EXPECT_EQ(called, (std::vector<int>{7, 7})) << "at once, without a download";
    EXPECT_EQ(catalogue.server.Targets().size(), 1u);

    data.Thumbnail = catalogue.server.Base() + "/thumbs/broken.png";
    catalogue.manager->GetThumb(data, [&](int index) { called.push_back(index); });
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.server.Targets().size() == 2; }));
    // The broken picture arrives with status 200, so the failure lies in decoding, not in the
    // download. The request count does not show that decoding is over, hence this further wait
    // before the callbacks are counted.
    catalogue.Until([&] { return !catalogue.log.Containing("no picture").empty(); });
    EXPECT_EQ(called.size(), 2u);
}

TEST(YoutubePlaying, AResolvedAddressIsPlayedAfterThePointOfNoReturn) {
    Catalogue catalogue;
    catalogue.manager->StartVideo("vidA");
    ASSERT_TRUE(catalogue.resolver->WaitAsked(1));
    catalogue.engine.StepFrames(3);
    EXPECT_EQ(catalogue.pointOfNoReturn, 0) << "still resolving";
    catalogue.resolver->Answer("vidA", "https://stream.example/a.webm");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.returned == 1; }));
    EXPECT_EQ(catalogue.pointOfNoReturn, 1);
    EXPECT_EQ(catalogue.log.Count("Video Loaded"), 1u);
    // No stream player was put in place in this test, so playing ends in this log line, and the
    // return callback must still come.
    EXPECT_EQ(catalogue.log.Containing("cannot play video streams").size(), 1u);
}

// A stream of a few frames that the test lets end, or fail.
class ScriptedStream : public platform::VideoStream {
  public:
    std::optional<platform::Picture> TakeFrame() override {
        if (framesLeft <= 0) return std::nullopt;
        --framesLeft;
        platform::Picture frame;
        frame.width = 2;
        frame.height = 1;
        frame.rgba.assign(8, 9);
        return frame;
    }
    // Running out of pictures is not enough to end: without an error the stream just stays silent,
    // which leaves the movie open until the test closes it. With an error set at opening, the
    // three pictures still come first.
    bool Ended() const override { return framesLeft <= 0 && !error.empty(); }
    std::string Error() const override { return error; }
    void SetPaused(bool paused) override { this->paused = paused; }
    int framesLeft = 3;
    std::string error;
    bool paused = false;
};

class ScriptedStreams : public platform::VideoStreams {
  public:
    // Ownership goes to the caller; last only observes the stream and dangles once the caller
    // destroys it.
    std::unique_ptr<platform::VideoStream> Open(const std::string& address) override {
        opened.push_back(address);
        auto stream = std::make_unique<ScriptedStream>();
        last = stream.get();
        if (address.ends_with("broken")) stream->error = "the stream cannot be opened";
        return stream;
    }
    std::vector<std::string> opened;
    ScriptedStream* last = nullptr;
};

TEST(YoutubePlaying, TheMovieShowsFullScreenUntilClosedAndThenReturns) {
    Catalogue catalogue;
    auto& streams = catalogue.engine.platform().Emplace<platform::VideoStreams, ScriptedStreams>();
    catalogue.manager->StartVideo("vidA");
    ASSERT_TRUE(catalogue.resolver->WaitAsked(1));
    catalogue.resolver->Answer("vidA", "https://stream.example/a.webm");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.engine.Find("FullScreenMovieCanvas"); }));
    EXPECT_EQ(streams.opened, std::vector<std::string>{"https://stream.example/a.webm"});
    catalogue.engine.StepFrames(2);
    const auto* picture = catalogue.engine.Find("MoviePicture")->GetComponent<engine::Image>();
    ASSERT_TRUE(catalogue.textures->Find(picture->texture)) << "the frames show";
    EXPECT_EQ(catalogue.returned, 0);

    catalogue.engine.Find("MoviePauseButton")->GetComponent<engine::Button>()->onClick.Raise();
    // Read before the close button is pressed, because closing may destroy the stream that last
    // points to.
    EXPECT_TRUE(streams.last->paused);
    catalogue.engine.Find("MovieCloseButton")->GetComponent<engine::Button>()->onClick.Raise();
    catalogue.engine.StepFrames(1);
    EXPECT_EQ(catalogue.returned, 1);
    EXPECT_FALSE(catalogue.engine.Find("FullScreenMovieCanvas"));
    EXPECT_EQ(catalogue.textures->LiveCount(), 0u) << "the movie's picture is freed";
}

TEST(YoutubePlaying, AStreamThatFailsIsLoggedAndReturns) {
    Catalogue catalogue;
    catalogue.engine.platform().Emplace<platform::VideoStreams, ScriptedStreams>();
    catalogue.manager->StartVideo("vidA");
    ASSERT_TRUE(catalogue.resolver->WaitAsked(1));
    catalogue.resolver->Answer("vidA", "https://stream.example/broken");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.returned == 1; }));
    EXPECT_EQ(catalogue.log.Count("Warning: Video error - Expection: the stream cannot be opened"),
              1u);
    catalogue.engine.StepFrames(1);
    EXPECT_FALSE(catalogue.engine.Find("FullScreenMovieCanvas"));
}

TEST(YoutubePlaying, ACancelledResolverResultIsDropped) {
    Catalogue catalogue;
    catalogue.manager->StartVideo("vidA");
    ASSERT_TRUE(catalogue.resolver->WaitAsked(1));
    catalogue.manager->CancelVideo();
    // Cancelling returns at once, with no frame stepped and the resolver not yet answered.
    EXPECT_EQ(catalogue.returned, 1);
    catalogue.resolver->Answer("vidA", "https://stream.example/a.webm");
    // The worker has answered once a second one can be asked after it.
    catalogue.manager->StartVideo("vidB");
    ASSERT_TRUE(catalogue.resolver->WaitAsked(2));
    catalogue.engine.StepFrames(5);
    EXPECT_EQ(catalogue.pointOfNoReturn, 0) << "the cancelled address is never played";
    EXPECT_EQ(catalogue.log.Count("Video Loaded"), 0u);
    // An empty answer still ends in Video Loaded, now with a warning. The count was zero just
    // before, so this one belongs to vidB.
    catalogue.resolver->Answer("vidB", std::nullopt);
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.log.Count("Video Loaded") == 1; }));
    EXPECT_EQ(catalogue.log.Count("Warning: Error getting video string, returned null/empty"), 1u);
}

TEST(VideoDataOrder, ComparesByIndexWithAbsentRecordsFirst) {
    VideoData a;
    a.Index = 1;
    VideoData b;
    b.Index = 2;
    // Just the sign is checked, as for a sorting comparison. Indexes 1 and 2 give a result below
    // zero, and above zero when swapped; a null record sorts before a real one and two nulls are
    // equal.
    EXPECT_LT(VideoData::Compare(&a, &b), 0);
    EXPECT_GT(VideoData::Compare(&b, &a), 0);
    EXPECT_EQ(VideoData::Compare(&a, &a), 0);
    EXPECT_LT(VideoData::Compare(nullptr, &a), 0);
    EXPECT_EQ(VideoData::Compare(nullptr, nullptr), 0);
}

}  // namespace
