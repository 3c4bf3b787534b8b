#include "app/BallGamesDebug.h"

#include "app/AppData.h"
#include "engine/Engine.h"

namespace kelvan::BallGamesDebug {

namespace {
struct RunSwitch {
    bool on = false;
};
}  // namespace

bool IsOn(engine::Engine& engine) {
    // A yes/no setting reads true only for exactly 1.
    return engine.ClassWide<RunSwitch>().on ||
           engine.settings().GetInt(AppData::BallGamesDebug) == 1;
}

void SetForThisRun(engine::Engine& engine, bool on) {
    engine.ClassWide<RunSwitch>().on = on;
}

}  // namespace kelvan::BallGamesDebug
