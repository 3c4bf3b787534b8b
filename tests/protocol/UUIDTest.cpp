#include "protocol/UUID.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/BLEConstants.h"

namespace kelvan {
namespace {

using namespace BLEConstants;

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

TEST(UUIDTest, ShortIdsExpandToTheToysServiceAndCharacteristics) {
    EXPECT_EQ(FullUUID("1435"), SERVICE_UUID);
    EXPECT_EQ(FullUUID("1382"), SUBSCRIBE_CHARACTERISTIC);
    EXPECT_EQ(FullUUID("1383"), WRITE_CHARACTERISTIC);
}

TEST(UUIDTest, FullUUIDWrapsAnyTextInPrefixAndSuffix) {
    EXPECT_EQ(FullUUID(""), "27ad-25be-42b5-814f-655e38eda5c4");
    EXPECT_EQ(FullUUID("12345"), "27ad12345-25be-42b5-814f-655e38eda5c4");
}

struct IsEqualCase {
    std::string uuid1;
    std::string uuid2;
    bool equal;
};

void PrintTo(const IsEqualCase& c, std::ostream* os) {
    *os << c.uuid1 << " vs " << c.uuid2;
}

class IsEqualTest : public testing::TestWithParam<IsEqualCase> {};

TEST_P(IsEqualTest, ComparesExpandedIdsIgnoringCase) {
    const IsEqualCase& c = GetParam();
    EXPECT_EQ(IsEqual(c.uuid1, c.uuid2), c.equal) << c.uuid1 << " vs " << c.uuid2;
    EXPECT_EQ(IsEqual(c.uuid2, c.uuid1), c.equal) << "swapped: " << c.uuid2 << " vs " << c.uuid1;
}

std::string Service() {
    return std::string(SERVICE_UUID);
}
std::string Subscribe() {
    return std::string(SUBSCRIBE_CHARACTERISTIC);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsEqualTest,
    testing::Values(IsEqualCase{"1382", Upper(SUBSCRIBE_CHARACTERISTIC), true},
                    IsEqualCase{"1383", Subscribe(), false},
                    IsEqualCase{Service(), Upper(SERVICE_UUID), true},
                    IsEqualCase{Service(), Subscribe(), false}, IsEqualCase{"1435", "1435", true},
                    IsEqualCase{"abcd", "ABCD", true}, IsEqualCase{"1435", "1436", false},
                    // Only ids of exactly four characters are short ids.
                    IsEqualCase{"435", Service(), false}, IsEqualCase{"143", "143", true},
                    IsEqualCase{"143", "0143", false}, IsEqualCase{"12345", "12345", true},
                    IsEqualCase{Service().substr(0, SERVICE_UUID.size() - 1), Service(), false},
                    IsEqualCase{Service() + "0", Service(), false}, IsEqualCase{"", "", true},
                    IsEqualCase{"", "1435", false}));

}  // namespace
}  // namespace kelvan
