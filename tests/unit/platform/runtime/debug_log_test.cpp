// The debug log keeps only its latest lines, and a reader following it (the window's echo
// to the terminal) still sees every line once, in order, after old ones were dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/services.h"

namespace {

using platform::DebugLog;

std::string lineNumber(std::size_t n) { return "line " + std::to_string(n); }

TEST(DebugLogTest, KeepsTheLatestLinesAndCountsAllWritten) {
    DebugLog log;
    const std::size_t total = DebugLog::kKeptLines + 1000;
    for (std::size_t n = 0; n < total; ++n) log.write(lineNumber(n));
    ASSERT_EQ(log.lines().size(), DebugLog::kKeptLines);
    EXPECT_EQ(log.lines().front(), lineNumber(1000));
    EXPECT_EQ(log.lines().back(), lineNumber(total - 1));
    EXPECT_EQ(log.written(), total);
}

TEST(DebugLogTest, AFollowingReaderSeesEachLineOnceAcrossTheCap) {
    DebugLog log;
    std::size_t seen = 0;
    std::vector<std::string> read;
    auto follow = [&] { log.forEachSince(seen, [&](const std::string& l) { read.push_back(l); }); };
    // Batches of different sizes, together more than the log keeps.
    std::size_t next = 0;
    for (std::size_t batch : {3u, 0u, 4095u, 1u, 10u}) {
        for (std::size_t i = 0; i < batch; ++i) log.write(lineNumber(next++));
        follow();
    }
    ASSERT_EQ(read.size(), next);
    for (std::size_t n = 0; n < next; ++n) ASSERT_EQ(read[n], lineNumber(n));
}

TEST(DebugLogTest, AReaderThatFellBehindResumesAtTheOldestKeptLine) {
    DebugLog log;
    std::size_t seen = 0;
    log.write("first");
    log.forEachSince(seen, [](const std::string&) {});
    for (std::size_t n = 0; n < 2 * DebugLog::kKeptLines; ++n) log.write(lineNumber(n));
    std::vector<std::string> read;
    log.forEachSince(seen, [&](const std::string& l) { read.push_back(l); });
    ASSERT_EQ(read.size(), DebugLog::kKeptLines);
    EXPECT_EQ(read.front(), lineNumber(DebugLog::kKeptLines));
    EXPECT_EQ(seen, log.written());
}

}  // namespace
