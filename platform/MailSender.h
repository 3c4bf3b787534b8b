#pragma once

#include <chrono>
#include <string>

namespace platform {

// Where a mail goes out: an SMTP server that must offer TLS, and the account on it.
struct MailServer {
    std::string host;
    int port = 25;
    std::string user;
    std::string password;  // never logged
};

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};

struct MailResult {
    bool sent = false;
    std::string detail;  // why not, without the password or the body
};

// An SMTP client that sends over TLS only (STARTTLS, or TLS from the start on port 465) and
// checks the server's certificate. Send blocks until the server has the mail or the try failed;
// callers run it on a worker thread.
class MailSender {
  public:
    virtual ~MailSender() = default;
    virtual MailResult Send(const MailServer& server, const MailMessage& message,
                            std::chrono::milliseconds timeout) = 0;
};

}  // namespace platform
