#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs a program with an argument vector (no shell) and waits; true when it exits with 0.
inline bool RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Certificates made with the openssl tool for a mail server on 127.0.0.1: a test authority and
// a server certificate it signed, and a self-signed one that no one trusts.
struct TestCertificates {
    explicit TestCertificates(const std::filesystem::path& dir)
        : caCert(dir / "ca.pem"),
          serverCert(dir / "server.pem"),
          serverKey(dir / "server.key"),
          selfSignedCert(dir / "self.pem"),
          selfSignedKey(dir / "self.key") {
        const std::string ec = "ec";
        const auto d = [&](const char* name) { return (dir / name).string(); };
        {
            std::FILE* ext = std::fopen(d("ext.cnf").c_str(), "w");
            if (ext) {
                std::fputs("subjectAltName=IP:127.0.0.1,DNS:localhost\n", ext);
                std::fclose(ext);
            }
        }
        made = RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", d("ca.key"), "-out",
                           caCert.string(), "-days", "2", "-subj", "/CN=Kelvan Test CA"}) &&
               RunProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", serverKey.string(),
                           "-out", d("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
               RunProgram({"openssl", "x509", "-req", "-in", d("server.csr"), "-CA",
                           caCert.string(), "-CAkey", d("ca.key"), "-CAcreateserial", "-out",
                           serverCert.string(), "-days", "2", "-extfile", d("ext.cnf")}) &&
               RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                           "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                           selfSignedKey.string(), "-out", selfSignedCert.string(), "-days", "2",
                           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    }
    std::filesystem::path caCert, serverCert, serverKey, selfSignedCert, selfSignedKey;
    bool made = false;
};

// A small SMTP server on 127.0.0.1 for tests: it offers STARTTLS, takes AUTH and mail only
// over TLS, and keeps what it was sent.
class TestSmtpServer {
  public:
    struct Received {
        std::string authentication;  // the decoded AUTH PLAIN text
        std::string mailFrom, rcptTo, data;
    };

    TestSmtpServer(const std::filesystem::path& cert, const std::filesystem::path& key) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (!ctx_ || SSL_CTX_use_certificate_file(ctx_, cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM) != 1)
            return;
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0)
            return;
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestSmtpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) close(listen_);
        if (ctx_) SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int failedHandshakes() const { return failedHandshakes_; }
    int plainMailCommands() const { return plainMailCommands_; }

  private:
    // One client's line-based conversation, over the socket and after STARTTLS over TLS.
    struct Conversation {
        int fd;
        SSL* ssl = nullptr;
        std::string buffer;
        bool Write(const std::string& text) {
            return ssl ? SSL_write(ssl, text.data(), static_cast<int>(text.size())) > 0
                       : send(fd, text.data(), text.size(), MSG_NOSIGNAL) > 0;
        }
        bool ReadLine(std::string& line) {
            for (;;) {
                const auto end = buffer.find("\r\n");
                if (end != std::string::npos) {
                    line = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    return true;
                }
                pollfd p{fd, POLLIN, 0};
                if (!ssl || SSL_pending(ssl) == 0)
                    if (poll(&p, 1, 5000) <= 0) return false;
                char chunk[4096];
                const int n = ssl ? SSL_read(ssl, chunk, sizeof chunk)
                                  : static_cast<int>(recv(fd, chunk, sizeof chunk, 0));
                if (n <= 0) return false;
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
        }
    };

    static std::string DecodeBase64(const std::string& text) {
        std::string out(text.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!out.empty() && out.back() == '\0')
            out.pop_back();
        return out;
    }

    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Talk(fd);
            close(fd);
        }
    }

    void Talk(int fd) {
        Conversation c{fd, nullptr, {}};
        Received mail;
        c.Write("220 localhost test ESMTP\r\n");
        std::string line;
        while (c.ReadLine(line)) {
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "EHLO" || verb == "HELO") {
                c.Write(c.ssl ? "250-localhost\r\n250 AUTH PLAIN LOGIN\r\n"
                              : "250-localhost\r\n250 STARTTLS\r\n");
            } else if (verb == "STARTTLS" && !c.ssl) {
                c.Write("220 Ready to start TLS\r\n");
                c.ssl = SSL_new(ctx_);
                SSL_set_fd(c.ssl, fd);
                if (SSL_accept(c.ssl) != 1) {
                    ++failedHandshakes_;
                    break;
                }
            } else if (!c.ssl) {
                if (verb == "MAIL" || verb == "AUTH") ++plainMailCommands_;
                c.Write("530 Must issue a STARTTLS command first\r\n");
            } else if (verb == "AUTH") {
                const auto space = line.find(' ', 5);
                if (space != std::string::npos) {
                    mail.authentication = DecodeBase64(line.substr(space + 1));
                } else {
                    c.Write("334 \r\n");
                    if (!c.ReadLine(line)) break;
                    mail.authentication = DecodeBase64(line);
                }
                c.Write("235 Authentication successful\r\n");
            } else if (verb == "MAIL") {
                mail.mailFrom = line;
                c.Write("250 OK\r\n");
            } else if (verb == "RCPT") {
                mail.rcptTo = line;
                c.Write("250 OK\r\n");
            } else if (verb == "DATA") {
                c.Write("354 End data with <CR><LF>.<CR><LF>\r\n");
                while (c.ReadLine(line) && line != ".")
                    mail.data += line + "\n";
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(mail);
                }
                c.Write("250 OK queued\r\n");
            } else if (verb == "QUIT") {
                c.Write("221 Bye\r\n");
                break;
            } else {
                c.Write("250 OK\r\n");
            }
        }
        if (c.ssl) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
    }

    SSL_CTX* ctx_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> failedHandshakes_{0};
    std::atomic<int> plainMailCommands_{0};
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::thread thread_;
};

}  // namespace testsupport
