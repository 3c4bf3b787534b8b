#pragma once

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cataloguetest {

// A video service on 127.0.0.1 answering GETs by path with canned bodies, keeping each
// request's path and query as sent. A path marked held answers only once released.
class CannedVideoServer {
  public:
    CannedVideoServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            std::string target = request.target;
            targets_.push_back(target);
            const std::string path = request.path;
            changed_.wait(lock, [&] { return !held_.contains(path) || stopping_; });
            const auto it = answers_.find(path);
            if (it == answers_.end()) {
                response.status = 404;
                return;
            }
            response.status = it->second.status;
            response.set_content(it->second.body, it->second.type);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~CannedVideoServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        listener_.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Answer(const std::string& path, std::string body, int status = 200,
                std::string type = "application/json") {
        std::lock_guard lock(mutex_);
        answers_[path] = {status, std::move(body), std::move(type)};
    }
    void Hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    void Release(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(path);
        }
        changed_.notify_all();
    }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

  private:
    struct Canned {
        int status;
        std::string body;
        std::string type;
    };
    httplib::Server server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Canned> answers_;
    std::set<std::string> held_;
    std::vector<std::string> targets_;
    bool stopping_ = false;
    std::thread listener_;
};

}  // namespace cataloguetest
