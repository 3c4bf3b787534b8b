/*
 * Runs three jobs for the catalogue: fetching a listing, fetching thumbnails and turning a video
 * id into a stream that plays. Listings and thumbnails go through the HTTP client, whose answers
 * fill _videoData; a listing ends in EndLoading, which tells the listener. An id is resolved on a
 * worker thread that leaves its address in _loadedVideo, where LateUpdate picks it up on the main
 * thread and starts the movie. _lock guards only that handover, _loadedVideo and _loadingThread.
 * Stale results are recognised by number: listingNumber_ for listings, the worker number for
 * videos.
 */
#include "catalogue/YoutubeManager.h"

#include <algorithm>

#include "catalogue/FullScreenMovie.h"
#include "catalogue/VideoRequests.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/ImageDecoder.h"
#include "platform/PictureTextures.h"
#include "platform/PngCodec.h"
#include "platform/VideoStreams.h"
#include "platform/VideoUrlResolver.h"

namespace kelvan {

namespace {

constexpr std::size_t kMaxListingBytes = 2u << 20;
constexpr std::size_t kMaxThumbBytes = 2u << 20;
// 2,073,600 pixels, one full HD picture, as the bound given to the decoders.
constexpr std::size_t kMaxThumbPixels = 1920 * 1080;
constexpr std::chrono::milliseconds kThumbTimeout{15000};

// Never zero: libcurl takes a zero limit as none.
std::chrono::milliseconds Milliseconds(float seconds) {
    // A timeout of 10 seconds gives 10000 ms; zero or a negative value gives 100 ms, and anything
    // above 600 seconds gives 600000 ms.
    return std::chrono::milliseconds(
        static_cast<long long>(std::clamp(seconds, 0.1f, 600.0f) * 1000));
}

}  // namespace

YoutubeManager::~YoutubeManager() {
    // Destroying a std::thread that is still joinable ends the program, and a running worker uses
    // this object's lock and members. Joining here covers the case where OnDestroy has not run.
    JoinWorkers();
}

void YoutubeManager::Awake() {
    auto& settings = engine().settings();
    _apiBase = settings.GetString(API_BASE_SETTING);
    _appID = settings.GetString(API_KEY_SETTING);
    _playlistID = settings.GetString(PLAYLIST_SETTING);
    _videoData.clear();
}

void YoutubeManager::OnDestroy() {
    if (auto* http = engine().platform().Get<platform::HttpClient>()) {
        if (_loadingRequest) http->Cancel(_loadingRequest);
        for (auto id : thumbRequests_)
            http->Cancel(id);
    }
    {
        // With no current worker, one that finishes from now on discards its address. The lock has
        // to be released before the join, because the worker needs it to finish and both sides
        // would otherwise wait for ever.
        std::lock_guard lock(_lock);
        _loadingThread = 0;
    }
    JoinWorkers();
}

void YoutubeManager::JoinWorkers() {
    // Blocks until each resolver call has returned; nothing here interrupts one. The caller must
    // not hold _lock.
    for (Worker& worker : workers_)
        if (worker.thread.joinable()) worker.thread.join();
    workers_.clear();
}

void YoutubeManager::SetCallbacks(Callback completeLoading, Callback returnFromVideo,
                                  Callback pointOfNoReturn) {
    _contentLoadedCallback = std::move(completeLoading);
    _returnedFromVideoCallback = std::move(returnFromVideo);
    _pointOfNoReturn = std::move(pointOfNoReturn);
}

void YoutubeManager::RemoveCallbacks() {
    // The callbacks hold pointers to their listener, so a listener that goes away first has to
    // call this.
    _contentLoadedCallback = nullptr;
    _returnedFromVideoCallback = nullptr;
    _pointOfNoReturn = nullptr;
}

// ------------------------------------------------------------------------------ Listings

bool YoutubeManager::RefuseWhileLoading(std::string_view action) const {
    // Only listings exclude each other; thumbnails and videos may run meanwhile.
    if (!_loading) return false;
    engine::Debug::LogWarning("Warning: State is not in waiting, cannot do multiple actions - " +
                              std::string(action));
    return true;
}

void YoutubeManager::SearchVideos(const std::string& searchKey, const std::string& channelId,
                                  const std::string& category) {
    if (RefuseWhileLoading("search")) return;
    StartListing(
        VideoRequests::Search(_apiBase, searchKey, _maxResults, _appID, channelId, category));
}

void YoutubeManager::GetPlaylistVideos() {
    if (RefuseWhileLoading("playlistvideos")) return;
    StartListing(VideoRequests::Playlist(_apiBase, _playlistID, _appID, _maxResults));
}

void YoutubeManager::GetChannelPlaylistIDs() {
    (void)RefuseWhileLoading("channelplaylists");
}

void YoutubeManager::StartListing(const std::string& address) {
    // The old listing is dropped before the request, so a failed one leaves no videos behind and
    // HasLoaded reports false.
    _videoData.clear();
    _loading = true;
    _error = false;
    _errorStr.clear();
    // The start from which Update measures the timeout.
    _time = engine().time().realtimeSinceStartup;
    engine::Debug::Log(VideoRequests::Redacted(address, _appID));
    auto* http = engine().platform().Get<platform::HttpClient>();
    if (!http || _apiBase.empty()) {
        // Without a service there is no answer to wait for: it is an empty one.
        OnListingAnswer(++listingNumber_, {});
        return;
    }
    // The answer carries the number of its listing: if listing 3 times out and listing 4 is
    // started, a late answer numbered 3 no longer matches and leaves listing 4 alone.
    const unsigned long long listing = ++listingNumber_;
    _loadingRequest = http->Get(address, kMaxListingBytes, Milliseconds(_LoadTimeout),
                                [this, weak = weak(), listing](platform::HttpResponse answer) {
                                    if (weak) OnListingAnswer(listing, std::move(answer));
                                });
}

void YoutubeManager::OnListingAnswer(unsigned long long number, platform::HttpResponse answer) {
    // A late answer to a listing that ended by its timeout or was stopped is dropped.
    if (!_loading || number != listingNumber_) return;
    // The request is over, so neither StopLoading nor OnDestroy should cancel it.
    _loadingRequest = 0;
    if (!answer.error.empty())
        engine::Debug::LogWarning("The video listing failed: " + answer.error);
    else if (!answer.Ok())
        engine::Debug::LogWarning("The video listing was answered with HTTP " +
                                  std::to_string(answer.status));
    // A transport error or an HTTP failure is read as an empty body and so ends as the Empty
    // outcome, with the details only in the log.
    const std::string body = answer.Ok() ? std::move(answer.body) : std::string();
    const VideoRequests::Listing listing =
        VideoRequests::ReadListing(body, _thumbQuality.QualityStr());
    switch (listing.outcome) {
        case VideoRequests::Listing::Outcome::Empty:
            engine::Debug::LogWarning("Warning: Error www text returned null");
            _error = true;
            _errorStr = "Video url returned empty response";
            break;
        case VideoRequests::Listing::Outcome::Unreadable:
            engine::Debug::LogWarning("Warning: the video listing is not readable JSON");
            _error = true;
            _errorStr = "Video url returned an unreadable response";
            break;
        case VideoRequests::Listing::Outcome::NoVideos:
            engine::Debug::LogWarning("No video returned");
            _error = true;
            _errorStr = "Video url returned no videos";
            break;
        case VideoRequests::Listing::Outcome::Videos:
            engine::Debug::Log("The video listing holds " + std::to_string(listing.videos.size()) +
                               " videos");
            _completed = 0;
            for (const VideoData& video : listing.videos) {
                ++_completed;
                _videoData.push_back(video);
            }
            break;
    }
    // Comes last, because the listener reads the error and the videos from inside the callback.
    EndLoading();
}

void YoutubeManager::EndLoading() {
    // Cleared before the callback, so that the listener can start the next listing from within it
    // without being refused.
    _loading = false;
    if (_contentLoadedCallback) _contentLoadedCallback();
}

void YoutubeManager::StopLoading() {
    // Stopping also runs the loaded callback. For a listing still under way it finds no error and
    // no videos, which the catalogue screen shows as a failure.
    if (_loadingRequest)
        if (auto* http = engine().platform().Get<platform::HttpClient>())
            http->Cancel(_loadingRequest);
    _loadingRequest = 0;
    EndLoading();
}

void YoutubeManager::Update(float) {
    // The same _LoadTimeout is given to the HTTP request. This check ends the listing even if no
    // answer is delivered, and does so once, since EndLoading clears _loading.
    if (!_loading || engine().time().realtimeSinceStartup - _time <= _LoadTimeout) return;
    _error = true;
    _errorStr = "Network timeout";
    // The answer that may still come belongs to no listing any more.
    if (_loadingRequest)
        if (auto* http = engine().platform().Get<platform::HttpClient>())
            http->Cancel(_loadingRequest);
    _loadingRequest = 0;
    EndLoading();
}

// ------------------------------------------------------------------------------ Thumbnails

void YoutubeManager::GetThumb(const VideoData& data, std::function<void(int)> callback) {
    // A record that already has its texture is reported at once, inside this call.
    if (data.Text2D != 0) {
        if (callback) callback(data.Index);
        return;
    }
    DownloadThumb(data, std::move(callback));
}

void YoutubeManager::DownloadThumb(VideoData data, std::function<void(int)> callback) {
    auto* http = engine().platform().Get<platform::HttpClient>();
    // Without a client or an address the callback never runs; it reports finished downloads only,
    // so callers get no sign of a failure.
    if (!http || data.Thumbnail.empty()) return;
    // Copied first, because data is moved into the handler within the same call and the order in
    // which arguments are evaluated is not fixed.
    const std::string address = data.Thumbnail;
    const auto id =
        http->Get(address, kMaxThumbBytes, kThumbTimeout,
                  [this, weak = weak(), data = std::move(data),
                   callback = std::move(callback)](platform::HttpResponse answer) mutable {
                      // The answer may come after this component is gone; nothing of it may be
                      // touched before this check.
                      if (!weak) return;
                      if (!answer.Ok()) {
                          engine::Debug::LogWarning("A thumbnail could not be downloaded: " +
                                                    (answer.error.empty()
                                                         ? "HTTP " + std::to_string(answer.status)
                                                         : answer.error));
                          return;
                      }
                      auto& services = engine().platform();
                      auto* textures = services.Get<platform::PictureTextures>();
                      const std::vector<std::uint8_t> bytes(answer.body.begin(), answer.body.end());
                      // The service's thumbnails are JPEG; a platform without a decoder for them
                      // still reads PNG.
                      std::optional<platform::Picture> picture;
                      // The PNG codec is tried only where there is no general decoder, not when
                      // that decoder fails.
                      if (auto* decoder = services.Get<platform::ImageDecoder>())
                          picture = decoder->Decode(bytes, kMaxThumbPixels);
                      else if (auto* codec = services.Get<platform::PngCodec>())
                          picture = codec->Decode(bytes, kMaxThumbPixels);
                      if (!picture) {
                          engine::Debug::LogWarning("A thumbnail is no picture the app can show.");
                          return;
                      }
                      // Without a texture service Text2D stays 0, yet the record is still added
                      // and the callback runs. Listeners therefore have to test Text2D.
                      if (textures) data.Text2D = textures->Create(*picture);
                      // Appended beside the listing's own record, not put in its place: 3 videos
                      // with 3 finished thumbnails make 6 records. Look records up by Index, never
                      // by position or by the size of the list. The append can also move the
                      // storage, so references into the list do not survive it.
                      _videoData.push_back(data);
                      ++_completed;
                      if (callback) callback(data.Index);
                  });
    thumbRequests_.push_back(id);
}

void YoutubeManager::GetVideoInfo(const std::string& videoId, const std::string& videoThumb,
                                  const std::string& videoTitle, const std::string&, int index) {
    auto* http = engine().platform().Get<platform::HttpClient>();
    if (!http) return;
    const std::string address = VideoRequests::Details(_apiBase, _appID, videoId);
    engine::Debug::Log(VideoRequests::Redacted(address, _appID));
    VideoData data;
    data.Title = videoTitle;
    data.Thumbnail = videoThumb;
    data.Id = videoId;
    data.Index = index;
    (void)http->Get(address, kMaxListingBytes, Milliseconds(_LoadTimeout),
                    [this, weak = weak(), data](platform::HttpResponse) {
                        if (weak) DownloadThumb(data, nullptr);
                    });
}

// ------------------------------------------------------------------------------ Playing

void YoutubeManager::StartVideo(const std::string& videoId) {
    auto* resolver = engine().platform().Get<platform::VideoUrlResolver>();
    unsigned long long worker = 0;
    {
        // Clearing the result and changing the current worker happen in one locked step, so an
        // earlier worker cannot store its address in between. If worker 1 is still resolving when
        // worker 2 starts, it later finds 2 instead of its own number and discards its result.
        std::lock_guard lock(_lock);
        _loadedVideo.reset();
        worker = ++nextWorker_;
        _loadingThread = worker;
    }
    waitingForVideo_ = true;
    // Puts LateUpdate back to waiting, even when the countdown of an earlier video was running.
    framesBeforePlay_ = -1;
    // Read here and passed by value, so the worker does not touch the setting; HD gives 720.
    const int resolution = static_cast<int>(_videoQuality);
    // Workers that have answered are joined here; one still waiting on its resolver runs on.
    std::erase_if(workers_, [](Worker& w) {
        // The flag is set after the resolver has returned, so this join waits only for the
        // worker's last few steps and does not hold up the main thread.
        if (!w.done->load()) return false;
        w.thread.join();
        return true;
    });
    // Shared between the thread and its entry in workers_, so the flag stays in place when the
    // vector moves its entries.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, resolver, worker, videoId, resolution, done] {
        // Runs without the lock, since resolving may take long and the main thread takes the lock
        // every frame while it waits.
        std::optional<std::string> address =
            resolver ? resolver->Resolve(videoId, resolution) : std::nullopt;
        std::lock_guard lock(_lock);
        *done = true;
        if (_loadingThread != worker) return;  // cancelled or replaced
        // A failure is stored as an empty text. An absent value means that no answer has come yet,
        // so LateUpdate would wait for ever if a failure left it absent.
        _loadedVideo = address ? std::move(*address) : std::string();
    });
    workers_.push_back({std::move(thread), std::move(done)});
}

void YoutubeManager::CancelVideo() {
    {
        std::lock_guard lock(_lock);
        // Worker numbers start at 1, so 0 matches none and a worker still resolving drops its
        // result.
        _loadingThread = 0;
        _loadedVideo.reset();
    }
    // Stops a countdown already begun. LateUpdate goes back to waiting and, with _loadedVideo
    // cleared, plays nothing until another video is started.
    framesBeforePlay_ = -1;
    if (_returnedFromVideoCallback) _returnedFromVideoCallback();
}

void YoutubeManager::LateUpdate() {
    if (!waitingForVideo_) return;
    // A negative count means that the address is still awaited; from 0 up the countdown runs and
    // the result need not be checked again.
    if (framesBeforePlay_ < 0) {
        std::lock_guard lock(_lock);
        if (!_loadedVideo) return;
    }
    if (framesBeforePlay_ < 0) {
        if (_pointOfNoReturn) _pointOfNoReturn();
        // Playing starts two frames after the callback: the next frame lowers the count to 1 and
        // returns, the one after reaches 0 and goes on.
        framesBeforePlay_ = 2;
        return;
    }
    if (--framesBeforePlay_ > 0) return;
    std::optional<std::string> address;
    {
        // The address is taken and the slot emptied under one lock, so the same result is not
        // played twice.
        std::lock_guard lock(_lock);
        address = _loadedVideo;
        _loadingThread = 0;
        _loadedVideo.reset();
    }
    // Reset before playing, because the return callback can run inside YouTubePlayVideo and may
    // start another video, whose waiting state would otherwise be wiped out.
    waitingForVideo_ = false;
    framesBeforePlay_ = -1;
    engine::Debug::Log("Video Loaded");
    YouTubePlayVideo(address);
}

void YoutubeManager::YouTubePlayVideo(const std::optional<std::string>& address) {
    if (!address || address->empty()) {
        engine::Debug::LogWarning("Warning: Error getting video string, returned null/empty");
        return;
    }
    auto* streams = engine().platform().Get<platform::VideoStreams>();
    // A platform without streams counts as an immediate return from the video, so the listener
    // gets its screen back.
    if (!streams) {
        engine::Debug::LogWarning(
            "Warning: Video error - Expection: this platform cannot play video streams");
        if (_returnedFromVideoCallback) _returnedFromVideoCallback();
        return;
    }
    // The movie reports its end through one callback, with an empty text when there was no error.
    // Both cases lead to the return callback, unless this component is gone by then.
    FullScreenMovie::Show(
        engine(), streams->Open(*address), [this, weak = weak()](const std::string& error) {
            if (!weak) return;
            if (!error.empty())
                engine::Debug::LogWarning("Warning: Video error - Expection: " + error);
            if (_returnedFromVideoCallback) _returnedFromVideoCallback();
        });
}

}  // namespace kelvan
