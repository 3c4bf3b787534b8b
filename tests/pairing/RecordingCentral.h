#pragma once

#include "tests/support/RecordingCentral.h"

namespace pairingtest {
using testsupport::RecordingCentral;
}  // namespace pairingtest
