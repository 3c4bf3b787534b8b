#include "backends/desktop/analytics/CurlBatchPoster.h"

#include <curl/curl.h>

#include <mutex>

namespace backends {

namespace {

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// The response body is not needed; reading it keeps the connection reusable.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

int AbortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

bool IsRefusal(long status) {
    return status == 400 || status == 413 || status == 422;
}

}  // namespace

struct CurlBatchPoster::Handle {
    Handle() : easy(curl_easy_init()) {}
    ~Handle() {
        if (easy) curl_easy_cleanup(easy);
    }
    CURL* easy;
};

CurlBatchPoster::CurlBatchPoster(std::chrono::milliseconds timeout) : timeout_(timeout) {
    static std::once_flag initialized;
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = std::make_unique<Handle>();
}

CurlBatchPoster::~CurlBatchPoster() = default;

PostResult CurlBatchPoster::Post(const AnalyticsEndpoint& endpoint, const std::string& appKey,
                                 const std::string& body, const std::atomic<bool>& stop) {
    CURL* easy = handle_->easy;
    if (!easy) return {PostResult::Outcome::Failed, "libcurl could not start"};
    curl_easy_reset(easy);

    const std::string keyHeader = "X-App-Key: " + appKey;
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
    list = list ? curl_slist_append(list, keyHeader.c_str()) : nullptr;
    // No "100 continue" round trip before the body.
    list = list ? curl_slist_append(list, "Expect:") : nullptr;
    HeaderList headers(list, &curl_slist_free_all);
    if (!headers) return {PostResult::Outcome::Failed, "out of memory"};

    curl_easy_setopt(easy, CURLOPT_URL, endpoint.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, endpoint.loopback ? "http,https" : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (endpoint.loopback) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "kelvan-analytics/1.0");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));

    const CURLcode code = curl_easy_perform(easy);
    // Drops the pointers into this call's buffers before they go away.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    if (code != CURLE_OK) return {PostResult::Outcome::Failed, curl_easy_strerror(code)};

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string detail = "HTTP " + std::to_string(status);
    if (status >= 200 && status < 300) return {PostResult::Outcome::Delivered, detail};
    if (IsRefusal(status)) return {PostResult::Outcome::Refused, detail};
    return {PostResult::Outcome::Failed, detail};
}

}  // namespace backends
