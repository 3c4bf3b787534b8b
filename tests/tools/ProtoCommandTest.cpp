#include "tools/proto/ProtoCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace kelvan {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Proto(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunProto(views, out, err);
    return {status, out.str(), err.str()};
}

// The arguments as one printable line, so that they can name a test case.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        if (!text.empty()) text += ' ';
        text += '"';
        for (const char c : arg)
            text += (c >= 0x20 && c < 0x7F) ? c : '?';
        text += '"';
    }
    return text;
}

struct SuccessCase {
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << Joined(c.args);
}

class ProtoSucceeds : public testing::TestWithParam<SuccessCase> {};

TEST_P(ProtoSucceeds, PrintsTheResultAndNothingElse) {
    const Outcome run = Proto(GetParam().args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

std::vector<std::string> Encode(std::vector<std::string> args) {
    args.insert(args.begin(), "encode");
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, ProtoSucceeds,
    testing::Values(
        SuccessCase{Encode({"SendKeepalive"}), "50 8D\n"},
        SuccessCase{Encode({"RequestBatteryLevel"}), "22\n"},
        SuccessCase{Encode({"SendDisconnectMessageToToy"}), "50 00\n"},
        SuccessCase{Encode({"ExitAppMode"}), "50 00\n"},
        SuccessCase{Encode({"AppModeSignal", "-2"}), "50 FE FF\n"},
        SuccessCase{Encode({"AppModeSignal", "32767"}), "50 FF 7F\n"},
        SuccessCase{Encode({"PowerDownToy"}), "50 8D\n50 91\n"},
        SuccessCase{Encode({"SetRawIMUDataReporting", "1"}), "01 01\n"},
        SuccessCase{Encode({"RequestGestureState"}), "02\n"},
        SuccessCase{Encode({"RequestButtonState"}), "03\n"},
        SuccessCase{Encode({"SendAuthenticationRequest", "1", "a1b2c3d4e5f6"}),
                    "04 01 A1 B2 C3 D4 E5 F6\n"},
        SuccessCase{Encode({"SendAuthenticationRequest", "0", "0123456789AB"}),
                    "04 00 01 23 45 67 89 AB\n"},
        SuccessCase{Encode({"SetIRStateReporting", "257"}), "05 01\n"},
        SuccessCase{Encode({"QuerySpecialModeState", "3"}), "08 03\n"},
        SuccessCase{Encode({"RequestChaseModeState"}), "08 01\n"},
        SuccessCase{Encode({"TriggerGuardMode"}), "09 01\n"},
        SuccessCase{Encode({"ExitGuardMode"}), "09 00\n"},
        SuccessCase{Encode({"DecrementSqueakLevel"}), "0A\n"},
        SuccessCase{Encode({"SetSqueakLevel", "65535"}), "0B FF\n"},
        SuccessCase{Encode({"GetSqueakLevel"}), "0D\n"},
        SuccessCase{Encode({"QueryDrivingSpeed"}), "0E\n"},
        SuccessCase{Encode({"QueryDrivingDirection"}), "0F\n"},
        SuccessCase{Encode({"StartAudioPlaylist", "258"}), "10 02 01\n"},
        SuccessCase{Encode({"EnqueueSequenceCommand", "35840"}), "11 00 8C\n"},
        SuccessCase{Encode({"EnqueueNoseToFaceForwardThenStopDriving"}), "11 00 8C E8 13 00 DC\n"},
        SuccessCase{Encode({"EnqueueStopDriving"}), "11 E8 13 00 DC\n"},
        SuccessCase{Encode({"StopSequenceQueuePlayback"}), "12\n"},
        SuccessCase{Encode({"CheckSequenceQueueFreespace"}), "13\n"},
        SuccessCase{Encode({"SetLED", "1", "255", "10"}), "15 01 FF 0A\n"},
        SuccessCase{Encode({"SetLED", "1", "255", "10", "2", "0", "10"}), "15 01 FF 0A 02 00 0A\n"},
        SuccessCase{Encode({"SetLED", "1", "255", "10", "2", "0", "10", "3", "128", "0"}),
                    "15 01 FF 0A 02 00 0A 03 80 00\n"},
        SuccessCase{Encode({"PlaySequence", "1", "194"}), "17 01 C2 00\n"},
        SuccessCase{Encode({"PlaySequence", "0", "-1"}), "17 00 FF FF\n"},
        SuccessCase{Encode({"StartSequence", "4", "1000"}), "17 04 E8 03\n"},
        SuccessCase{Encode({"StopSequenceAll"}), "18 27\n"},
        SuccessCase{Encode({"StopSequenceAllExceptAudio"}), "18 23\n"},
        SuccessCase{Encode({"StopSequenceType", "5"}), "18 20\n"},
        SuccessCase{Encode({"StopSequenceType", "0"}), "18 01\n"},
        SuccessCase{Encode({"CheckToyVolume"}), "20\n"},
        SuccessCase{Encode({"SetToyVolume", "7"}), "21 07\n"},
        SuccessCase{Encode({"RequestFirmwareVersion"}), "23\n"},
        SuccessCase{Encode({"SetRCDrivingDirection", "-128"}), "80 80\n"},
        SuccessCase{Encode({"SetRCDrivingSpeed", "-100"}), "81 9C\n"},
        SuccessCase{Encode({"SetRCDrivingDistance", "127"}), "82 7F\n"},
        SuccessCase{Encode({"SetRCDrivingSpeedAndDirection", "-60", "25"}), "83 C4 00 00 00 19\n"},
        SuccessCase{Encode({"SetPIDParameters", "2", "66051", "0", "10"}),
                    "90 02 03 02 01 00 00 00 00 00 0A 00 00 00\n"},
        SuccessCase{Encode({"SetPIDParameters", "0", "4294967295", "1", "0"}),
                    "90 00 FF FF FF FF 01 00 00 00 00 00 00 00\n"},
        SuccessCase{Encode({"RequestPIDParameters", "3"}), "91 03\n"},
        SuccessCase{Encode({"SendString2Toy", "0x04-01"}), "04 01\n"},
        SuccessCase{Encode({"SendString2Toy", "abc", "0"}), "AB C0\n"},
        // The Nordic destination takes no packet, so there is nothing to print.
        SuccessCase{Encode({"SendString2Toy", "abc", "1"}), ""},
        SuccessCase{Encode({"SendData2Toy", "23", "1", "194", "0"}), "17 01 C2 00\n"},
        SuccessCase{Encode({"SendData2Toy", "255"}), "FF\n"}));

INSTANTIATE_TEST_SUITE_P(OtherCommands, ProtoSucceeds,
                         testing::Values(SuccessCase{{"hex", "04-01"}, "04 01\n"},
                                         SuccessCase{{"hex", "0x0401"}, "04 01\n"},
                                         SuccessCase{{"hex", "ABC"}, "AB C0\n"},
                                         SuccessCase{{"duration", "36"}, "7.096875 6.596875\n"},
                                         SuccessCase{{"duration", "0"}, "1.025625 1.025625\n"},
                                         SuccessCase{{"duration", "77"}, "2 1.567875\n"},
                                         SuccessCase{{"duration", "129"}, "12.0625 0\n"},
                                         SuccessCase{{"duration", "133"}, "0 0\n"},
                                         SuccessCase{{"duration", "195"}, "0.96072036 0.80425\n"},
                                         SuccessCase{{"duration", "200"}, "2.1555624 2.1555624\n"},
                                         SuccessCase{{"duration", "255"}, "0 0\n"},
                                         SuccessCase{{"hls", "0"}, "e_HLS_Annoyed_01\n"},
                                         SuccessCase{{"hls", "133"}, "e_HLS_LED_Battery4\n"},
                                         SuccessCase{{"hls", "200"}, "e_HLS_Wake_04\n"}));

struct ErrorCase {
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << Joined(c.args);
}

class ProtoFails : public testing::TestWithParam<ErrorCase> {};

TEST_P(ProtoFails, ExplainsOnOneLineAndPrintsNothing) {
    const Outcome run = Proto(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_EQ(run.err, GetParam().err + "\n");
}

const std::string kUsage =
    "usage: kelvan-proto encode OPERATION [ARG...] | hex TEXT | duration ID | hls ID";

INSTANTIATE_TEST_SUITE_P(Usage, ProtoFails,
                         testing::Values(ErrorCase{{}, kUsage}, ErrorCase{{"decode"}, kUsage},
                                         ErrorCase{{"Encode", "SendKeepalive"}, kUsage},
                                         ErrorCase{{""}, kUsage}));

INSTANTIATE_TEST_SUITE_P(
    BadArguments, ProtoFails,
    testing::Values(
        ErrorCase{{"encode"}, "kelvan-proto: encode takes an operation name"},
        ErrorCase{Encode({"PlaySequenceNow", "1"}),
                  "kelvan-proto: unknown operation \"PlaySequenceNow\""},
        ErrorCase{Encode({"playsequence", "1", "194"}),
                  "kelvan-proto: unknown operation \"playsequence\""},
        ErrorCase{Encode({"PlaySequence", "1"}),
                  "kelvan-proto: PlaySequence takes 2 arguments (sequenceType index), got 1"},
        ErrorCase{Encode({"SendKeepalive", "1"}),
                  "kelvan-proto: SendKeepalive takes 0 arguments, got 1"},
        ErrorCase{Encode({"SetToyVolume"}),
                  "kelvan-proto: SetToyVolume takes 1 argument (volume), got 0"},
        ErrorCase{Encode({"SetLED", "1", "2", "3", "4"}),
                  "kelvan-proto: SetLED takes 3, 6 or 9 arguments, got 4"},
        ErrorCase{Encode({"SendString2Toy"}),
                  "kelvan-proto: SendString2Toy takes 1 or 2 arguments, got 0"},
        ErrorCase{Encode({"SendData2Toy"}),
                  "kelvan-proto: SendData2Toy takes 1 or more arguments (data...), got 0"},
        ErrorCase{Encode({"SetToyVolume", "256"}),
                  "kelvan-proto: SetToyVolume: volume 256 is out of range 0..255"},
        ErrorCase{Encode({"SetToyVolume", "-1"}),
                  "kelvan-proto: SetToyVolume: volume -1 is out of range 0..255"},
        ErrorCase{Encode({"SetRCDrivingSpeed", "128"}),
                  "kelvan-proto: SetRCDrivingSpeed: speed 128 is out of range -128..127"},
        ErrorCase{Encode({"SetRCDrivingSpeedAndDirection", "0", "-129"}),
                  "kelvan-proto: SetRCDrivingSpeedAndDirection: direction -129 is out of range "
                  "-128..127"},
        ErrorCase{Encode({"PlaySequence", "1", "32768"}),
                  "kelvan-proto: PlaySequence: index 32768 is out of range -32768..32767"},
        ErrorCase{Encode({"StartAudioPlaylist", "65536"}),
                  "kelvan-proto: StartAudioPlaylist: val 65536 is out of range 0..65535"},
        ErrorCase{Encode({"SetPIDParameters", "0", "4294967296", "0", "0"}),
                  "kelvan-proto: SetPIDParameters: pValue 4294967296 is out of range "
                  "0..4294967295"},
        ErrorCase{Encode({"SetPIDParameters", "0", "0", "0", "99999999999999999999"}),
                  "kelvan-proto: SetPIDParameters: dValue \"99999999999999999999\" is out of "
                  "range 0..4294967295"},
        ErrorCase{Encode({"StopSequenceType", "6"}),
                  "kelvan-proto: StopSequenceType: offset 6 is out of range 0..5"},
        ErrorCase{Encode({"QuerySpecialModeState", "0"}),
                  "kelvan-proto: QuerySpecialModeState: mode 0 is out of range 1..3"},
        ErrorCase{Encode({"StartSequence", "6", "1"}),
                  "kelvan-proto: StartSequence: type 6 is out of range 0..5"},
        ErrorCase{Encode({"SendString2Toy", "0401", "2"}),
                  "kelvan-proto: SendString2Toy: destination 2 is out of range 0..1"},
        ErrorCase{Encode({"SetIRStateReporting", "abc"}),
                  "kelvan-proto: SetIRStateReporting: val \"abc\" is not a decimal integer"},
        ErrorCase{Encode({"SetToyVolume", "0x10"}),
                  "kelvan-proto: SetToyVolume: volume \"0x10\" is not a decimal integer"},
        ErrorCase{Encode({"SetToyVolume", "+5"}),
                  "kelvan-proto: SetToyVolume: volume \"+5\" is not a decimal integer"},
        ErrorCase{Encode({"SetToyVolume", " 5"}),
                  "kelvan-proto: SetToyVolume: volume \" 5\" is not a decimal integer"},
        ErrorCase{Encode({"SetToyVolume", ""}),
                  "kelvan-proto: SetToyVolume: volume \"\" is not a decimal integer"},
        ErrorCase{Encode({"SetToyVolume", "1.5"}),
                  "kelvan-proto: SetToyVolume: volume \"1.5\" is not a decimal integer"},
        ErrorCase{Encode({"SendData2Toy", "1", "300"}),
                  "kelvan-proto: SendData2Toy: data 300 is out of range 0..255"},
        ErrorCase{Encode({"SendString2Toy", "xyz"}),
                  "kelvan-proto: \"xyz\" holds no hexadecimal digits"},
        ErrorCase{{"hex", "--"}, "kelvan-proto: \"--\" holds no hexadecimal digits"},
        ErrorCase{{"hex", "0x"}, "kelvan-proto: \"0x\" holds no hexadecimal digits"},
        ErrorCase{{"hex"}, "kelvan-proto: hex takes 1 argument (text), got 0"},
        ErrorCase{{"hex", "04", "01"}, "kelvan-proto: hex takes 1 argument (text), got 2"},
        ErrorCase{{"duration"}, "kelvan-proto: duration takes 1 argument (id), got 0"},
        ErrorCase{{"duration", "256"}, "kelvan-proto: duration: id 256 is out of range 0..255"},
        ErrorCase{{"duration", "x"}, "kelvan-proto: duration: id \"x\" is not a decimal integer"},
        ErrorCase{{"hls", "201"}, "kelvan-proto: hls: no sequence has id 201"},
        ErrorCase{{"hls", "255"}, "kelvan-proto: hls: no sequence has id 255"},
        ErrorCase{{"hls", "-1"}, "kelvan-proto: hls: id -1 is out of range 0..255"},
        ErrorCase{{"hls", "1", "2"}, "kelvan-proto: hls takes 1 argument (id), got 2"},
        // Control characters in an argument must not break the message over lines.
        ErrorCase{Encode({"Play\nSequence"}),
                  "kelvan-proto: unknown operation \"Play\\x0ASequence\""},
        ErrorCase{Encode({"SetToyVolume", "7\r\n"}),
                  "kelvan-proto: SetToyVolume: volume \"7\\x0D\\x0A\" is not a decimal integer"}));

}  // namespace
}  // namespace kelvan
