#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "platform/HttpClient.h"

namespace backends {

// GETs with libcurl, each on a thread of its own, answered through the main-thread queue.
// Only https:// addresses, and http:// to this machine; no redirects.
class CurlHttpClient : public platform::HttpClient {
  public:
    explicit CurlHttpClient(engine::MainThreadQueue& mainThread);
    ~CurlHttpClient() override;

    RequestId Get(const std::string& url, std::size_t maxBytes, std::chrono::milliseconds timeout,
                  Done done) override;
    void Cancel(RequestId id) override;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// Whether curl may fetch this address: https anywhere, http only on 127.0.0.1 or localhost.
bool IsAllowedHttpAddress(const std::string& url);

}  // namespace backends
