#include "backends/desktop/mail/CurlMailSender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

namespace backends {

namespace {

struct Upload {
    const std::string* data;
    std::size_t offset = 0;
};

std::size_t ReadPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->data->size() - upload->offset;
    const std::size_t n = std::min(room, left);
    std::memcpy(buffer, upload->data->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

std::string Rfc5322Date() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

using Recipients = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

CurlMailSender::CurlMailSender(std::string caFile) : caFile_(std::move(caFile)) {
    static std::once_flag initialized;
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CurlMailSender::IsSafeHeaderValue(const std::string& value) {
    return value.find_first_of(std::string("\r\n<>\0", 5)) == std::string::npos;
}

std::string CurlMailSender::Payload(const platform::MailMessage& message) {
    std::string out = "Date: " + Rfc5322Date() + "\r\nTo: <" + message.to + ">\r\nFrom: <" +
                      message.from + ">\r\nSubject: " + message.subject +
                      "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    for (std::size_t i = 0; i < message.body.size(); ++i) {
        const char c = message.body[i];
        if (c == '\r') continue;
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    out += "\r\n";
    return out;
}

platform::MailResult CurlMailSender::Send(const platform::MailServer& server,
                                          const platform::MailMessage& message,
                                          std::chrono::milliseconds timeout) {
    if (server.host.empty() || message.from.empty() || message.to.empty())
        return {false, "the mail server, sender or receiver is not set"};
    if (server.port < 1 || server.port > 65535) return {false, "the mail port is not 1 to 65535"};
    if (!IsSafeHeaderValue(message.from) || !IsSafeHeaderValue(message.to) ||
        !IsSafeHeaderValue(message.subject) ||
        server.host.find_first_of("/@:?# \r\n") != std::string::npos)
        return {false, "a mail address, subject or host holds characters it may not"};

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) return {false, "libcurl could not start"};
    // Port 465 speaks TLS from the first byte; any other port must upgrade with STARTTLS.
    const std::string scheme = server.port == 465 ? "smtps://" : "smtp://";
    const std::string url = scheme + server.host + ":" + std::to_string(server.port);
    const std::string from = "<" + message.from + ">";
    const std::string payload = Payload(message);
    Upload upload{&payload};
    Recipients recipients(curl_slist_append(nullptr, ("<" + message.to + ">").c_str()),
                          &curl_slist_free_all);
    if (!recipients) return {false, "out of memory"};

    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) return {false, curl_easy_strerror(code)};
    return {true, "sent through " + server.host + ":" + std::to_string(server.port)};
}

}  // namespace backends
