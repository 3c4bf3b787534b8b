#include "core/exceptions/ExceptionHandlingService.h"

#include <execinfo.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"

namespace Corvax::Core::ExceptionHandling {

namespace {

struct MailSenders {
    std::shared_ptr<platform::MailSender> sender;
};

// Where the exception was logged from, one frame a line.
std::string StackTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count),
                                                       &std::free);
    std::string out;
    // The first frames are this reporter and the log itself.
    for (int i = 3; names && i < count; ++i)
        out += std::string(names.get()[i]) + "\n";
    return out;
}

}  // namespace

void ExceptionHandlingService::SetMailSender(engine::Engine& engine,
                                             std::shared_ptr<platform::MailSender> sender) {
    engine.ClassWide<MailSenders>().sender = std::move(sender);
}

ExceptionHandlingService::ExceptionHandlingService() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    sender_ = current->ClassWide<MailSenders>().sender;
    try {
        const platform::SettingsStore& store = current->settings();
        _sender = store.GetString(SENDER_KEY, CORVAX_SENDER);
        _receiver = store.GetString(RECEIVER_KEY, CORVAX_RECIEVER);
        _smtpHost = store.GetString(HOST_KEY, CORVAX_SMTP_HOST);
        _smtpPassword = store.GetString(PASSWORD_KEY, CORVAX_SMTP_PASSWORD);
        // Kept as a number, or as text as kelvan-settings writes it; anything else is ignored.
        int port = store.GetInt(PORT_KEY, CORVAX_SMTP_PORT);
        const std::string portText = store.GetString(PORT_KEY, "");
        if (!portText.empty()) {
            int parsed = 0;
            const auto [end, error] =
                std::from_chars(portText.data(), portText.data() + portText.size(), parsed);
            port = (error == std::errc{} && end == portText.data() + portText.size())
                       ? parsed
                       : CORVAX_SMTP_PORT;
        }
        _smtpPort = (port >= 1 && port <= 65535) ? port : CORVAX_SMTP_PORT;
    } catch (const std::logic_error&) {
        // No settings store: the mail stays unset until SetupEmail.
    }
}

ExceptionHandlingService::~ExceptionHandlingService() {
    Disable();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ExceptionHandlingService::Init(bool enableEmailLogging) {
    {
        std::lock_guard lock(mutex_);
        _enableEmailOnException = enableEmailLogging;
        if (listening_) return;
    }
    // Outside this service's lock: the log calls HandleLog under its own lock, which then takes
    // this one.
    const engine::SubscriptionId id =
        engine::Debug::Listen([this](engine::LogLevel level, const std::string& text) {
            HandleLog(text, level == engine::LogLevel::Exception ? StackTrace() : "", level);
        });
    std::lock_guard lock(mutex_);
    listening_ = id;
}

void ExceptionHandlingService::Disable() {
    engine::SubscriptionId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = std::exchange(listening_, 0);
    }
    if (id) engine::Debug::StopListening(id);
}

void ExceptionHandlingService::SetupEmail(const std::string& sender, const std::string& reciever,
                                          const std::string& smtpHost,
                                          const std::string& smtpPassword, int smtpPort) {
    std::lock_guard lock(mutex_);
    _sender = sender;
    _receiver = reciever;
    _smtpHost = smtpHost;
    _smtpPassword = smtpPassword;
    _smtpPort = smtpPort;
}

bool ExceptionHandlingService::IsEmailEnabled() {
    std::lock_guard lock(mutex_);
    return _enableEmailOnException;
}

void ExceptionHandlingService::SetEmailEnabled(bool on) {
    std::lock_guard lock(mutex_);
    _enableEmailOnException = on;
}

void ExceptionHandlingService::SetProductName(std::string name) {
    std::lock_guard lock(mutex_);
    productName_ = std::move(name);
}

void ExceptionHandlingService::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

std::chrono::steady_clock::time_point ExceptionHandlingService::Now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ExceptionHandlingService::HandleLog(const std::string& logString,
                                         const std::string& stackTrace, engine::LogLevel type) {
    if (type != engine::LogLevel::Exception) return;
    {
        std::lock_guard lock(mutex_);
        if (!_enableEmailOnException || stopping_) return;
        const auto now = Now();
        while (!recentSends_.empty() && now - recentSends_.front() >= RATE_LIMIT_WINDOW)
            recentSends_.pop_front();
        if (recentSends_.size() >= RATE_LIMIT_MAILS || queue_.size() >= QUEUE_LIMIT) {
            ++skipped_;
            return;
        }
        recentSends_.push_back(now);
        Pending mail;
        mail.message.from = _sender;
        mail.message.to = _receiver;
        mail.message.subject = "Exception Log:" + productName_;
        mail.message.body = "Output:\n" + logString.substr(0, MAX_MESSAGE_BYTES) + "\n\nStack:\n" +
                            stackTrace.substr(0, MAX_MESSAGE_BYTES);
        mail.server = {_smtpHost, _smtpPort, _sender, _smtpPassword};
        queue_.push_back(std::move(mail));
        if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
    }
    wake_.notify_one();
}

void ExceptionHandlingService::SmtpServer_SendCompleted(const platform::MailResult& result) {
    if (!result.sent)
        engine::Debug::LogWarning("The exception mail was not sent: " + result.detail);
    engine::Debug::Log("Email Send Completed");
}

void ExceptionHandlingService::RunWorker() {
    for (;;) {
        Pending mail;
        std::size_t skipped = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping drops what waits: the end of the program flushes first if it wants.
            if (stopping_ || queue_.empty()) return;
            mail = std::move(queue_.front());
            queue_.pop_front();
            sending_ = true;
            skipped = std::exchange(skipped_, 0);
        }
        if (skipped > 0)
            engine::Debug::LogWarning("Exception mails left out by the rate limit: " +
                                      std::to_string(skipped));
        const platform::MailResult result =
            sender_ ? sender_->Send(mail.server, mail.message, SEND_TIMEOUT)
                    : platform::MailResult{false, "no mail client in this program"};
        SmtpServer_SendCompleted(result);
        {
            std::lock_guard lock(mutex_);
            sending_ = false;
        }
        idle_.notify_all();
    }
}

bool ExceptionHandlingService::Flush(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, within, [this] { return queue_.empty() && !sending_; });
}

}  // namespace Corvax::Core::ExceptionHandling
