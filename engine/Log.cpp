#include "engine/Log.h"

#include <mutex>

namespace engine {

namespace {

struct LogState {
    Event<LogLevel, const std::string&> messageReceived;
    std::FILE* echo = nullptr;
    LogLevel echoFrom = LogLevel::Information;
    std::recursive_mutex mutex;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "information";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "unknown";
}

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Worker threads may log too; the lock keeps lines whole. Recursive, because a
    // subscriber may log in turn.
    std::lock_guard lock(state.mutex);
    const std::string line(text);
    if (state.echo && level >= state.echoFrom) {
        std::fprintf(state.echo, "[%s] %s\n", LogLevelName(level), line.c_str());
        std::fflush(state.echo);
    }
    state.messageReceived.Raise(level, line);
}

Event<LogLevel, const std::string&>& Debug::MessageReceived() {
    return State().messageReceived;
}

SubscriptionId Debug::Listen(std::function<void(LogLevel, const std::string&)> handler) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.messageReceived.Subscribe(std::move(handler));
}

void Debug::StopListening(SubscriptionId id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.messageReceived.Unsubscribe(id);
}

void Debug::SetEcho(std::FILE* stream, LogLevel least) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = stream;
    state.echoFrom = least;
}

}  // namespace engine
