#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "backends/desktop/analytics/AnalyticsEndpoint.h"

namespace backends {

// How one upload went.
struct PostResult {
    enum class Outcome {
        Delivered,  // the server took the records
        Refused,    // the server will never take them (a malformed batch)
        Failed,     // worth trying again later
    };
    Outcome outcome = Outcome::Failed;
    // "HTTP 503" or the transfer's error, free of addresses and keys.
    std::string detail;
};

// Posts JSON batches with libcurl, reusing one connection; for one thread at a time.
class CurlBatchPoster {
  public:
    explicit CurlBatchPoster(std::chrono::milliseconds timeout);
    ~CurlBatchPoster();
    CurlBatchPoster(const CurlBatchPoster&) = delete;
    CurlBatchPoster& operator=(const CurlBatchPoster&) = delete;

    // Posts body with the app key in the "X-App-Key" header; a set stop flag ends the
    // transfer early as a failure.
    PostResult Post(const AnalyticsEndpoint& endpoint, const std::string& appKey,
                    const std::string& body, const std::atomic<bool>& stop);

  private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::chrono::milliseconds timeout_;
};

}  // namespace backends
