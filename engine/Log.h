#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

enum class LogLevel { Information, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

// The device log: the platform's log that every debug line of the app goes to.
// Subscribers receive each line with its level; an optional echo stream mirrors them.
class Debug {
  public:
    static void Log(std::string_view text) { Write(LogLevel::Information, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    static void LogException(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
    static void Write(LogLevel level, std::string_view text);

    // Raised for every line, on the thread that wrote it (the main thread in the app).
    static Event<LogLevel, const std::string&>& MessageReceived();

    // Mirrors every line to stream (nullptr: no echo, the default).
    static void SetEcho(std::FILE* stream);
};

}  // namespace engine
