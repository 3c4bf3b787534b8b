#pragma once

// The loading scene's builder now lives beside its controller; this name stays only until the
// test fixtures include "app/LoadingScene.h".
#include "app/LoadingScene.h"
