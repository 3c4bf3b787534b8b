#include "engine/Log.h"

#include <mutex>

namespace engine {

namespace {

struct LogState {
    Event<LogLevel, const std::string&> messageReceived;
    std::FILE* echo = nullptr;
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
    if (state.echo) {
        std::fprintf(state.echo, "[%s] %s\n", LogLevelName(level), line.c_str());
        std::fflush(state.echo);
    }
    state.messageReceived.Raise(level, line);
}

Event<LogLevel, const std::string&>& Debug::MessageReceived() {
    return State().messageReceived;
}

void Debug::SetEcho(std::FILE* stream) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = stream;
}

}  // namespace engine
