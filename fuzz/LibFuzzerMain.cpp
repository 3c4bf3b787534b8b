// libFuzzer's entry for the one target named by KELVAN_FUZZ_FUNCTION at compile time.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvan::fuzz::KELVAN_FUZZ_FUNCTION(kelvan::fuzz::Bytes(data, size));
    return 0;
}
