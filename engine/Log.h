#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

enum class LogLevel { Information, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

// The device log: the platform's log that every debug line of the app goes to.
// Subscribers receive each line with its level; an optional echo stream mirrors the lines
// from a chosen level up.
class Debug {
  public:
    static void Log(std::string_view text) { Write(LogLevel::Information, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    static void LogException(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
    static void Write(LogLevel level, std::string_view text);

    // Raised for every line, on the thread that wrote it (the main thread in the app).
    static Event<LogLevel, const std::string&>& MessageReceived();
    // Subscribes to MessageReceived under the log's lock, for a listener that must not miss
    // or race a line written by another thread.
    [[nodiscard]] static SubscriptionId Listen(std::function<void(LogLevel, const std::string&)>);
    static void StopListening(SubscriptionId id);

    // Mirrors the lines of level least and above to stream (nullptr: no echo, the default).
    static void SetEcho(std::FILE* stream, LogLevel least = LogLevel::Information);
};

}  // namespace engine
