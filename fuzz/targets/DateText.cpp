#include "core/DateTime.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

namespace {

void CheckRoundTrip(Corvax::Core::DateTime dateTime) {
    const std::string stored = Corvax::Core::FormatDateTime(dateTime);
    KELVAN_FUZZ_CHECK(stored.size() == 19);
    KELVAN_FUZZ_CHECK(Corvax::Core::ParseDateTime(stored) == dateTime);
    KELVAN_FUZZ_CHECK(Corvax::Core::ParseDateTimeLoosely(stored) == dateTime);
    const int year = Corvax::Core::YearOf(dateTime);
    KELVAN_FUZZ_CHECK(year >= 1 && year <= 9999);
}

}  // namespace

// A stored date text, read strictly and loosely; any date read is stored and read back as
// itself.
void DateText(Bytes data) {
    const std::string_view text = AsText(data);
    if (const auto strict = Corvax::Core::ParseDateTime(text)) {
        CheckRoundTrip(*strict);
        KELVAN_FUZZ_CHECK(Corvax::Core::FormatDateTime(*strict) == text);
    }
    if (const auto loose = Corvax::Core::ParseDateTimeLoosely(text)) CheckRoundTrip(*loose);
}

}  // namespace kelvan::fuzz
