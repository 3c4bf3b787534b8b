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
    "usage: kelvan-proto encode OPERATION [ARG...] | hex TEXT | decode HEX | duration ID | hls "
    "ID";

INSTANTIATE_TEST_SUITE_P(Usage, ProtoFails,
                         testing::Values(ErrorCase{{}, kUsage}, ErrorCase{{"frobnicate"}, kUsage},
                                         ErrorCase{{"Decode", "22 05"}, kUsage},
                                         ErrorCase{{"Encode", "SendKeepalive"}, kUsage},
                                         ErrorCase{{""}, kUsage}));

// Only hexadecimal digits, blanks, tabs, '-' and ':' and one leading "0x" are hexadecimal text.
INSTANTIATE_TEST_SUITE_P(
    DecodeOfTextThatIsNotHexadecimal, ProtoFails,
    testing::Values(
        ErrorCase{{"decode", "zz"}, "kelvan-proto: decode: \"zz\" is not hexadecimal text"},
        ErrorCase{{"decode", "22 G5"}, "kelvan-proto: decode: \"22 G5\" is not hexadecimal text"},
        ErrorCase{{"decode", "22,05"}, "kelvan-proto: decode: \"22,05\" is not hexadecimal text"},
        ErrorCase{{"decode", "0x22 0x05"},
                  "kelvan-proto: decode: \"0x22 0x05\" is not hexadecimal text"},
        ErrorCase{{"decode", " 0x2205"},
                  "kelvan-proto: decode: \" 0x2205\" is not hexadecimal text"},
        ErrorCase{{"decode", "22\n05"},
                  "kelvan-proto: decode: \"22\\x0A05\" is not hexadecimal text"},
        ErrorCase{{"decode",
                   "22\xC3\xA9"
                   "05"},
                  "kelvan-proto: decode: \"22\\xC3\\xA905\" is not hexadecimal text"},
        ErrorCase{{"decode", ""}, "kelvan-proto: decode: \"\" holds no hexadecimal digits"},
        ErrorCase{{"decode", "--"}, "kelvan-proto: decode: \"--\" holds no hexadecimal digits"},
        ErrorCase{{"decode", "0x"}, "kelvan-proto: decode: \"0x\" holds no hexadecimal digits"},
        ErrorCase{{"decode", " - : "},
                  "kelvan-proto: decode: \" - : \" holds no hexadecimal digits"}));

// "-1" decoded as the opcode 0x10: a '-' before a digit that follows none is a sign.
INSTANTIATE_TEST_SUITE_P(
    DecodeOfASignedNumber, ProtoFails,
    testing::Values(ErrorCase{{"decode", "-1"},
                              "kelvan-proto: decode: \"-1\" is not hexadecimal "
                              "text (a message has no sign)"},
                    ErrorCase{{"decode", "22 -05"},
                              "kelvan-proto: decode: \"22 -05\" is not "
                              "hexadecimal text (a message has no sign)"},
                    ErrorCase{{"decode", "0x-22"},
                              "kelvan-proto: decode: \"0x-22\" is not "
                              "hexadecimal text (a message has no sign)"},
                    ErrorCase{{"decode", "+1"},
                              "kelvan-proto: decode: \"+1\" is not hexadecimal text"}));

// A long bad argument is cut in the message, which names its length and the first bad byte.
INSTANTIATE_TEST_SUITE_P(
    DecodeOfALongText, ProtoFails,
    testing::Values(ErrorCase{{"decode", std::string(100000, 'A') + "G"},
                              "kelvan-proto: decode: \"" + std::string(40, 'A') +
                                  "...\" (100001 bytes) is not hexadecimal text ('G' at byte "
                                  "100001)"},
                    ErrorCase{{"decode", std::string(100000, ' ')},
                              "kelvan-proto: decode: \"" + std::string(40, ' ') +
                                  "...\" (100000 bytes) holds no hexadecimal digits"},
                    ErrorCase{{"encode", std::string(5000, 'P')},
                              "kelvan-proto: unknown operation \"" + std::string(40, 'P') +
                                  "...\" (5000 bytes)"}));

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
        ErrorCase{{"decode"}, "kelvan-proto: decode takes 1 argument (HEX), got 0"},
        ErrorCase{{"decode", "22", "05"}, "kelvan-proto: decode takes 1 argument (HEX), got 2"},
        // Control characters in an argument must not break the message over lines.
        ErrorCase{Encode({"Play\nSequence"}),
                  "kelvan-proto: unknown operation \"Play\\x0ASequence\""},
        ErrorCase{Encode({"SetToyVolume", "7\r\n"}),
                  "kelvan-proto: SetToyVolume: volume \"7\\x0D\\x0A\" is not a decimal integer"}));

struct DecodeCase {
    std::string hex;
    std::string json;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.hex;
}

class ProtoDecodes : public testing::TestWithParam<DecodeCase> {};

TEST_P(ProtoDecodes, PrintsOneJsonObjectOnOneLine) {
    const Outcome run = Proto({"decode", GetParam().hex});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, GetParam().json + "\n");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryOpcode, ProtoDecodes,
    testing::Values(
        DecodeCase{"01 04 03 02 01 06 05 08 07 0A 09 0C 0B 0E 0D 10 0F",
                   R"({"opcode": "RAW_IMU_DATA", "dataTimeSTamp": 16909060, "accelX": 1286, )"
                   R"("accelY": 1800, "accelZ": 2314, "gyroX": 2828, "gyroY": 3342, )"
                   R"("gyroZ": 3856})"},
        DecodeCase{"01 FF FF FF FF FF FF 00 80 00 00 00 00 00 00 00 00",
                   R"({"opcode": "RAW_IMU_DATA", "dataTimeSTamp": 4294967295, "accelX": 65535, )"
                   R"("accelY": 32768, "accelZ": 0, "gyroX": 0, "gyroY": 0, "gyroZ": 0})"},
        DecodeCase{"02 40 00",
                   R"({"opcode": "INDICATE_GESTURE_STATE", "data": [2, 64, 0], "gesture": 64})"},
        // The gesture event receives the whole message, bytes after the layout too.
        DecodeCase{"02 00 02 09", R"({"opcode": "INDICATE_GESTURE_STATE", "data": [2, 0, 2, 9], )"
                                  R"("gesture": 512})"},
        DecodeCase{"03 02 00",
                   R"({"opcode": "INDICATE_BUTTON_STATE", "state": 2, "docked": true})"},
        DecodeCase{"03 01 00",
                   R"({"opcode": "INDICATE_BUTTON_STATE", "state": 1, "docked": false})"},
        DecodeCase{"03 FD FF",
                   R"({"opcode": "INDICATE_BUTTON_STATE", "state": 65533, "docked": false})"},
        DecodeCase{"04 01", R"({"opcode": "AUTHENTICATION_STATUS", "status": 1})"},
        DecodeCase{"05 70 00 00 70 00 00",
                   R"({"opcode": "INDICATE_IR_STATE", "left": true, "right": true})"},
        DecodeCase{"05 70 00 01 70 00 00",
                   R"({"opcode": "INDICATE_IR_STATE", "left": false, "right": true})"},
        DecodeCase{"05 00 00 00 00 00 00",
                   R"({"opcode": "INDICATE_IR_STATE", "left": false, "right": false})"},
        DecodeCase{"08 01 00",
                   R"({"opcode": "SPECIAL_MODE_REPORTING", "mode": "CHASE", "state": "STOPPED"})"},
        DecodeCase{"08 02 01", R"({"opcode": "SPECIAL_MODE_REPORTING", "mode": "HIGH_ALERT", )"
                               R"("state": "STARTED"})"},
        DecodeCase{"08 03 01", R"({"opcode": "SPECIAL_MODE_REPORTING", "mode": "GUARD_MODE", )"
                               R"("state": "STARTED"})"},
        DecodeCase{"08 00 02", R"({"opcode": "SPECIAL_MODE_REPORTING", "mode": 0, "state": 2})"},
        DecodeCase{"0C 01", R"({"opcode": "INDICATE_BALL_BUTTON_PRESSED", "state": 1})"},
        DecodeCase{"0D 05", R"({"opcode": "INDICATE_SQUEAK_LEVEL", "level": 5})"},
        DecodeCase{"0E F6", R"({"opcode": "INDICATE_DRIVING_SPEED", "speed": -10})"},
        DecodeCase{"0E 7F", R"({"opcode": "INDICATE_DRIVING_SPEED", "speed": 127})"},
        DecodeCase{"0F 80", R"({"opcode": "INDICATE_DRIVING_DIRECTION", "direction": -128})"},
        DecodeCase{"13 0A", R"({"opcode": "INDICATE_SEQUENCE_QUEUE_FREESPACE", "freeSpace": 10})"},
        DecodeCase{"17 01 C2 00",
                   R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "HIGH_LEVEL", "ID": 194})"},
        DecodeCase{"17 00 01 00", R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "MOTOR", "ID": 1})"},
        DecodeCase{"17 02 02 00",
                   R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "AUDIO_CH1", "ID": 2})"},
        DecodeCase{"17 03 03 00",
                   R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "AUDIO_CH2", "ID": 3})"},
        DecodeCase{"17 04 E8 03",
                   R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "MANUAL_HLS", "ID": 1000})"},
        DecodeCase{"17 05 FF FF",
                   R"({"opcode": "SEQUENCE_HAS_ENDED", "type": "MANUAL_MOTOR", "ID": 65535})"},
        DecodeCase{"17 06 00 00", R"({"opcode": "SEQUENCE_HAS_ENDED", "type": 6, "ID": 0})"},
        DecodeCase{"20 07", R"({"opcode": "INDICATE_TOY_VOLUME", "data": 7})"},
        DecodeCase{"22 64", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
        DecodeCase{"23 03", R"({"opcode": "INDICATE_FIRMWARE_VERSION", "data": 3})"},
        DecodeCase{"24 00",
                   R"({"opcode": "INDICATE_GUARD_MODE_ALARM_SOUNDING", "state": "COMPLETED"})"},
        DecodeCase{"24 01",
                   R"({"opcode": "INDICATE_GUARD_MODE_ALARM_SOUNDING", "state": "SOUNDING"})"},
        DecodeCase{"24 05", R"({"opcode": "INDICATE_GUARD_MODE_ALARM_SOUNDING", "state": 5})"},
        DecodeCase{"50 8D 00", R"({"opcode": "APP_MODE_SIGNAL", "data": 141})"},
        DecodeCase{"50 FF FF", R"({"opcode": "APP_MODE_SIGNAL", "data": 65535})"},
        DecodeCase{"52 68 69 00", R"({"opcode": "LOG_STRING", "text": "hi\u0000"})"},
        DecodeCase{"51", R"({"opcode": "DEBUG_STRING", "text": ""})"},
        DecodeCase{"53 22 5C 0A 1F 7F 80 41",
                   R"({"opcode": "ERROR_STRING", "text": "\"\\\u000A\u001F\u007F?A"})"},
        DecodeCase{"91 02 03 02 01 00 04 00 00 80 0A 0B 0C 0D",
                   R"({"opcode": "INDICATE_PID_PARAMETERS", "pidIndex": 2, "PValue": 66051, )"
                   R"("IValue": 2147483652, "DValue": 218893066})"},
        DecodeCase{"07 01 02", R"({"opcode": "TELEMETRY_DATA"})"},
        DecodeCase{"93", R"({"opcode": "INDICATE_BALANCE_CALIBRATION_VALUES"})"},
        DecodeCase{"94 01", R"({"opcode": "INDICATE_HEAD_SERVO_CALIBRATION_VALUES"})"},
        DecodeCase{"00", R"({"opcode": 0})"}, DecodeCase{"06 01", R"({"opcode": 6})"},
        DecodeCase{"FF", R"({"opcode": 255})"}));

INSTANTIATE_TEST_SUITE_P(
    HexadecimalForms, ProtoDecodes,
    testing::Values(DecodeCase{"0x2264", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
                    DecodeCase{"0X22-64", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
                    DecodeCase{"22:64", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
                    DecodeCase{"22\t64", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
                    DecodeCase{" 22 64 ", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 100})"},
                    DecodeCase{"0e f6", R"({"opcode": "INDICATE_DRIVING_SPEED", "speed": -10})"},
                    // An odd last digit is a high half, as everywhere in the hexadecimal form.
                    DecodeCase{"226", R"({"opcode": "INDICATE_BATTERY_LEVEL", "data": 96})"}));

struct TooShortCase {
    std::string hex;
    std::string error;
};

void PrintTo(const TooShortCase& c, std::ostream* os) {
    *os << c.hex;
}

class ProtoDecodesTooShort : public testing::TestWithParam<TooShortCase> {};

TEST_P(ProtoDecodesTooShort, PrintsTheErrorAsJsonAndExitsWithOne) {
    const Outcome run = Proto({"decode", GetParam().hex});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, R"({"error": ")" + GetParam().error + "\"}\n");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProtoDecodesTooShort,
    testing::Values(TooShortCase{"22", "INDICATE_BATTERY_LEVEL needs 2 bytes, got 1"},
                    TooShortCase{"01 00 00", "RAW_IMU_DATA needs 17 bytes, got 3"},
                    TooShortCase{"01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                                 "RAW_IMU_DATA needs 17 bytes, got 16"},
                    TooShortCase{"05 70 00 00 70 00", "INDICATE_IR_STATE needs 7 bytes, got 6"},
                    TooShortCase{"17 01 C2", "SEQUENCE_HAS_ENDED needs 4 bytes, got 3"},
                    TooShortCase{"50 8D", "APP_MODE_SIGNAL needs 3 bytes, got 2"},
                    TooShortCase{"91 02 03 02 01 00 00 00 00 00 0A 00 00",
                                 "INDICATE_PID_PARAMETERS needs 14 bytes, got 13"}));

}  // namespace
}  // namespace kelvan
