#pragma once

#include <string>

#include "platform/MailSender.h"

namespace backends {

// Sends mail with libcurl's SMTP: TLS required (CURLUSESSL_ALL), the server's certificate and
// name checked against the system's authorities or a given bundle.
class CurlMailSender : public platform::MailSender {
  public:
    // caFile: the certificate authorities to trust instead of the system's; empty: the system's.
    explicit CurlMailSender(std::string caFile = {});

    platform::MailResult Send(const platform::MailServer& server,
                              const platform::MailMessage& message,
                              std::chrono::milliseconds timeout) override;

    // The message as it goes on the wire: headers, a blank line, the body with CRLF line ends.
    static std::string Payload(const platform::MailMessage& message);
    // An address or subject with a line break, a NUL or angle brackets could add headers or
    // recipients.
    static bool IsSafeHeaderValue(const std::string& value);

  private:
    std::string caFile_;
};

}  // namespace backends
