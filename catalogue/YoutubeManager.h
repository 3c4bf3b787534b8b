#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/ThumbQuality.h"
#include "catalogue/VideoData.h"
#include "core/utils/SingletonComponent.h"
#include "platform/HttpClient.h"

namespace kelvan {

// Lists videos of the video service (a search or a playlist) with their titles and
// thumbnails, downloads thumbnails on demand, and plays a chosen video full screen once the
// video-URL resolver has turned its id into a stream address.
class YoutubeManager : public Corvax::Utils::SingletonComponent<YoutubeManager> {
  public:
    // Deployment settings; none has a built-in value.
    static constexpr std::string_view API_BASE_SETTING = "videoCatalogue.apiBase";
    static constexpr std::string_view API_KEY_SETTING = "videoCatalogue.apiKey";
    static constexpr std::string_view PLAYLIST_SETTING = "videoCatalogue.playlistId";

    using Callback = std::function<void()>;

    std::string _apiBase;
    std::string _appID;
    std::string _playlistID;
    std::string _channelID;
    VideoQuality _videoQuality = VideoQuality::HD;
    ThumbQuality _thumbQuality;
    float _LoadTimeout = 10.0f;
    int _maxResults = 25;

    const std::vector<VideoData>& GetVideoData() const { return _videoData; }
    const std::string& ErrorStr() const { return _errorStr; }
    bool Error() const { return _error; }
    bool IsLoading() const { return _loading; }
    bool HasLoaded() const { return !_videoData.empty(); }

    void SetCallbacks(Callback completeLoading, Callback returnFromVideo, Callback pointOfNoReturn);
    void RemoveCallbacks();

    void SearchVideos(const std::string& searchKey, const std::string& channelId = {},
                      const std::string& category = {});
    void GetPlaylistVideos();
    void GetChannelPlaylistIDs();
    void StopLoading();
    void GetThumb(const VideoData& data, std::function<void(int index)> callback);
    void GetVideoInfo(const std::string& videoId, const std::string& videoThumb,
                      const std::string& videoTitle, const std::string& videoDescription,
                      int index);

    void StartVideo(const std::string& videoId);
    void CancelVideo();
    void YouTubePlayVideo(const std::optional<std::string>& address);

    ~YoutubeManager() override;

  protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    bool RefuseWhileLoading(std::string_view action) const;
    void StartListing(const std::string& address);
    void OnListingAnswer(unsigned long long number, platform::HttpResponse answer);
    void DownloadThumb(VideoData data, std::function<void(int)> callback);
    void EndLoading();
    void JoinWorkers();

    Callback _contentLoadedCallback;
    Callback _returnedFromVideoCallback;
    Callback _pointOfNoReturn;
    std::vector<VideoData> _videoData;
    std::string _errorStr;
    double _time = 0;
    bool _loading = false;
    bool _error = false;
    int _completed = 0;
    platform::HttpClient::RequestId _loadingRequest = 0;
    unsigned long long listingNumber_ = 0;  // the listing an answer belongs to
    std::vector<platform::HttpClient::RequestId> thumbRequests_;

    // The resolver's worker: the main thread starts, replaces and forgets it; the worker
    // stores its address only while it is still the current one, under the lock.
    std::mutex _lock;
    unsigned long long _loadingThread = 0;  // the current worker; 0 none
    unsigned long long nextWorker_ = 0;
    std::optional<std::string> _loadedVideo;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_;
    bool waitingForVideo_ = false;
    int framesBeforePlay_ = -1;
};

}  // namespace kelvan
