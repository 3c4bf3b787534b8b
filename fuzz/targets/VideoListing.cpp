#include <string>
#include <string_view>

#include "catalogue/VideoRequests.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

namespace {

using kelvan::VideoRequests::Listing;

constexpr std::size_t kMaxVideos = 200;
constexpr std::size_t kMaxText = 1024;

void CheckListing(const Listing& listing) {
    KELVAN_FUZZ_CHECK(listing.videos.size() <= kMaxVideos);
    KELVAN_FUZZ_CHECK((listing.outcome == Listing::Outcome::Videos) != listing.videos.empty());
    for (std::size_t i = 0; i < listing.videos.size(); ++i) {
        const VideoData& video = listing.videos[i];
        KELVAN_FUZZ_CHECK(video.Index == static_cast<int>(i));
        KELVAN_FUZZ_CHECK(video.Id.size() <= kMaxText);
        KELVAN_FUZZ_CHECK(video.Title.size() <= kMaxText);
        KELVAN_FUZZ_CHECK(video.Thumbnail.size() <= kMaxText);
        KELVAN_FUZZ_CHECK(video.Text2D == 0);
    }
}

// Every form of the key is gone from the logged address; a key made of '*' would only look
// like the mask, so those are left out.
void CheckRedacted(std::string_view key, std::string_view listingText) {
    if (key.empty() || key.find('*') != std::string_view::npos) return;
    const std::string address = kelvan::VideoRequests::Search(
        "https://videos.example", listingText.substr(0, 64), 25, key, key, "17");
    const std::string shown = kelvan::VideoRequests::Redacted(address, key);
    KELVAN_FUZZ_CHECK(shown.find(key) == std::string::npos);
    KELVAN_FUZZ_CHECK(shown.find(kelvan::VideoRequests::Escape(key)) == std::string::npos);
}

}  // namespace

// A video service answer: its first line is taken as the thumbnail quality (and as an API
// key for the log's redaction), the rest as the listing. Whatever it holds, the listing keeps
// to its bounds, numbers its videos in order and says "Videos" exactly when it has some.
void VideoListing(Bytes data) {
    const std::string_view text = AsText(data);
    const std::size_t newline = text.find('\n');
    const std::string_view firstLine = text.substr(0, newline);
    const std::string_view body =
        newline == std::string_view::npos ? text : text.substr(newline + 1);
    CheckListing(kelvan::VideoRequests::ReadListing(body, "medium"));
    CheckListing(kelvan::VideoRequests::ReadListing(body, firstLine.substr(0, 32)));
    CheckRedacted(firstLine.substr(0, 64), body);
}

}  // namespace kelvan::fuzz
