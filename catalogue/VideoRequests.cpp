/*
 * Builds the request addresses as plain strings and turns a JSON answer into a list of videos,
 * without any network access or kept state. Values put into a query pass through Escape, while the
 * base is used as it stands. Reading never throws on malformed JSON: missing or mistyped members
 * become empty texts, and the outcome tells why a listing has no videos.
 */
#include "catalogue/VideoRequests.h"

#include <nlohmann/json.hpp>

namespace kelvan::VideoRequests {

namespace {

constexpr std::size_t kMaxVideos = 200;
constexpr std::size_t kMaxText = 1024;

std::string Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    // The limit counts bytes, not characters.
    std::string text = it->get<std::string>();
    if (text.size() > kMaxText) text.resize(kMaxText);
    return text;
}

const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
    // A shared null value, so that a reference can be returned for a missing member and lookups
    // can be chained: Member and Text both accept it and yield nothing.
    static const nlohmann::json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

}  // namespace

std::string Escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // Unsigned, so bytes above 127 give valid indexes into kHex. A space (0x20) becomes "%20", and
    // a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0xF];
        }
    }
    return escaped;
}

std::string Search(std::string_view base, std::string_view searchText, int maxResults,
                   std::string_view key, std::string_view channelId, std::string_view category) {
    // The path begins with a slash, so the base should end without one.
    std::string address = std::string(base) + "/youtube/v3/search?q=" + Escape(searchText) +
                          "&part=snippet,id&maxResults=" + std::to_string(maxResults) +
                          "&type=video" + "&key=" + Escape(key);
    if (!channelId.empty()) address += "&channelId=" + Escape(channelId);
    if (!category.empty()) address += "&category=" + Escape(category);
    return address;
}

std::string Playlist(std::string_view base, std::string_view playlistId, std::string_view key,
                     int maxResults) {
    return std::string(base) +
           "/youtube/v3/playlistItems?part=snippet,id&playlistId=" + Escape(playlistId) +
           "&key=" + Escape(key) + "&maxResults=" + std::to_string(maxResults) + "&order=date";
}

std::string Details(std::string_view base, std::string_view key, std::string_view videoId) {
    return std::string(base) + "/youtube/v3/videos?key=" + Escape(key) +
           "&part=contentDetails,statistics&id=" + Escape(videoId);
}

std::string Redacted(std::string address, std::string_view key) {
    // An empty text is found at every position, so an empty key would fill the address with stars.
    if (key.empty()) return address;
    // Covers the key both escaped and raw; the two differ when it holds reserved characters, as "a
    // b" is sent as "a%20b".
    for (const std::string& form : {Escape(key), std::string(key)}) {
        // Searching resumes after the three stars just written, so the replacement is never
        // matched again.
        for (std::size_t at = address.find(form); at != std::string::npos;
             at = address.find(form, at + 3))
            address.replace(at, form.size(), "***");
    }
    return address;
}

Listing ReadListing(std::string_view body, std::string_view thumbKey) {
    Listing listing;
    if (body.empty()) return listing;
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        listing.outcome = Listing::Outcome::Unreadable;
        return listing;
    }
    const nlohmann::json& items = Member(answer, "items");
    if (!items.is_array() || items.empty()) {
        listing.outcome = Listing::Outcome::NoVideos;
        return listing;
    }
    const std::string thumb(thumbKey);
    for (const nlohmann::json& item : items) {
        if (listing.videos.size() >= kMaxVideos) break;
        const nlohmann::json& snippet = Member(item, "snippet");
        VideoData video;
        // A search item's "id" is an object holding "videoId". Where it is a plain string, as in a
        // playlist item, Text returns nothing and the snippet's "resourceId" is used.
        video.Id = Text(Member(item, "id"), "videoId");
        if (video.Id.empty()) video.Id = Text(Member(snippet, "resourceId"), "videoId");
        video.Title = Text(snippet, "title");
        video.Thumbnail = Text(Member(Member(snippet, "thumbnails"), thumb.c_str()), "url");
        // The position in this listing, counted from 0 without gaps, since no item is skipped.
        video.Index = static_cast<int>(listing.videos.size());
        listing.videos.push_back(std::move(video));
    }
    listing.outcome = Listing::Outcome::Videos;
    return listing;
}

}  // namespace kelvan::VideoRequests
