#pragma once

#include "fuzz/FuzzTarget.h"

// Every fuzz target, declared from the list in fuzz/FuzzTargets.inc.
namespace kelvan::fuzz {

#define KELVAN_FUZZ_TARGET(Name) void Name(Bytes data);
#include "fuzz/FuzzTargets.inc"
#undef KELVAN_FUZZ_TARGET

}  // namespace kelvan::fuzz
