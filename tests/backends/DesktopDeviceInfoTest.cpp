#include <gtest/gtest.h>

#include "backends/desktop/DesktopDeviceInfo.h"

namespace {

using backends::DesktopDeviceInfo;

TEST(DesktopDeviceInfo, LanguageFromTheLocale) {
    for (auto [locale, language] :
         std::vector<std::pair<const char*, const char*>>{{"de_DE.UTF-8", "German"},
                                                          {"fr_CA", "French"},
                                                          {"pt_BR.utf8", "Portuguese"},
                                                          {"es", "Spanish"},
                                                          {"ja_JP.UTF-8", "Japanese"},
                                                          {"C", "English"},
                                                          {"POSIX", "English"},
                                                          {"", "English"},
                                                          {"xx_YY", "English"}})
        EXPECT_EQ(DesktopDeviceInfo::LanguageOfLocale(locale), language) << locale;
}

TEST(DesktopDeviceInfo, IdentifierIsStableHexAndHidesTheMachineId) {
    const std::string machine = "4c4c4544005a4e10804bc4c04f4e4d32";
    const std::string id = DesktopDeviceInfo::IdentifierOfMachine(machine);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id, DesktopDeviceInfo::IdentifierOfMachine(machine));
    EXPECT_NE(id, machine);
    EXPECT_NE(id, DesktopDeviceInfo::IdentifierOfMachine("4c4c4544005a4e10804bc4c04f4e4d33"));
    EXPECT_EQ(DesktopDeviceInfo(machine, "it_IT").SystemLanguage(), "Italian");
}

}  // namespace
