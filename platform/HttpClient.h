#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The answer to one GET: the HTTP status (0 when none came) and the body, or why it failed.
struct HttpResponse {
    int status = 0;
    std::string body;
    std::string error;  // empty when an answer came; free of the address
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Plain web GET requests for text and pictures, answered on the main thread.
class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;

    // Starts the request; done runs on the main thread once, unless the request is cancelled
    // first. A body longer than maxBytes fails the request.
    virtual RequestId Get(const std::string& url, std::size_t maxBytes,
                          std::chrono::milliseconds timeout, Done done) = 0;
    // The request's done will not run; an unknown id is ignored.
    virtual void Cancel(RequestId id) = 0;
};

}  // namespace platform
