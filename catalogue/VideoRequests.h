#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/VideoData.h"

namespace kelvan {

// The video service's request addresses and the reading of its listings.
namespace VideoRequests {

// Percent-escapes every byte but the unreserved ones of an address (letters, digits, "-._~").
std::string Escape(std::string_view value);
std::string Search(std::string_view base, std::string_view searchText, int maxResults,
                   std::string_view key, std::string_view channelId, std::string_view category);
std::string Playlist(std::string_view base, std::string_view playlistId, std::string_view key,
                     int maxResults);
std::string Details(std::string_view base, std::string_view key, std::string_view videoId);
// The address with the key (as sent) replaced by "***", for the log.
std::string Redacted(std::string address, std::string_view key);

// What a listing answer held.
struct Listing {
    enum class Outcome { Videos, Empty, NoVideos, Unreadable };
    Outcome outcome = Outcome::Empty;
    std::vector<VideoData> videos;
};
// Reads a listing; ids come from "id"/"videoId" (search) or "snippet"/"resourceId"/"videoId"
// (playlist). At most 200 videos; over-long texts are cut.
Listing ReadListing(std::string_view body, std::string_view thumbKey);

}  // namespace VideoRequests

}  // namespace kelvan
