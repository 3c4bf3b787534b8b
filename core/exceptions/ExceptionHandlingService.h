#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/exceptions/IExceptionHandlingService.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "platform/MailSender.h"

namespace engine {
class Engine;
}

namespace Corvax::Core::ExceptionHandling {

// Mails every message the device log receives at the exception level, through the platform's
// SMTP client on a worker thread: at most RATE_LIMIT_MAILS in any RATE_LIMIT_WINDOW, at most
// QUEUE_LIMIT waiting. The mail settings come from the settings store and have no built-in
// values; the password is never logged, nor a mail's body.
class ExceptionHandlingService : public IExceptionHandlingService {
  public:
    static constexpr std::string_view ServiceId = "exceptionHandling";
    static constexpr const char* CORVAX_SENDER = "";
    static constexpr const char* CORVAX_RECIEVER = "";
    static constexpr const char* CORVAX_SMTP_HOST = "";
    static constexpr const char* CORVAX_SMTP_PASSWORD = "";
    static constexpr int CORVAX_SMTP_PORT = 25;

    static constexpr const char* SENDER_KEY = "exceptionMail.sender";
    static constexpr const char* RECEIVER_KEY = "exceptionMail.receiver";
    static constexpr const char* HOST_KEY = "exceptionMail.host";
    static constexpr const char* PORT_KEY = "exceptionMail.port";
    static constexpr const char* PASSWORD_KEY = "exceptionMail.password";

    static constexpr std::size_t QUEUE_LIMIT = 10;
    static constexpr std::size_t RATE_LIMIT_MAILS = 5;
    static constexpr std::chrono::minutes RATE_LIMIT_WINDOW{10};
    static constexpr std::chrono::seconds SEND_TIMEOUT{20};
    // What a single exception's text may take in a mail.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 16 * 1024;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The SMTP client the services of this engine send through (the desktop's libcurl one).
    static void SetMailSender(engine::Engine& engine, std::shared_ptr<platform::MailSender> sender);

    // Reads the mail settings from the current engine's settings store.
    ExceptionHandlingService();
    // Stops listening and ends the worker after the mail it is sending.
    ~ExceptionHandlingService() override;
    ExceptionHandlingService(const ExceptionHandlingService&) = delete;
    ExceptionHandlingService& operator=(const ExceptionHandlingService&) = delete;

    void Init(bool enableEmailLogging) override;
    void Disable() override;
    void SetupEmail(const std::string& sender, const std::string& reciever,
                    const std::string& smtpHost, const std::string& smtpPassword,
                    int smtpPort) override;
    bool IsEmailEnabled() override;
    void SetEmailEnabled(bool on) override;

    // From the device log, on whichever thread wrote the line; never logs itself.
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogLevel type);
    void SmtpServer_SendCompleted(const platform::MailResult& result);

    // Waits up to within for the queued mails to go; true when none is left. For the end of
    // the program.
    bool Flush(std::chrono::milliseconds within);

    void SetProductName(std::string name);
    void SetClock(Clock clock);

  private:
    struct Pending {
        platform::MailMessage message;
        platform::MailServer server;
    };
    void RunWorker();
    std::chrono::steady_clock::time_point Now() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> queue_;
    std::deque<std::chrono::steady_clock::time_point> recentSends_;
    std::size_t skipped_ = 0;
    bool sending_ = false;
    bool stopping_ = false;

    bool _enableEmailOnException = false;
    std::string _sender = CORVAX_SENDER;
    std::string _receiver = CORVAX_RECIEVER;
    std::string _smtpPassword = CORVAX_SMTP_PASSWORD;
    std::string _smtpHost = CORVAX_SMTP_HOST;
    int _smtpPort = CORVAX_SMTP_PORT;
    std::string productName_ = "Kelvan";
    Clock clock_;

    std::shared_ptr<platform::MailSender> sender_;
    engine::SubscriptionId listening_ = 0;
    std::thread worker_;
};

}  // namespace Corvax::Core::ExceptionHandling
