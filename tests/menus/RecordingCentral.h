#pragma once

#include "tests/support/RecordingCentral.h"

namespace menutest {
using testsupport::RecordingCentral;
}  // namespace menutest
