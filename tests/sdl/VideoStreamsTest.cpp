#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "backends/sdl/FfmpegVideoStreams.h"
#include "tests/sdl/MediaTestVideo.h"
#include "tests/support/TempFolder.h"

namespace {

// An HTTP server on 127.0.0.1 for the test's lifetime.
struct LocalServer {
    LocalServer() = default;
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~LocalServer() {
        server.stop();
        if (listener.joinable()) listener.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    httplib::Server server;
    int port = 0;
    std::thread listener;
};

// Waits, in real time since the stream decodes on its own thread, until the condition holds.
template <typename Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 10000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

TEST(FfmpegVideoStreams, AServedVideoIsDecodedFrameByFrameToItsEnd) {
    testsupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(sdltest::WriteGreyVideo(folder / "grey.mp4", 4, 30, error)) << error;
    std::ifstream in(folder / "grey.mp4", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    LocalServer local;
    local.server.Get("/grey.mp4", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(bytes, "video/mp4");
    });
    local.Start();

    backends::FfmpegVideoStreams streams;
    auto stream = streams.Open(local.Url("/grey.mp4"));
    std::optional<platform::Picture> frame;
    const auto taken = [&] {
        if (!frame) frame = stream->TakeFrame();
        return frame.has_value();
    };
    ASSERT_TRUE(WaitFor(taken)) << stream->Error();
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 32);
    EXPECT_TRUE(WaitFor([&] { return stream->Ended(); }));
    EXPECT_EQ(stream->Error(), "");
}

TEST(FfmpegVideoStreams, OnlySecureOrLocalAddressesAreOpened) {
    backends::FfmpegVideoStreams streams;
    for (const char* address :
         {"file:///etc/passwd", "http://example.com/a.mp4", "/tmp/a.mp4", "concat:a|b", ""}) {
        auto stream = streams.Open(address);
        EXPECT_TRUE(stream->Ended()) << address;
        EXPECT_FALSE(stream->Error().empty()) << address;
        EXPECT_FALSE(stream->TakeFrame()) << address;
    }
}

TEST(FfmpegVideoStreams, AnAddressThatServesNoVideoEndsWithAnError) {
    LocalServer local;
    local.server.Get("/junk", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("this is not a video", "video/mp4");
    });
    local.Start();
    backends::FfmpegVideoStreams streams;
    auto stream = streams.Open(local.Url("/junk"));
    EXPECT_TRUE(WaitFor([&] { return stream->Ended(); }));
    EXPECT_FALSE(stream->Error().empty());
}

}  // namespace
