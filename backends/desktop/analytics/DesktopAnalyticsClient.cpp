#include "backends/desktop/analytics/DesktopAnalyticsClient.h"

#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <variant>

#include "backends/desktop/analytics/CurlBatchPoster.h"
#include "engine/Log.h"
#include "engine/ValueText.h"

namespace backends {

namespace {

using Json = nlohmann::ordered_json;
using engine::LogLevel;

constexpr std::size_t kMaxBatchBytes = 256 * 1024;

const char* ScopeName(platform::AnalyticsProfileScope scope) {
    return scope == platform::AnalyticsProfileScope::Organization ? "organization" : "application";
}

std::string BatchBody(const AnalyticsQueue::Batch& batch) {
    std::string body = R"({"sdk":"kelvan-analytics 1.0","records":[)";
    for (std::size_t i = 0; i < batch.lines.size(); ++i) {
        if (i > 0) body += ',';
        body += batch.lines[i];
    }
    return body + "]}";
}

std::string SecondsText(std::chrono::milliseconds wait) {
    return engine::NumberText(static_cast<double>(wait.count()) / 1000.0);
}

}  // namespace

DesktopAnalyticsClient::DesktopAnalyticsClient(std::filesystem::path dataFolder,
                                               AnalyticsUploadOptions options)
    : options_(std::move(options)),
      retryDelay_(options_.firstRetryDelay, options_.longestRetryDelay),
      ids_(std::random_device{}()) {
    if (!options_.clock) options_.clock = [] { return std::chrono::system_clock::now(); };
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error)
        Report(LogLevel::Error, "Analytics: cannot make the data folder (" + error.message() + ")");
    queue_ = std::make_unique<AnalyticsQueue>(
        dataFolder / QUEUE_FILE_NAME, options_.queueLimit,
        [this](LogLevel level, const std::string& text) { Report(level, text); });
    uploader_ = std::thread([this] { RunUploader(); });
}

DesktopAnalyticsClient::~DesktopAnalyticsClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    uploader_.join();
}

void DesktopAnalyticsClient::Integrate(const platform::AnalyticsConfig& config) {
    std::string problem;
    std::optional<AnalyticsEndpoint> endpoint;
    if (!config.endpoint.empty()) endpoint = ParseAnalyticsEndpoint(config.endpoint, problem);
    const bool keyUsable = IsUsableAppKey(config.appKey);
    {
        std::lock_guard lock(mutex_);
        appKey_ = config.appKey;
        endpoint_ = keyUsable ? endpoint : std::nullopt;
        // A new configuration deserves a try now; what an earlier run left is sent too.
        retryAt_.reset();
        retryDelay_.Reset();
        if (!queue_->Empty()) uploadRequested_ = true;
    }
    wake_.notify_all();
    if (config.endpoint.empty())
        Report(LogLevel::Information, "Analytics: no endpoint is set; records stay on this device");
    else if (!endpoint)
        Report(LogLevel::Warning,
               "Analytics: the endpoint " + RedactUnusableEndpoint(config.endpoint) +
                   " cannot be used (" + problem + "); records stay on this device");
    else if (!keyUsable)
        Report(LogLevel::Warning, "Analytics: the app key " + RedactAppKey(config.appKey) +
                                      " cannot be used; records stay on this device");
    else
        Report(LogLevel::Information, "Analytics: uploading to " + endpoint->redacted +
                                          " for the app key " + RedactAppKey(config.appKey));
}

void DesktopAnalyticsClient::AutoIntegrate(const platform::AnalyticsConfig& config) {
    Integrate(config);
    OpenSession();
}

void DesktopAnalyticsClient::OpenSession() {
    std::lock_guard lock(mutex_);
    if (sessionId_) return;
    sessionId_ = NewIdLocked();
    sessionStart_ = options_.clock();
    SessionRecordLocked("session_open");
}

void DesktopAnalyticsClient::CloseSession() {
    {
        std::lock_guard lock(mutex_);
        if (!sessionId_) return;
        const std::chrono::duration<double> length = options_.clock() - sessionStart_;
        AppendLocked({{"kind", "session_close"}, {"length", length.count()}});
        sessionId_.reset();
        // The app may end soon after its session does.
        uploadRequested_ = true;
    }
    wake_.notify_all();
}

void DesktopAnalyticsClient::PauseSession() {
    std::lock_guard lock(mutex_);
    if (sessionId_) SessionRecordLocked("session_pause");
}

void DesktopAnalyticsClient::ResumeSession() {
    std::lock_guard lock(mutex_);
    if (sessionId_) SessionRecordLocked("session_resume");
}

void DesktopAnalyticsClient::TagEvent(std::string_view name,
                                      const platform::AnalyticsAttributes& attributes,
                                      std::int64_t customerValueIncrease) {
    if (name.empty()) {
        Report(LogLevel::Warning, "Analytics: an event without a name was not recorded");
        return;
    }
    Json values = Json::object();
    for (const auto& [key, value] : attributes)
        values[key] = value;
    Append({{"kind", "event"},
            {"name", name},
            {"attributes", std::move(values)},
            {"customerValueIncrease", customerValueIncrease}});
    if (loggingEnabled_) Report(LogLevel::Information, "Analytics: tagged " + std::string(name));
}

void DesktopAnalyticsClient::TriggerInAppMessage(std::string_view name,
                                                 const platform::AnalyticsAttributes&) {
    // This client installs no in-app campaigns, so no trigger can show one.
    if (loggingEnabled_)
        Report(LogLevel::Information,
               "Analytics: no in-app message campaign for " + std::string(name));
}

void DesktopAnalyticsClient::SetProfileAttribute(std::string_view name,
                                                 const platform::AnalyticsProfileValue& value,
                                                 platform::AnalyticsProfileScope scope) {
    if (name.empty()) {
        Report(LogLevel::Warning, "Analytics: a profile attribute without a name was not set");
        return;
    }
    Json json = std::visit([](const auto& v) { return Json(v); }, value);
    Append({{"kind", "profile_set"},
            {"attribute", name},
            {"value", std::move(json)},
            {"scope", ScopeName(scope)}});
}

void DesktopAnalyticsClient::IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                                       platform::AnalyticsProfileScope scope) {
    if (name.empty()) {
        Report(LogLevel::Warning,
               "Analytics: a profile attribute without a name was not incremented");
        return;
    }
    Append({{"kind", "profile_increment"},
            {"attribute", name},
            {"by", by},
            {"scope", ScopeName(scope)}});
}

void DesktopAnalyticsClient::Upload() {
    {
        std::lock_guard lock(mutex_);
        uploadRequested_ = true;
    }
    wake_.notify_all();
}

bool DesktopAnalyticsClient::FinishUploads(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    if (!endpoint_ || queue_->Empty()) return true;
    const std::uint64_t failuresBefore = failedTries_;
    uploadRequested_ = true;
    retryAt_.reset();
    wake_.notify_all();
    tried_.wait_for(lock, within,
                    [&] { return !UploadDueLocked() || failedTries_ != failuresBefore; });
    return !UploadDueLocked();
}

std::string DesktopAnalyticsClient::AppKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

std::size_t DesktopAnalyticsClient::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_->Size();
}

std::filesystem::path DesktopAnalyticsClient::QueueFile() const {
    std::lock_guard lock(mutex_);
    return queue_->File();
}

void DesktopAnalyticsClient::Append(nlohmann::ordered_json record) {
    std::lock_guard lock(mutex_);
    AppendLocked(std::move(record));
}

void DesktopAnalyticsClient::AppendLocked(nlohmann::ordered_json record) {
    record["id"] = NewIdLocked();
    record["time"] = TimeStamp();
    if (sessionId_) record["session"] = *sessionId_;
    queue_->Append(std::move(record));
}

void DesktopAnalyticsClient::SessionRecordLocked(const char* kind) {
    AppendLocked({{"kind", kind}});
}

std::string DesktopAnalyticsClient::NewIdLocked() {
    // Lets the server drop a batch it already has: a crash between its delivery and the
    // queue file's rewrite sends it again.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(ids_()),
                  static_cast<unsigned long long>(ids_()));
    return text;
}

std::string DesktopAnalyticsClient::TimeStamp() const {
    using namespace std::chrono;
    const system_clock::time_point now = options_.clock();
    const auto whole = floor<seconds>(now);
    const auto millis = duration_cast<milliseconds>(now - whole).count();
    const std::time_t time = system_clock::to_time_t(whole);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

bool DesktopAnalyticsClient::UploadDueLocked() const {
    return uploadRequested_ && endpoint_ && !queue_->Empty();
}

void DesktopAnalyticsClient::RunUploader() {
    uploaderThread_ = std::this_thread::get_id();
    CurlBatchPoster poster(options_.requestTimeout);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!UploadDueLocked()) {
            // An upload asked for with nothing queued is done.
            if (queue_->Empty()) uploadRequested_ = false;
            wake_.wait(lock);
            continue;
        }
        if (retryAt_ && std::chrono::steady_clock::now() < *retryAt_) {
            wake_.wait_until(lock, *retryAt_);
            continue;
        }
        const AnalyticsQueue::Batch batch = queue_->Front(options_.batchSize, kMaxBatchBytes);
        const AnalyticsEndpoint endpoint = *endpoint_;
        const std::string appKey = appKey_;
        lock.unlock();
        const PostResult result = poster.Post(endpoint, appKey, BatchBody(batch), stopping_);
        lock.lock();

        const std::string count = std::to_string(batch.lines.size());
        switch (result.outcome) {
            case PostResult::Outcome::Delivered:
            case PostResult::Outcome::Refused:
                queue_->RemoveThrough(batch.lastSeq);
                retryDelay_.Reset();
                retryAt_.reset();
                if (queue_->Empty()) uploadRequested_ = false;
                if (result.outcome == PostResult::Outcome::Refused)
                    Report(LogLevel::Warning, "Analytics: " + endpoint.redacted + " refused " +
                                                  count + " record(s) (" + result.detail +
                                                  "); they were dropped");
                else if (loggingEnabled_)
                    Report(LogLevel::Information,
                           "Analytics: delivered " + count + " record(s) to " + endpoint.redacted);
                break;
            case PostResult::Outcome::Failed: {
                ++failedTries_;
                if (stopping_) break;
                const std::chrono::milliseconds wait = retryDelay_.Next();
                retryAt_ = std::chrono::steady_clock::now() + wait;
                Report(LogLevel::Warning, "Analytics: upload to " + endpoint.redacted +
                                              " failed (" + result.detail + "); next try in " +
                                              SecondsText(wait) + " s");
                break;
            }
        }
        tried_.notify_all();
    }
}

void DesktopAnalyticsClient::Report(engine::LogLevel level, const std::string& text) const {
    if (options_.postToMainThread && std::this_thread::get_id() == uploaderThread_.load()) {
        options_.postToMainThread([level, text] { engine::Debug::Write(level, text); });
        return;
    }
    engine::Debug::Write(level, text);
}

}  // namespace backends
