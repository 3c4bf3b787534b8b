#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

// What every fuzz target is: one function that reads outside bytes and checks what must hold
// for any of them. libFuzzer calls it through fuzz/LibFuzzerMain.cpp; the corpus replay test
// calls it for every file of fuzz/corpus/<Target>/.
namespace kelvan::fuzz {

using Bytes = std::span<const std::uint8_t>;

inline std::string_view AsText(Bytes data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// A broken promise is a finding: it stops the run so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::abort();
}

}  // namespace kelvan::fuzz

#define KELVAN_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::kelvan::fuzz::Fail(#condition, __FILE__, __LINE__))
