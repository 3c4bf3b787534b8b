#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built kelvan-proto and collects both of its streams and its exit status.
Outcome RunKelvanProto(const std::vector<std::string>& args) {
    std::array<int, 2> outPipe{};
    std::array<int, 2> errPipe{};
    if (pipe(outPipe.data()) != 0 || pipe(errPipe.data()) != 0) return {};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }

    std::string path = KELVAN_PROTO_PATH;
    std::vector<std::string> storage{path};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);

    Outcome run;
    std::array<pollfd, 2> fds{{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    int open = 2;
    while (spawned == 0 && open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

TEST(KelvanProtoProcessTest, EncodedPacketGoesToStandardOutput) {
    const Outcome run = RunKelvanProto({"encode", "PlaySequence", "1", "194"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "17 01 C2 00\n");
    EXPECT_EQ(run.err, "");
}

TEST(KelvanProtoProcessTest, PowerDownPrintsItsTwoPacketsOnePerLine) {
    const Outcome run = RunKelvanProto({"encode", "PowerDownToy"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "50 8D\n50 91\n");
}

TEST(KelvanProtoProcessTest, DurationPrintsShortestFloatTexts) {
    const Outcome run = RunKelvanProto({"duration", "36"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "7.096875 6.596875\n");
}

TEST(KelvanProtoProcessTest, HlsPrintsTheSequenceName) {
    const Outcome run = RunKelvanProto({"hls", "23"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "e_HLS_Bumped_08\n");
}

TEST(KelvanProtoProcessTest, OutOfRangeValueExitsWithTwoAndOneErrorLine) {
    const Outcome run = RunKelvanProto({"encode", "SetToyVolume", "256"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kelvan-proto: SetToyVolume: volume 256 is out of range 0..255\n");
}

TEST(KelvanProtoProcessTest, MissingArgumentsPrintUsageAndExitWithTwo) {
    const Outcome run = RunKelvanProto({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "usage: kelvan-proto encode OPERATION [ARG...] | hex TEXT | decode HEX | duration ID "
              "| hls ID\n");
}

TEST(KelvanProtoProcessTest, UnknownSubcommandPrintsUsageAndExitsWithTwo) {
    const Outcome run = RunKelvanProto({"frobnicate", "04"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("usage: kelvan-proto ")) << run.err;
}

TEST(KelvanProtoProcessTest, DecodePrintsOneJsonLine) {
    const Outcome run = RunKelvanProto({"decode", "17 01 C2 00"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "HIGH_LEVEL", "ID": 194})"
                       "\n");
    EXPECT_EQ(run.err, "");
}

TEST(KelvanProtoProcessTest, DecodeOfShortMessageReportsOnStandardOutputAndExitsWithOne) {
    const Outcome run = RunKelvanProto({"decode", "22"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, R"({"error": "INDICATE_BATTERY_LEVEL needs 2 bytes, got 1"})"
                       "\n");
    EXPECT_EQ(run.err, "");
}

TEST(KelvanProtoProcessTest, DecodeOfTextThatIsNotHexadecimalExitsWithTwo) {
    const Outcome run = RunKelvanProto({"decode", "22 xy"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kelvan-proto: decode: \"22 xy\" is not hexadecimal text\n");
}

}  // namespace
