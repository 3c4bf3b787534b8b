#include "backends/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <set>
#include <vector>

namespace backends {

namespace {

struct Download {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLong = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    if (download->body.size() + bytes > download->maxBytes) {
        download->tooLong = true;
        return 0;  // ends the transfer
    }
    download->body.append(data, bytes);
    return bytes;
}

platform::HttpResponse Fetch(const std::string& url, std::size_t maxBytes,
                             std::chrono::milliseconds timeout) {
    platform::HttpResponse response;
    if (!IsAllowedHttpAddress(url)) {
        response.error = "the address is neither https nor this machine's";
        return response;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        response.error = "libcurl could not start";
        return response;
    }
    Download download;
    download.maxBytes = maxBytes;
    const bool loopback = url.starts_with("http://");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (loopback) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "kelvan/1.0");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    response.status = static_cast<int>(status);
    if (download.tooLong)
        response.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    else if (code != CURLE_OK)
        response.error = curl_easy_strerror(code);
    else
        response.body = std::move(download.body);
    return response;
}

}  // namespace

struct CurlHttpClient::Shared {
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    explicit Shared(engine::MainThreadQueue& queue) : mainThread(queue) {}
    engine::MainThreadQueue& mainThread;
    std::mutex mutex;
    std::set<RequestId> live;
    std::vector<Worker> workers;
    RequestId next = 1;
    bool closing = false;
};

bool IsAllowedHttpAddress(const std::string& url) {
    if (url.starts_with("https://")) return url.size() > 8;
    for (const char* local :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.starts_with(local)) return true;
    return false;
}

CurlHttpClient::CurlHttpClient(engine::MainThreadQueue& mainThread)
    : shared_(std::make_shared<Shared>(mainThread)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
    std::vector<Shared::Worker> workers;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
        shared_->live.clear();
        workers.swap(shared_->workers);
    }
    // Each transfer ends by its own time limit.
    for (Shared::Worker& worker : workers)
        worker.thread.join();
}

CurlHttpClient::RequestId CurlHttpClient::Get(const std::string& url, std::size_t maxBytes,
                                              std::chrono::milliseconds timeout, Done done) {
    std::lock_guard lock(shared_->mutex);
    // Threads whose transfer is over are joined here, so a long session keeps no pile of them.
    // A thread marks itself over under the lock, just before it lets go of it and ends.
    std::erase_if(shared_->workers, [](Shared::Worker& worker) {
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
    const RequestId id = shared_->next++;
    shared_->live.insert(id);
    Shared::Worker worker;
    worker.done = std::make_shared<std::atomic<bool>>(false);
    worker.thread = std::thread([shared = shared_, id, url, maxBytes, timeout, over = worker.done,
                                 done = std::move(done)]() mutable {
        platform::HttpResponse response = Fetch(url, maxBytes, timeout);
        std::lock_guard lock(shared->mutex);
        *over = true;
        if (shared->closing || !shared->live.contains(id)) return;
        shared->mainThread.Post(
            [shared, id, done = std::move(done), response = std::move(response)]() mutable {
                {
                    std::lock_guard lock(shared->mutex);
                    if (!shared->live.erase(id)) return;
                }
                done(std::move(response));
            });
    });
    shared_->workers.push_back(std::move(worker));
    return id;
}

void CurlHttpClient::Cancel(RequestId id) {
    std::lock_guard lock(shared_->mutex);
    shared_->live.erase(id);
}

}  // namespace backends
