#include "app/Constants.h"
#include "engine/Engine.h"
#include "games/GenericBallLogic.h"
#include "toylink/LinkSubscription.h"

// The hand-over of the toy to its own ball chase, and the seen-ball check beside it.

namespace kelvan {

void GenericBallLogic::BX_ChaseMode_Start() {
    BLEManager* link = Link();
    BXSeenTimer = 0.0f;
    if (link) link->ChaseModeFoundBall = false;
    BXSeenTimerMax = CHASE_TIME_LIMIT;
    // Without the keep-alive the toy leaves app control and chases the ball by itself.
    if (link) link->isStayingInAppMode = false;
    gameirstate = GameIRState::GameIRState_NONE;
    if (link) link->ExitAppMode();
}

bool GenericBallLogic::BX_ChaseMode_WaitToTakeControlBack() {
    BLEManager* link = Link();
    if (link) AskChaseState(*link);
    if (gameirstate != GameIRState::GameIRState_NONE) BXSeenTimer = 0.0f;
    BXSeenTimer += FrameTime();
    const bool toyFoundBall = link && link->ChaseModeFoundBall;
    if (BXSeenTimer <= BXSeenTimerMax && !toyFoundBall && !nofindballduringuserinput) return false;

    if (toyFoundBall) BallFoundState = 1;
    BX_ChaseMode_TakeControlBack();
    return true;
}

// Sixty queries a second would back up a Bluetooth link; the toy's answer needs no more than
// the drive scene's sampling rate.
void GenericBallLogic::AskChaseState(BLEManager& link) {
    const double now = engine().time().timeAsDouble;
    // Less a hair, so three frames at 60 fps count as the 50 ms they are meant to be.
    const double interval = Constants::MSEC_BETWEEN_BLE_UPDATES / 1000.0 - 1e-6;
    if (chaseStateAskedAt_ >= 0.0 && now >= chaseStateAskedAt_ &&
        now - chaseStateAskedAt_ < interval)
        return;
    chaseStateAskedAt_ = now;
    link.RequestChaseModeState();
}

void GenericBallLogic::BX_ChaseMode_TakeControlBack() {
    if (BLEManager* link = Link()) {
        link->ChaseModeFoundBall = false;
        link->isStayingInAppMode = true;
    }
    BXSeenTimer = 0.0f;
}

bool GenericBallLogic::SeenBallLogic() {
    // The chase check has added this frame's time already, so the timer runs at twice the
    // frame rate while a chase lasts: the 1 s window below spans about half a second.
    BXSeenTimer += FrameTime();
    if (gameirstate == GameIRState::GameIRState_IRCENTER) {
        BXSeenTimer = 0.0f;
        seenagainflag = 1;
    }
    // Seen straight ahead and then gone from both receivers at once: the toy is at the ball.
    if (seenagainflag == 1 && gameirstate == GameIRState::GameIRState_NONE &&
        BXSeenTimer < SEEN_AGAIN_LIMIT) {
        BallFoundState = 1;
        if (BLEManager* link = Link()) link->isStayingInAppMode = true;
    }
    return false;
}

}  // namespace kelvan
