// The store tells its host of each change to a record's file, and only of real ones: the
// browser copies its in-memory directory to IndexedDB on each, so that a closed page loses
// nothing and a steady game copies nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/record_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class RecordFilesChangedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "record_files_changed_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    void listen(RecordStore& store) {
        store.onFilesChanged([this](const std::string& name) { changes_.push_back(name); });
    }

    fs::path root_;
    std::vector<std::string> changes_;
};

TEST_F(RecordFilesChangedTest, WriteClearAndDiscardEachTellOnceWithTheRecordsName) {
    RecordStore store(root_);
    listen(store);
    Record& record = store.open("level1");
    record.set("score", 120);
    ASSERT_TRUE(record.write());
    EXPECT_EQ(changes_, (std::vector<std::string>{"level1"}));
    record.clear();
    EXPECT_EQ(changes_, (std::vector<std::string>{"level1", "level1"}));
    store.open("level2").set("x", 1);
    ASSERT_TRUE(store.open("level2").write());
    store.open("level2").discard();
    EXPECT_EQ(changes_, (std::vector<std::string>{"level1", "level1", "level2", "level2"}));
}

TEST_F(RecordFilesChangedTest, AWriteThatSavedNothingTellsNothing) {
    // Abandoned before the rename: the record's file is as it was.
    RecordStore store(root_, [](const fs::path&) { return false; });
    listen(store);
    store.open("level1").set("score", 1);
    EXPECT_FALSE(store.open("level1").write());
    // A record that lives in memory only has no file to change.
    store.open("not a file name").set("score", 1);
    EXPECT_FALSE(store.open("not a file name").write());
    EXPECT_TRUE(changes_.empty());
}

TEST_F(RecordFilesChangedTest, RecordsOpenedBeforeTheListenerTellItToo) {
    RecordStore store(root_);
    Record& record = store.open("level3");
    listen(store);
    record.set("score", 5);
    ASSERT_TRUE(record.write());
    EXPECT_EQ(changes_, (std::vector<std::string>{"level3"}));
}

}  // namespace
}  // namespace platform
