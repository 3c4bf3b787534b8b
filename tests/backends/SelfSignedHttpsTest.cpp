// Analytics uploads to an HTTPS server on this machine whose certificate nobody signed: every
// one fails on the certificate check, and none is taken as delivered.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>

#include "TempFolder.h"
#include "backends/desktop/analytics/AnalyticsEndpoint.h"
#include "backends/desktop/analytics/CurlBatchPoster.h"
#include "tests/support/TestHttpServer.h"

extern char** environ;

namespace backends::testing {
namespace {

// Runs a program with its arguments (no shell); its process id, or -1.
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// openssl's own test server with a self-signed certificate for 127.0.0.1.
class SelfSignedServer {
  public:
    SelfSignedServer() {
        const auto key = (folder_ / "key.pem").string();
        const auto cert = (folder_ / "cert.pem").string();
        const pid_t made = Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                  "-keyout", key, "-out", cert, "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                                 folder_ / "req.log");
        if (made < 0 || Wait(made) != 0) return;
        testsupport::ReservedPort reserved;
        port_ = reserved.port();
        reserved.Release();
        pid_ = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port_),
                      "-cert", cert, "-key", key, "-www", "-quiet"},
                     folder_ / "server.log");
        // Ready once it listens; a server that never does fails the test below.
        for (int i = 0; i < 200 && pid_ > 0 && !Accepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~SelfSignedServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        Wait(pid_);
    }

    bool Listening() const { return pid_ > 0 && Accepts(port_); }
    int port() const { return port_; }

  private:
    TempFolder folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(SelfSignedHttps, EveryUploadFailsOnTheCertificateCheck) {
    SelfSignedServer server;
    ASSERT_TRUE(server.Listening()) << "openssl s_server did not start";
    std::string problem;
    const auto endpoint = ParseAnalyticsEndpoint(
        "https://127.0.0.1:" + std::to_string(server.port()) + "/records", problem);
    ASSERT_TRUE(endpoint) << problem;

    CurlBatchPoster poster(std::chrono::seconds(10));
    const std::atomic<bool> stop{false};
    for (int attempt = 0; attempt < 5; ++attempt) {
        const PostResult result = poster.Post(*endpoint, "kelvan-test-key", "[]", stop);
        EXPECT_EQ(result.outcome, PostResult::Outcome::Failed) << "attempt " << attempt;
        EXPECT_EQ(result.detail, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION))
            << "attempt " << attempt;
    }
}

}  // namespace
}  // namespace backends::testing
