#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// A port on 127.0.0.1 that is taken but not listening: connecting to it is refused, as to a
// server that is down, and no other process can take it until it is released.
class ReservedPort {
  public:
    ReservedPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no port could be reserved on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    ~ReservedPort() { Release(); }
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    int port() const { return port_; }
    // Frees the port for a server to take it.
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
    int port_ = 0;
};

// An HTTP server on 127.0.0.1, at a port the system picks (or a given one, to come back on),
// that answers POSTs to /records with scripted statuses and keeps what it was sent. It stops
// when it goes away, and by itself after two minutes should a test hang.
class TestHttpServer {
  public:
    struct Request {
        int status = 0;  // what the server answered
        std::string body;
        std::string appKey;
        std::string contentType;
        bool hasAuthorization = false;
    };

    explicit TestHttpServer(int port = 0) {
        server_.Post("/records",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard lock(mutex_);
                         Request kept;
                         kept.status = 200;
                         if (!statuses_.empty()) {
                             kept.status = statuses_.front();
                             statuses_.pop_front();
                         }
                         kept.body = request.body;
                         kept.appKey = request.get_header_value("X-App-Key");
                         kept.contentType = request.get_header_value("Content-Type");
                         kept.hasAuthorization = request.has_header("Authorization");
                         response.status = kept.status;
                         response.set_content("{}", "application/json");
                         requests_.push_back(std::move(kept));
                         changed_.notify_all();
                     });
        port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : port;
        if (port_ <= 0 || (port != 0 && !server_.bind_to_port("127.0.0.1", port)))
            throw std::runtime_error("the test server could not bind to 127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::minutes(2), [this] { return stopping_; });
            lock.unlock();
            StopListening();
        });
    }

    ~TestHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        watchdog_.join();
        listener_.join();
    }

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/records"; }

    // The answers to the next requests, in order; 200 after them.
    void ScriptStatuses(std::vector<int> statuses) {
        std::lock_guard lock(mutex_);
        statuses_.assign(statuses.begin(), statuses.end());
    }

    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    bool WaitForRequests(std::size_t count,
                         std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
    }

    // The records of every request the server took, in the order they came.
    std::vector<nlohmann::json> AcceptedRecords() const {
        std::lock_guard lock(mutex_);
        return AcceptedRecordsLocked();
    }

    bool WaitForAcceptedRecords(std::size_t count,
                                std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout,
                                 [&] { return AcceptedRecordsLocked().size() >= count; });
    }

  private:
    std::vector<nlohmann::json> AcceptedRecordsLocked() const {
        std::vector<nlohmann::json> records;
        for (const Request& request : requests_) {
            if (request.status < 200 || request.status >= 300) continue;
            const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
            if (!body.is_object() || !body.contains("records")) continue;
            for (const nlohmann::json& record : body["records"])
                records.push_back(record);
        }
        return records;
    }

    void StopListening() {
        // Stopping before the accept loop runs would leave it running; it starts at once.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.stop();
    }

    httplib::Server server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> statuses_;
    std::vector<Request> requests_;
    bool stopping_ = false;
    std::thread listener_;
    std::thread watchdog_;
};

}  // namespace testsupport
