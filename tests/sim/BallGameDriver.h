/*
 * Plays two ball games against a simulated toy from the app's side, frame by frame. Each frame
 * turns the toy's new packets into infrared, gesture and chase state, sends a keep-alive when one
 * is due, lets the running game's state machine take one step, then advances the world. Both games
 * share the speed and tilt, the command tick and the chase, in which the toy is left to itself
 * until the app takes it back. Start comes before either Play method; these do not reset elapsed
 * or ballFound, so one object serves one game.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "protocol/Commands.h"
#include "tests/sim/ToyHarness.h"

namespace simtest {

// The app's side of the ball games, reduced to what reaches the toy and what the toy's reports
// change: the link's kept infrared, gesture and chase fields and its keep-alive, the shared
// ball logic (command tick, infrared state with its 0.3 s expiry, chase hand-over and the
// seen-ball check) and the moves of Find the Ball and Hot and Cold, in 60 Hz frames.
class BallGameApp {
  public:
    static constexpr double kGameSeconds = 120.0;

    enum class IR { None, Left, Right, Centre };

    explicit BallGameApp(ToyHarness& toy) : toy_(toy) {}

    // ---- What the scenes share
    IR ir = IR::None;
    double bxSpeed = 0, bxTilt = 0;
    bool seenWindow = false;
    bool ballFound = false;
    bool nofindDuringUserInput = false;
    int chases = 0;
    double elapsed = 0;

    // Connects, switches the infrared reports on and stops the toy.
    void Start() {
        toy_.Connect();
        Send(kelvan::Commands::SetIRStateReporting(1));
        SendDrive();
    }

    // One frame of the app: the toy's news, the keep-alive, the game's step, then the world.
    void Frame(const std::function<void()>& gameStep) {
        // Packets that arrived during the previous frame's Run are read first, so the game step
        // decides on the newest state; its commands are sent before this frame's Run.
        ReadNotifications();
        // During a chase no keep-alives go out and the timer stands still; it goes on from the
        // same value once the toy is taken back.
        if (stayingInAppMode_) {
            if (keepaliveTimer_ <= 0) {
                keepaliveTimer_ = 2.0;
                Send(kelvan::Commands::SendKeepalive());
            }
            keepaliveTimer_ -= ToyHarness::kFrame;
        }
        CheckIRState();
        gameStep();
        toy_.Run(ToyHarness::kFrame);
        elapsed += ToyHarness::kFrame;
    }

    // ---- The shared ball logic
    bool Tick() {
        // Time counts only in frames that call Tick, so a state that returns earlier holds it. Six
        // frames of 1/60 s can sum to slightly less than 0.1; the 1e-9 keeps the step from
        // slipping to the seventh frame.
        bleTick_ += ToyHarness::kFrame;
        if (bleTick_ + 1e-9 < 0.1) return false;
        bleTick_ = 0;
        return true;
    }
    static double AddAndCap(double base, double amount, double min, double max) {
        return std::max(min, std::min(max, base + amount));
    }
    void SendDrive() {
        Send(kelvan::Commands::SetRCDrivingSpeedAndDirection(static_cast<std::int8_t>(bxSpeed),
                                                             static_cast<std::int8_t>(bxTilt)));
    }
    bool Collision() const { return (gesture_ & 0x40) != 0; }
    // The mask leaves out the bump bit 0x40, so a bump alone is no pause. When both are set the
    // pause wins, as both games test it first.
    bool Pause() const { return (gesture_ & 0x236) != 0; }
    // The last gesture report stays in force until another arrives, so a handled bump must be
    // cleared or it would start the reaction again in the next frame.
    void ResetGesture() { gesture_ = 0; }

    bool MaySeeBall() const { return seenWindow && ir != IR::None && !nofindDuringUserInput; }
    void StartChase() {
        ++chases;
        seenTimer_ = 0;
        chaseFoundBall_ = false;
        seenTimerMax_ = 10;
        stayingInAppMode_ = false;
        // Drops the reading that set off the chase, so that it does not count as one made during
        // the chase; the next report sets ir again.
        ir = IR::None;
        Send(kelvan::Commands::ExitAppMode());
    }
    // True when the app takes the toy back.
    bool WaitToTakeControlBack() {
        Send(kelvan::Commands::RequestChaseModeState());
        if (ir != IR::None) seenTimer_ = 0;
        seenTimer_ += ToyHarness::kFrame;
        // There are three ways back: no infrared for too long, the toy's own report of the ball,
        // or a prompt to the player. Of these the report alone sets ballFound.
        if (seenTimer_ > seenTimerMax_ || chaseFoundBall_ || nofindDuringUserInput) {
            if (chaseFoundBall_) ballFound = true;
            chaseFoundBall_ = false;
            seenTimer_ = 0;
            TakeBack();
            return true;
        }
        return false;
    }
    void SeenBallLogic() {
        // seenTimer_ is shared with WaitToTakeControlBack, which adds a frame as well; in a chase
        // it gains two frames per game frame while no infrared is seen.
        seenTimer_ += ToyHarness::kFrame;
        if (ir == IR::Centre) {
            seenTimer_ = 0;
            seenAgain_ = true;
        }
        // The ball counts as found when a centred reading is followed by none at all before the
        // timer reaches 1.0. Centre arms this, and a reading of one side in between does not
        // disarm it.
        if (seenAgain_ && ir == IR::None && seenTimer_ < 1.0) {
            ballFound = true;
            TakeBack();
        }
    }
    void ClearSeenAgain() {
        seenTimer_ = 0;
        seenAgain_ = false;
    }

    // ---- Find the Ball: the sweep, backing off after a bump, and the chase.
    enum class Find {
        Turn,
        Forwards,
        Backwards,
        DriveForwards,
        Reverse,
        ReverseStill,
        ReverseCorrection,
        SeenBall
    };
    Find find = Find::Turn;

    void FindTheBallStep() {
        if (ballFound) return;
        if (find != Find::SeenBall && MaySeeBall()) {
            find = Find::SeenBall;
            StartChase();
        }
        // A pause holds the state with its timers, and the step resumes where it stopped.
        if (Pause()) return;
        if (Collision()) {
            find = Find::Reverse;
            ResetGesture();
        }
        const auto timed = [&] { eventTimer_ += ToyHarness::kFrame; };
        // Zeroing the timer with each change lets a state measure its own time; speed and tilt
        // carry over.
        const auto next = [&](Find state) {
            find = state;
            eventTimer_ = 0;
        };
        switch (find) {
            case Find::Turn:
                next(Find::Forwards);
                return;
            case Find::Forwards:
            case Find::Backwards: {
                timed();
                seenWindow = true;
                if (!Tick()) return;
                const double step = find == Find::Forwards ? 20 : -20;
                bxSpeed = AddAndCap(bxSpeed, step, -60, 60);
                // From rest the ticks give speed 20, 40, 60 and tilt 20, 40, 60, 80, 100; both
                // then hold. Turning round from 60 and 100 takes 6 ticks for the speed and 10 for
                // the tilt.
                bxTilt = AddAndCap(bxTilt, step, -100, 100);
                const bool over = eventTimer_ >= 4.0;
                SendDrive();
                if (over) next(find == Find::Forwards ? Find::Backwards : Find::DriveForwards);
                return;
            }
            case Find::DriveForwards:
                timed();
                seenWindow = true;
                if (Tick()) {
                    bxSpeed = AddAndCap(bxSpeed, 5, -60, 60);
                    bxTilt = AddAndCap(bxTilt, 20, -100, 100);
                    SendDrive();
                }
                if (eventTimer_ >= 4.0) next(Find::Forwards);
                return;
            case Find::Reverse:
                // Must be read before the speed is zeroed; a bump at speed 0 counts as one while
                // going backwards.
                forwardAtBump_ = bxSpeed > 0;
                bxSpeed = bxTilt = 0;
                SendDrive();
                next(Find::ReverseStill);
                return;
            case Find::ReverseStill:
                timed();
                if (!Tick()) return;
                if (bxSpeed != 0)
                    bxSpeed = forwardAtBump_ ? AddAndCap(bxSpeed, -5, 0, 40)
                                             : AddAndCap(bxSpeed, 5, -40, 0);
                else
                    next(Find::ReverseCorrection);
                return;
            case Find::ReverseCorrection:
                timed();
                if (!Tick()) return;
                bxSpeed = AddAndCap(bxSpeed, forwardAtBump_ ? -5 : 5, -40, 40);
                // The correction moves away from the bump: after a forward bump the speed falls by
                // 5 a tick to -40 in 8 ticks and is held until 3 s, and the sweep continues from
                // there as Backwards.
                if (eventTimer_ >= 3.0) next(forwardAtBump_ ? Find::Backwards : Find::Forwards);
                SendDrive();
                return;
            case Find::SeenBall:
                if (WaitToTakeControlBack()) {
                    next(Find::Forwards);
                    bxSpeed = 0;
                    seenWindow = true;
                }
                SeenBallLogic();
                return;
        }
    }

    // Plays Find the Ball from the start button; true when the ball was found in time.
    bool PlayFindTheBall() {
        find = Find::Turn;
        while (!ballFound && elapsed < kGameSeconds)
            Frame([&] { FindTheBallStep(); });
        return ballFound;
    }

    // ---- Hot and Cold: runs and turnarounds on the player's answers, and the chase.
    enum class HotCold {
        WaitStart,
        RampUpStart,
        RampUp,
        Driving,
        RampDown,
        Turn,
        TiltHead,
        Backwards,
        Forwards,
        SeenBall
    };
    HotCold hotCold = HotCold::WaitStart;
    int hotAnswers = 0, coldAnswers = 0;

    // Plays Hot and Cold from the start button; `hot` is the player's answer each time the game
    // asks. True when the ball was found in time.
    bool PlayHotAndCold(const std::function<bool()>& hot) {
        HotAndColdStart();
        // Prompts come at about 6, 13 and 20 s: one second until the answer, then six until the
        // next prompt.
        double promptAt = 6.0;
        bool asking = false;
        double answerAt = 0;
        while (!ballFound && elapsed < kGameSeconds) {
            if (!asking && elapsed >= promptAt) {
                // The prompt: the toy stops and waits; no chase may start or go on.
                asking = true;
                nofindDuringUserInput = true;
                NextTurn();
                answerAt = elapsed + 1.0;
            } else if (asking && elapsed >= answerAt) {
                asking = false;
                nofindDuringUserInput = false;
                promptAt = elapsed + 6.0;
                // The answer reopens the window that NextTurn shut. After a cold answer TiltHead
                // first waits 0.5 s, because waitOver_ and its timer are cleared here.
                seenWindow = true;
                waitOver_ = false;
                waitTimer_ = 0;
                if (hot()) {
                    ++hotAnswers;
                    hotCold = HotCold::RampUpStart;
                } else {
                    ++coldAnswers;
                    hotCold = HotCold::Turn;
                }
            }
            Frame([&] { HotAndColdStep(); });
        }
        return ballFound;
    }

    void HotAndColdStart() {
        seenWindow = false;
        bxSpeed = bxTilt = 0;
        // Keeps the first run from opening the window: RampUp and Driving do so once a RampDown
        // has come to rest. From the start that takes about 2.7 s: 0.1 + 0.4 + 1.4 + 0.8.
        initialStart_ = false;
        hotCold = HotCold::RampUpStart;
        SendDrive();
        waitOver_ = true;
    }
    void NextTurn() {
        hotCold = HotCold::WaitStart;
        seenWindow = false;
        bxSpeed = bxTilt = 0;
        SendDrive();
        ClearSeenAgain();
    }

    void HotAndColdStep() {
        if (ballFound) return;
        // No chase starts from WaitStart, even though RampDown leaves the window open there.
        if (!nofindDuringUserInput && seenWindow && hotCold != HotCold::WaitStart &&
            hotCold != HotCold::SeenBall && ir != IR::None) {
            hotCold = HotCold::SeenBall;
            StartChase();
        }
        // Unlike in Find the Ball, a pause drops the current move; the toy then stands in
        // WaitStart until the next answer.
        if (Pause()) {
            NextTurn();
            return;
        }
        if (Collision()) {
            hotCold = HotCold::Turn;
            ResetGesture();
        }
        const auto towardZero = [](double v) {
            // A tilt of 20 goes to 12, 4 and 0; the limit at 0 stops it from swinging to the other
            // side.
            return v > 0 ? std::max(0.0, v - 8) : std::min(0.0, v + 8);
        };
        switch (hotCold) {
            case HotCold::WaitStart:
                if (Tick()) {
                    bxSpeed = bxTilt = 0;
                    SendDrive();
                }
                return;
            case HotCold::RampUpStart:
                if (!Tick()) return;
                bxSpeed = bxTilt = 0;
                eventTimer_ = 0;
                SendDrive();
                hotCold = HotCold::RampUp;
                return;
            case HotCold::RampUp:
                if (initialStart_) seenWindow = true;
                if (!Tick()) return;
                bxSpeed = AddAndCap(bxSpeed, 20, -50, 80);
                if (ir == IR::Left)
                    bxTilt = AddAndCap(bxTilt, -20, -90, 90);
                else if (ir == IR::Right)
                    bxTilt = AddAndCap(bxTilt, 20, -90, 90);
                else
                    bxTilt = towardZero(bxTilt);
                if (bxSpeed >= 80) {
                    bxSpeed = 80;
                    hotCold = HotCold::Driving;
                    eventTimer_ = 0;
                }
                SendDrive();
                return;
            case HotCold::Driving:
                if (initialStart_) seenWindow = true;
                eventTimer_ += ToyHarness::kFrame;
                if (eventTimer_ >= 1.4) {
                    hotCold = HotCold::RampDown;
                    eventTimer_ = 0;
                }
                if (!Tick()) return;
                bxSpeed = 80;
                bxTilt = towardZero(bxTilt);
                SendDrive();
                return;
            case HotCold::RampDown:
                if (!Tick()) return;
                bxSpeed -= 10;
                if (bxSpeed <= 0) {
                    bxSpeed = 0;
                    hotCold = HotCold::WaitStart;
                    seenWindow = true;
                    initialStart_ = true;
                }
                SendDrive();
                return;
            case HotCold::Turn:
                hotCold = HotCold::TiltHead;
                bxSpeed = bxTilt = 0;
                eventTimer_ = 0;
                return;
            case HotCold::TiltHead:
                if (!waitOver_) {
                    waitTimer_ += ToyHarness::kFrame;
                    waitOver_ = waitTimer_ >= 0.5;
                }
                if (!waitOver_ || !Tick()) return;
                // Five ticks complete the tilt, 20, 40, 60, 80, 90, while the speed reaches -50 on
                // the third.
                bxSpeed = AddAndCap(bxSpeed, -20, -50, 50);
                bxTilt = AddAndCap(bxTilt, 20, -90, 90);
                if (bxTilt >= 90) {
                    hotCold = HotCold::Backwards;
                    eventTimer_ = 0;
                }
                SendDrive();
                return;
            case HotCold::Backwards:
            case HotCold::Forwards: {
                eventTimer_ += ToyHarness::kFrame;
                seenWindow = true;
                if (!Tick()) return;
                const bool back = hotCold == HotCold::Backwards;
                bxSpeed = AddAndCap(bxSpeed, back ? -20 : 20, -50, 50);
                bxTilt = AddAndCap(bxTilt, back ? 20 : -20, -90, 90);
                // Three seconds back, then two forward with the tilt reversed. Zeroing at the end
                // of a leg starts the forward one from rest and leaves the toy stopped after it.
                if (eventTimer_ >= (back ? 3.0 : 2.0)) {
                    hotCold = back ? HotCold::Forwards : HotCold::WaitStart;
                    eventTimer_ = 0;
                    bxSpeed = bxTilt = 0;
                }
                SendDrive();
                return;
            }
            case HotCold::SeenBall:
                if (WaitToTakeControlBack()) {
                    hotCold = HotCold::WaitStart;
                    bxSpeed = 0;
                    SendDrive();
                    SendDrive();
                    seenWindow = true;
                }
                SeenBallLogic();
                return;
        }
    }

  private:
    void Send(const kelvan::Packet& packet) {
        toy_.Send(Bytes(packet.span().begin(), packet.span().end()));
    }
    void TakeBack() { stayingInAppMode_ = true; }

    void ReadNotifications() {
        // read_ stays where the last call stopped, so each packet is taken once; of several
        // infrared or gesture reports in one frame the last one holds.
        for (; read_ < toy_.received.size(); ++read_) {
            const Bytes& m = toy_.received[read_].bytes;
            if (m.size() >= 7 && m[0] == static_cast<std::uint8_t>(Op::INDICATE_IR_STATE)) {
                irReceived_ = true;
                // Bytes 1 to 3 belong to the left side and 4 to 6 to the right; a side counts as
                // seen on exactly 0x70, 0, 0.
                irLeft_ = m[1] == 0x70 && m[2] == 0 && m[3] == 0;
                irRight_ = m[4] == 0x70 && m[5] == 0 && m[6] == 0;
            } else if (m.size() >= 3 &&
                       m[0] == static_cast<std::uint8_t>(Op::INDICATE_GESTURE_STATE)) {
                // Low byte first: bytes 0x40, 0x00 give 0x40, a bump; 0x00, 0x02 give 0x200, which
                // Pause accepts.
                gesture_ = m[2] * 256 + m[1];
            } else if (m.size() >= 3 &&
                       m[0] == static_cast<std::uint8_t>(Op::SPECIAL_MODE_REPORTING) && m[1] == 1 &&
                       m[2] == 0) {
                chaseFoundBall_ = true;
            }
        }
    }

    void CheckIRState() {
        irResetTick_ += ToyHarness::kFrame;
        if (irReceived_) irResetTick_ = 0;
        if (irResetTick_ >= 0.3) irLeft_ = irRight_ = false;
        // With no new report and no change ir is left alone, so the None set by StartChase lasts
        // until the toy reports again.
        if (!irReceived_ && irLeft_ == lastLeft_ && irRight_ == lastRight_) return;
        irReceived_ = false;
        lastLeft_ = irLeft_;
        lastRight_ = irRight_;
        ir = irLeft_ && irRight_ ? IR::Centre
             : irLeft_           ? IR::Left
             : irRight_          ? IR::Right
                                 : IR::None;
    }

    ToyHarness& toy_;
    std::size_t read_ = 0;
    bool stayingInAppMode_ = true;
    double keepaliveTimer_ = 2.0;
    bool irReceived_ = false, irLeft_ = false, irRight_ = false;
    bool lastLeft_ = false, lastRight_ = false;
    double irResetTick_ = 0;
    int gesture_ = 0;
    bool chaseFoundBall_ = false;
    double bleTick_ = 0;
    double seenTimer_ = 0, seenTimerMax_ = 1;
    bool seenAgain_ = false;
    double eventTimer_ = 0;
    bool forwardAtBump_ = false;
    bool initialStart_ = false;
    bool waitOver_ = true;
    double waitTimer_ = 0;
};

}  // namespace simtest
