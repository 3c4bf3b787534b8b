#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

using engine::Debug;
using engine::LogLevel;

// A temporary file as the echo stream; the echo is switched off again at the end.
class EchoFile {
  public:
    EchoFile() : file_(std::tmpfile(), &std::fclose) {}
    ~EchoFile() { Debug::SetEcho(nullptr); }
    EchoFile(const EchoFile&) = delete;
    EchoFile& operator=(const EchoFile&) = delete;
    std::FILE* get() const { return file_.get(); }
    std::string Text() const {
        std::fflush(file_.get());
        std::rewind(file_.get());
        std::string text;
        for (int c; (c = std::fgetc(file_.get())) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }

  private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

void WriteOneOfEach() {
    Debug::Log("a step");
    Debug::LogWarning("a doubt");
    Debug::LogError("a failure");
}

struct EchoCase {
    const char* name;
    LogLevel least;
    std::string echoed;
};

class LogEcho : public testing::TestWithParam<EchoCase> {};

TEST_P(LogEcho, MirrorsTheLinesFromItsLevelUp) {
    EchoFile echo;
    ASSERT_NE(echo.get(), nullptr);
    Debug::SetEcho(echo.get(), GetParam().least);
    WriteOneOfEach();
    EXPECT_EQ(echo.Text(), GetParam().echoed);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogEcho,
    testing::Values(EchoCase{"Everything", LogLevel::Information,
                             "[information] a step\n[warning] a doubt\n[error] a failure\n"},
                    EchoCase{"WarningsAndErrors", LogLevel::Warning,
                             "[warning] a doubt\n[error] a failure\n"},
                    EchoCase{"ErrorsOnly", LogLevel::Error, "[error] a failure\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogListen, HearsLinesFromOtherThreadsUntilItStops) {
    std::vector<std::string> heard;
    const auto id = Debug::Listen([&](LogLevel level, const std::string& text) {
        heard.push_back(LogLevelName(level) + (": " + text));
    });
    std::thread([] { Debug::LogWarning("from a worker"); }).join();
    Debug::StopListening(id);
    Debug::LogWarning("after the end");
    EXPECT_EQ(heard, (std::vector<std::string>{"warning: from a worker"}));
}

}  // namespace
