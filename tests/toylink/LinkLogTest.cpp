#include <gtest/gtest.h>

#include "toylink/LinkLog.h"

namespace {

using kelvan::LinkLog;

TEST(LinkLog, OnceFullEachAppendDropsTwoOldLinesAndAddsOne) {
    LinkLog log;
    const std::string line(99, 'x');  // with a digit and its line break, 101 characters
    int appendsUntilFull = 0;
    while (!log.Add(line + std::to_string(appendsUntilFull % 10)))
        ++appendsUntilFull;
    EXPECT_LT(log.text().size(), LinkLog::LIMIT);
    EXPECT_EQ(log.text().size(), static_cast<std::size_t>(appendsUntilFull - 1) * 101)
        << "the append that reached the limit dropped two lines and added one";
    for (int i = 0; i < 1000; ++i) {
        const std::size_t before = log.text().size();
        const bool cut = log.Add(line + "0");
        EXPECT_LT(log.text().size(), LinkLog::LIMIT);
        if (cut) {
            EXPECT_EQ(log.text().size(), before - 101);
        }
    }
}

TEST(LinkLog, AnOverlongLineKeepsItsNewestPartAndTheLogStaysUnderTheLimit) {
    LinkLog log;
    log.Add("old");
    log.Add(std::string(20000, 'a') + "END");
    EXPECT_LT(log.text().size(), LinkLog::LIMIT);
    EXPECT_TRUE(log.text().ends_with("END\n"));
    log.Add("next");
    EXPECT_LT(log.text().size(), LinkLog::LIMIT);
    EXPECT_TRUE(log.text().ends_with("next\n"));
}

TEST(LinkLog, EmptyLinesCountAsLines) {
    LinkLog log;
    for (int i = 0; i < 20000; ++i)
        log.Add("");
    EXPECT_LT(log.text().size(), LinkLog::LIMIT);
}

}  // namespace
