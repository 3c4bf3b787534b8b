#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "backends/desktop/analytics/AnalyticsEndpoint.h"
#include "backends/desktop/analytics/AnalyticsQueue.h"
#include "backends/desktop/analytics/RetryDelay.h"
#include "platform/AnalyticsClient.h"

namespace backends {

// How the desktop analytics client queues and uploads.
struct AnalyticsUploadOptions {
    std::size_t queueLimit = 10000;
    std::size_t batchSize = 50;
    std::chrono::milliseconds firstRetryDelay{2000};
    std::chrono::milliseconds longestRetryDelay{std::chrono::minutes(10)};
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
    // Hands the uploader thread's log lines to the main thread (main passes the engine's
    // main-thread queue); when empty they are logged from the uploader thread.
    std::function<void(std::function<void()>)> postToMainThread;
    // The time stamped on records.
    std::function<std::chrono::system_clock::time_point()> clock;
};

// The analytics client of the desktop: every record is appended to a queue file in the app's
// data folder, and a worker thread posts them in batches over HTTPS, retrying with growing
// waits. Without a usable endpoint records stay queued. Keys and endpoints are never logged
// in full.
class DesktopAnalyticsClient : public platform::AnalyticsClient {
  public:
    static constexpr const char* QUEUE_FILE_NAME = "analytics-queue.jsonl";

    explicit DesktopAnalyticsClient(std::filesystem::path dataFolder,
                                    AnalyticsUploadOptions options = {});
    // Stops the uploader, ending a transfer under way; what is queued stays in the file.
    ~DesktopAnalyticsClient() override;

    void Integrate(const platform::AnalyticsConfig& config) override;
    void AutoIntegrate(const platform::AnalyticsConfig& config) override;
    void OpenSession() override;
    void CloseSession() override;
    void PauseSession() override;
    void ResumeSession() override;
    void TagEvent(std::string_view name, const platform::AnalyticsAttributes& attributes,
                  std::int64_t customerValueIncrease) override;
    void TriggerInAppMessage(std::string_view name,
                             const platform::AnalyticsAttributes& attributes) override;
    void SetProfileAttribute(std::string_view name, const platform::AnalyticsProfileValue& value,
                             platform::AnalyticsProfileScope scope) override;
    void IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                   platform::AnalyticsProfileScope scope) override;
    void Upload() override;

    std::string LibraryVersion() const override { return "kelvan-analytics 1.0"; }
    std::string AppKey() const override;
    bool IsLoggingEnabled() const override { return loggingEnabled_; }
    void SetLoggingEnabled(bool enabled) override { loggingEnabled_ = enabled; }

    // Gives what is queued one more try now and waits, at most within, until it is delivered or
    // that try fails; true when nothing deliverable is left. For the end of the app, whose
    // uploads would otherwise be cut short.
    bool FinishUploads(std::chrono::milliseconds within);

    // Records not yet delivered.
    std::size_t QueuedCount() const;
    std::filesystem::path QueueFile() const;

  private:
    // Queues the record with its id, time and session; the lock must be held.
    void AppendLocked(nlohmann::ordered_json record);
    void Append(nlohmann::ordered_json record);
    void SessionRecordLocked(const char* kind);
    std::string NewIdLocked();
    std::string TimeStamp() const;
    bool UploadDueLocked() const;
    void RunUploader();
    // Logs at once on the caller's thread, or through the main thread from the uploader.
    void Report(engine::LogLevel level, const std::string& text) const;

    AnalyticsUploadOptions options_;
    std::atomic<bool> loggingEnabled_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::thread::id> uploaderThread_{};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Told after every try, for FinishUploads.
    std::condition_variable tried_;
    std::uint64_t failedTries_ = 0;
    std::unique_ptr<AnalyticsQueue> queue_;
    std::string appKey_;
    std::optional<AnalyticsEndpoint> endpoint_;
    bool uploadRequested_ = false;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
    RetryDelay retryDelay_;
    std::mt19937_64 ids_;
    std::optional<std::string> sessionId_;
    std::chrono::system_clock::time_point sessionStart_{};

    std::thread uploader_;  // last: it starts once everything above is ready
};

}  // namespace backends
