/*
 * Drives a record store against a real temporary directory and checks both what it answers in
 * memory and what it leaves on disk. The usual path is open, set, write, then a second store over
 * the same directory, which can know only what the file says. Around that path the tests plant
 * broken, oversized or non-regular files, make writes fail, and carry a record as text from one
 * store to another. A file that can't be taken as a record is moved aside under a numbered name,
 * never deleted, and the name is then free for a new write.
 */
#include "platform/runtime/record_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the raw bytes, so two files can be compared exactly. A path that can't be opened gives an
// empty string, the same as an empty file, so tests that care about existence check it separately.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The binary mode keeps planted bytes such as NUL and line ends
// as they are.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The value under the key, if any: a missing key fails the expectation instead of crashing it.
std::optional<RecordValue> valueOf(const Record& record, const std::string& key) {
    const RecordValue* value = record.get(key);
    // The value is copied out, so the answer stays usable after the record changes or its store is
    // gone.
    return value ? std::optional<RecordValue>(*value) : std::nullopt;
}

// Lists nested `depth` deep around a single number.
RecordValue nestedList(int depth) {
    // Each turn wraps the value so far in one more list: depth 0 gives the number 7, depth 2 gives
    // [[7]]. The depth is therefore the count of lists, which is what the limit of 64 is tested
    // against.
    RecordValue value = 7.0;
    for (int i = 0; i < depth; ++i) value = RecordList{value};
    return value;
}

// Gives each test its own directory and removes it afterwards. Planted files go under saves_,
// while root_ above it shows whether anything landed outside the store's directory.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "record_store_test_XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the pattern becomes the real path
        // only after this call and root_ must be set after it.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        saves_ = root_ / "saves";  // left for the store to create
    }

    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // the teardown.
        std::error_code error;
        fs::remove_all(root_, error);
    }

    fs::path recordFile(const std::string& name) const { return saves_ / (name + ".json"); }

    // What a fresh store reads for the key.
    std::optional<RecordValue> readBack(const std::string& name, const std::string& key) const {
        // A new store has no records in memory, so the value can come only from the file. Opening
        // is not passive, though: a file that is refused is moved aside by this call too.
        RecordStore store(saves_);
        return valueOf(store.open(name), key);
    }

    // Every path under the directory, relative to it, sorted.
    static std::vector<std::string> entriesUnder(const fs::path& directory) {
        // The directory must exist, or the iterator throws. An empty result therefore also proves
        // that the directory is still there.
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(directory))
            entries.push_back(fs::relative(entry.path(), directory).string());
        // Directory iteration has no fixed order, so the comparison with a literal list needs the
        // sort.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    fs::path root_;
    fs::path saves_;
};

// The values sit where a text format tends to lose something: a third needs all its digits, the
// smallest denormal must not become zero, and quotes, backslashes and control characters need
// escaping. The empty key and the empty lists must survive as well.
TEST_F(RecordStoreTest, RoundTripKeepsEveryValueType) {
    const std::map<std::string, RecordValue> values = {
        {"zero", 0},
        {"negative", -12.5},
        {"third", 1.0 / 3.0},
        {"huge", 1e300},
        {"smallest", std::numeric_limits<double>::denorm_min()},
        {"yes", true},
        {"no", false},
        {"empty text", ""},
        {"text", "quote \" backslash \\ newline \n tab \t caf\xC3\xA9 \xE2\x9C\x93"},
        {"empty list", RecordList{}},
        {"nested", RecordList{1, "two", true, RecordList{RecordList{}, RecordList{3.5, ""}}}},
        {"", "a key may be empty"},
    };
    {
        // The block ends this store before the next one opens the record, so the file is the one
        // link between them.
        RecordStore store(saves_);
        Record& record = store.open("Tarnwick-01");
        for (const auto& [key, value] : values) record.set(key, value);
        ASSERT_TRUE(record.write());
    }

    RecordStore reopened(saves_);
    Record& record = reopened.open("Tarnwick-01");
    // The size check catches keys that were added on the way, which the loop over the expected
    // values would miss.
    EXPECT_EQ(record.size(), values.size());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(valueOf(record, key), value);  // also compares kinds: true never comes back as 1
    }
}

// Asking for the wrong kind is no error: 2.5 as text is the empty string, and "lamp" as a number
// is 0. Equality compares kinds too, so the number 1 differs from both true and the text "1".
TEST_F(RecordStoreTest, ValueAccessorsGiveNeutralValuesForTheWrongKind) {
    RecordValue number = 2.5;
    RecordValue text = "lamp";
    EXPECT_TRUE(number.isNumber());
    EXPECT_FALSE(number.isText());
    EXPECT_EQ(number.asText(), "");
    EXPECT_TRUE(number.asList().empty());
    EXPECT_FALSE(text.asBool());
    EXPECT_EQ(text.asNumber(), 0.0);
    EXPECT_NE(RecordValue(1), RecordValue(true));
    EXPECT_NE(RecordValue("1"), RecordValue(1));
}

// A second open must not read the file again or make a copy: the value set through the first
// reference, never written, is seen through the second.
TEST_F(RecordStoreTest, OpenGivesTheSameRecordForTheSameName) {
    RecordStore store(saves_);
    Record& first = store.open("Tarnwick-01");
    first.set("room", 4);
    Record& again = store.open("Tarnwick-01");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(valueOf(again, "room"), RecordValue(4));
    EXPECT_NE(&store.open("Tarnwick-02"), &first);
    EXPECT_EQ(store.open("Tarnwick-02").size(), 0u);
}

// The second write replaces the whole file. Room 3 is set after it and stays in memory, so the new
// store finds room 2.
TEST_F(RecordStoreTest, ANewStoreReadsWhatWasLastWritten) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    EXPECT_EQ(record.get("room"), nullptr);
    record.set("room", 1);
    record.set("inventory", RecordList{"key"});
    ASSERT_TRUE(record.write());
    record.set("room", 2);
    record.set("inventory", RecordList{"key", "lamp"});
    ASSERT_TRUE(record.write());
    record.set("room", 3);  // not written

    RecordStore reopened(saves_);
    Record& read = reopened.open("Tarnwick-01");
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(valueOf(read, "room"), RecordValue(2));
    EXPECT_EQ(valueOf(read, "inventory"), RecordValue(RecordList{"key", "lamp"}));
    EXPECT_EQ(read.get("missing"), nullptr);
}

// Three sets on two keys leave two entries, as the second "room" replaces the first.
TEST_F(RecordStoreTest, SizeCountsKeysAndClearRemovesThemAndTheFile) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    record.set("lamp", true);
    record.set("room", 2);
    EXPECT_EQ(record.size(), 2u);
    ASSERT_TRUE(record.write());
    ASSERT_TRUE(fs::exists(recordFile("Tarnwick-01")));

    record.clear();
    EXPECT_EQ(record.size(), 0u);
    EXPECT_EQ(record.get("room"), nullptr);
    // Clearing deletes the file outright, with no numbered copy left behind, which is where it
    // differs from discard().
    EXPECT_TRUE(entriesUnder(saves_).empty());
    EXPECT_EQ(RecordStore(saves_).open("Tarnwick-01").size(), 0u);
}

// The constructor makes the missing parents as well. After they are removed behind its back,
// write() has to make them again instead of failing for the rest of the session.
TEST_F(RecordStoreTest, DirectoryIsCreatedAndRecreatedWhenMissing) {
    RecordStore store(root_ / "deeper" / "saves");
    EXPECT_TRUE(fs::is_directory(root_ / "deeper" / "saves"));
    fs::remove_all(root_ / "deeper");

    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    EXPECT_TRUE(record.write());
    EXPECT_TRUE(fs::exists(root_ / "deeper" / "saves" / "Tarnwick-01.json"));
}

// A regular file stands where a parent directory is needed, so creation fails whatever rights the
// user running the test has. The record still works in memory and only write() reports the
// trouble.
TEST_F(RecordStoreTest, StoreThatCannotCreateItsDirectoryKeepsRecordsInMemory) {
    writeText(root_ / "blocker", "a file where the directory should go");
    RecordStore store(root_ / "blocker" / "saves");
    Record& record = store.open("Tarnwick-01");
    record.set("room", 5);
    EXPECT_FALSE(record.write());
    EXPECT_EQ(valueOf(record, "room"), RecordValue(5));
    EXPECT_EQ(entriesUnder(root_), std::vector<std::string>{"blocker"});
}

TEST_F(RecordStoreTest, FailedWriteLeavesThePreviousRecordWholeAndNoTemporaryFile) {
    // The flag and the staged text are captured by reference, so they are declared ahead of the
    // store and outlive it.
    bool failBeforeReplace = false;
    std::string staged;
    RecordStore store(saves_, [&](const fs::path& temporary) {
        // The hook runs when the temporary file is complete but has not yet taken the record's
        // place. Returning false abandons the write at that point, as a crash or a full disk
        // might.
        staged = readText(temporary);
        return !failBeforeReplace;
    });
    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    record.set("inventory", RecordList{"key", RecordList{1, 2, 3}});
    ASSERT_TRUE(record.write());
    const std::string previous = readText(recordFile("Tarnwick-01"));

    record.set("room", 2);
    record.set("inventory", RecordList{});
    failBeforeReplace = true;
    EXPECT_FALSE(record.write());
    // Copied now because the next successful write runs the hook again and overwrites the staged
    // text.
    const std::string stagedByFailedWrite = staged;

    EXPECT_EQ(readText(recordFile("Tarnwick-01")), previous);
    EXPECT_EQ(entriesUnder(saves_), std::vector<std::string>{"Tarnwick-01.json"});
    RecordStore reopened(saves_);
    Record& onDisk = reopened.open("Tarnwick-01");
    EXPECT_EQ(valueOf(onDisk, "room"), RecordValue(1));
    EXPECT_EQ(valueOf(onDisk, "inventory"), RecordValue(RecordList{"key", RecordList{1, 2, 3}}));

    // The game goes on: the next write lands, and it is exactly what the failed one had staged.
    failBeforeReplace = false;
    EXPECT_TRUE(record.write());
    EXPECT_EQ(readText(recordFile("Tarnwick-01")), stagedByFailedWrite);
    EXPECT_EQ(readBack("Tarnwick-01", "room"), RecordValue(2));
}

// JSON has no spelling for NaN or the infinities, and 65 nested lists are one more than a file may
// hold. The write must fail as a whole, not leave out the bad key.
TEST_F(RecordStoreTest, ValuesAFileCannotHoldAreRefusedAndThePreviousFileKept) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, RecordValue>> unwritable = {
        {"nan", std::nan("")},
        {"infinity", infinity},
        {"negative infinity", -infinity},
        {"nan inside a list", RecordList{1, RecordList{std::nan("")}}},
        {"lists nested 65 deep", nestedList(65)},
    };
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    ASSERT_TRUE(record.write());
    const std::string previous = readText(recordFile("Tarnwick-01"));

    for (const auto& [label, value] : unwritable) {
        SCOPED_TRACE(label);
        // The same key is reused, so each round holds just one unwritable value and the failure
        // can be put down to the label in the trace.
        record.set("bad", value);
        EXPECT_FALSE(record.write());
        EXPECT_EQ(readText(recordFile("Tarnwick-01")), previous);
    }
    EXPECT_EQ(entriesUnder(saves_), std::vector<std::string>{"Tarnwick-01.json"});
}

// The accepted side of the depth limit: 64 lists must pass both the writer and the reader, or a
// record could be saved that would be set aside when next opened.
TEST_F(RecordStoreTest, DeepestListAFileMayHoldIsWrittenAndReadBack) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("deep", nestedList(64));
    ASSERT_TRUE(record.write());
    RecordStore reopened(saves_);
    EXPECT_EQ(valueOf(reopened.open("Tarnwick-01"), "deep"), nestedList(64));
}

// The value ends in the first byte of a two-byte sequence, and 0xFF never occurs in UTF-8. Both
// keys must survive a write and a read, though the exact bytes that replace the bad ones are left
// open.
TEST_F(RecordStoreTest, TextThatIsNotUtf8IsSavedNotThrown) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("name", std::string("caf\xC3"));
    record.set(std::string("key\xFF"), 1);
    EXPECT_TRUE(record.write());
    RecordStore reopened(saves_);
    Record& read = reopened.open("Tarnwick-01");
    EXPECT_EQ(read.size(), 2u);
    // rfind with position 0 finds the prefix at the start or not at all. If the key were missing,
    // the empty fallback would not match and the check would fail.
    EXPECT_EQ(valueOf(read, "name").value_or("").asText().rfind("caf", 0), 0u);
}

// A crash between staging and renaming leaves the temporary file beside the good one. The good one
// must win, so room is 1 and not the 2 of the unfinished text.
TEST_F(RecordStoreTest, LeftoverTemporaryFileFromACrashIsIgnoredAndRemoved) {
    {
        RecordStore store(saves_);
        Record& record = store.open("Tarnwick-01");
        record.set("room", 1);
        ASSERT_TRUE(record.write());
    }
    writeText(saves_ / "Tarnwick-01.json.tmp", R"({"room": 2, "inven)");

    RecordStore reopened(saves_);
    Record& record = reopened.open("Tarnwick-01");
    EXPECT_EQ(valueOf(record, "room"), RecordValue(1));
    EXPECT_EQ(entriesUnder(saves_), std::vector<std::string>{"Tarnwick-01.json"});
}

// The label is also used as the test's name, so it must be unique and hold just letters, digits
// and underscores.
struct BadFile {
    std::string label;
    std::string bytes;
};

// GoogleTest finds this by the argument's namespace and prints the label in place of the raw
// contents, some of which are very long or unprintable.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.label;
}

// One key over `depth` lists with nothing inside: depth 2 gives {"deep": [[]]}. The text is well
// formed at any depth, so a refusal can only come from the depth itself.
std::string deeplyNested(int depth) {
    return R"({"deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// The cases cover text cut off at different points, bytes after the end, a top level that is no
// object, null and object values at the top and inside lists, a number beyond a double's range,
// and depth. 65 levels is one over the limit; 100000 would exhaust the stack of a parser that
// recursed without one. The garbage bytes need an explicit length because they start with a NUL.
const BadFile badFiles[] = {
    {"Empty", ""},
    {"TruncatedInsideText", R"({"room": 3, "inventory": ["key", "la)"},
    {"TruncatedAfterKey", R"({"room")"},
    {"TruncatedNumber", R"({"room": 3)"},
    {"GarbageBytes", std::string("\x00\xFF\xFE\x89PNG\r\n\x1A\n\x00\x01", 12)},
    {"TrailingGarbage", R"({"room": 3} }{)"},
    {"TopLevelArray", "[1, 2, 3]"},
    {"TopLevelNumber", "42"},
    {"TopLevelText", R"("Tarnwick")"},
    {"TopLevelNull", "null"},
    {"NullValue", R"({"room": null})"},
    {"ObjectValue", R"({"room": {"x": 1}})"},
    {"NullInsideList", R"({"inventory": ["key", [1, null]]})"},
    {"ObjectInsideList", R"({"inventory": [{"item": "key"}]})"},
    {"NumberOutOfRange", R"({"room": 1e999})"},
    {"ListsNestedTooDeep", deeplyNested(65)},
    {"ListsNestedHostilelyDeep", deeplyNested(100000)},
};

// The same cases run through two tests below, once as a file on disk and once as text given to
// assign().
class BadRecordFileTest : public RecordStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadRecordFileTest, OpensEmptyKeepsTheFileAsideAndTheGameGoesOn) {
    // No store exists yet to create the directory, and the bad file has to be in place before the
    // record is first opened.
    fs::create_directories(saves_);
    writeText(recordFile("Tarnwick-01"), GetParam().bytes);

    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    EXPECT_EQ(record.size(), 0u);
    EXPECT_FALSE(fs::exists(recordFile("Tarnwick-01")));
    // The bytes are kept unchanged under a name without the .json ending, so no record name can
    // lead back to them.
    EXPECT_EQ(readText(saves_ / "Tarnwick-01.rejected-1"), GetParam().bytes);

    record.set("room", 1);
    EXPECT_TRUE(record.write());
    EXPECT_EQ(readBack("Tarnwick-01", "room"), RecordValue(1));
    // Also proves that the set-aside file exists in the empty case, where reading a missing file
    // would give the same empty text.
    EXPECT_EQ(entriesUnder(saves_),
              (std::vector<std::string>{"Tarnwick-01.json", "Tarnwick-01.rejected-1"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecordFileTest, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return info.param.label; });

// Setting aside works by moving the entry whatever it is, so even a directory gives up the name
// and the next write succeeds.
TEST_F(RecordStoreTest, FileThatCannotBeReadOpensEmptyAndIsKeptAside) {
    fs::create_directories(recordFile("Tarnwick-01"));  // a directory where the file should be
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    EXPECT_EQ(record.size(), 0u);
    EXPECT_TRUE(fs::is_directory(saves_ / "Tarnwick-01.rejected-1"));
    record.set("room", 1);
    EXPECT_TRUE(record.write());
}

// What stands in a record's place but is no regular file, or is too large to be a record.
struct NotARecord {
    std::string label;
    // Creates the entry at the given path, whose parent directory must already exist.
    std::function<void(const fs::path& file)> plant;
};

void PrintTo(const NotARecord& planted, std::ostream* out) {
    *out << planted.label;
}

// Valid record text of exactly `bytes` bytes: one key holding a long text.
std::string recordOfSize(std::size_t bytes) {
    // The frame takes 12 bytes, 10 before the text and 2 after it, so a record of 1048576 bytes
    // holds 1048564 x's. A size below 12 would wrap around in the subtraction.
    const std::string head = R"({"note": ")", tail = R"("})";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

// Opening a FIFO to read waits for a writer that never comes, and /dev/zero never ends. The last
// case is valid JSON of 1048577 bytes, so size alone is the reason to refuse it. An ASSERT inside
// a lambda ends just the lambda, not the test.
const NotARecord notRecords[] = {
    {"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
    {"SymlinkToDevZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    {"FileOneByteOverTheCap", [](const fs::path& file) { writeText(file, recordOfSize((1u << 20) + 1)); }},
};

long peakMemoryKb() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux this is in kilobytes and is the highest value so far, so it never falls and a
    // difference shows how much the peak grew.
    return usage.ru_maxrss;
}

class NotARecordTest : public RecordStoreTest, public ::testing::WithParamInterface<NotARecord> {};

// The store is opened in a child process under an alarm, so that a FIFO that blocks the open
// or a device that never ends fails the test instead of hanging it or filling the memory; the
// test opens the store itself only once the child has shown that this returns.
TEST_P(NotARecordTest, OpensEmptyAtOnceAndIsKeptAside) {
    fs::create_directories(saves_);
    GetParam().plant(recordFile("Tarnwick-01"));
    const fs::path saves = saves_;
    // Taken before the child starts, as the child compares its own peak with it. The allowance of
    // 64 * 1024 KB is 64 MB, far above the 1 MB cap on a record.
    const long peakBefore = peakMemoryKb();
    // An alarm that fires kills the child by a signal, which does not count as exit code 0. _Exit
    // leaves at once, so the child runs no exit handlers inherited from the test program.
    ASSERT_EXIT(
        {
            ::alarm(5);
            RecordStore store(saves);
            bool empty = store.open("Tarnwick-01").size() == 0;
            // What was read to find that out stays near the size of a record.
            bool small = peakMemoryKb() - peakBefore < 64 * 1024;
            if (!small) std::fputs("reading the record took far more memory than a record\n", stderr);
            std::_Exit(empty && small ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // The child has already moved the entry aside, so these checks look at its work.
    // symlink_status looks at the link itself; following it would ask about /dev/zero instead.
    std::error_code error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(recordFile("Tarnwick-01"), error)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(saves_ / "Tarnwick-01.rejected-1", error)));
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    EXPECT_EQ(record.size(), 0u);
    record.set("room", 1);
    EXPECT_TRUE(record.write());
    EXPECT_EQ(readBack("Tarnwick-01", "room"), RecordValue(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, NotARecordTest, ::testing::ValuesIn(notRecords),
                         [](const auto& info) { return info.param.label; });

// The cap is inclusive: exactly 1048576 bytes is still read. A symlink is judged by what it points
// to, so one leading to a regular file is read and stays a link.
TEST_F(RecordStoreTest, RecordAtTheSizeCapAndOneBehindASymlinkAreRead) {
    fs::create_directories(saves_);
    writeText(recordFile("Tarnwick-01"), recordOfSize(1u << 20));
    writeText(root_ / "elsewhere.json", R"({"room": 6})");
    fs::create_symlink(root_ / "elsewhere.json", recordFile("Tarnwick-02"));

    RecordStore store(saves_);
    EXPECT_EQ(store.open("Tarnwick-01").size(), 1u);
    EXPECT_EQ(valueOf(store.open("Tarnwick-02"), "room"), RecordValue(6));
    EXPECT_TRUE(fs::is_regular_file(recordFile("Tarnwick-01")));
    EXPECT_TRUE(fs::is_symlink(recordFile("Tarnwick-02")));
    EXPECT_EQ(std::distance(fs::directory_iterator(saves_), fs::directory_iterator()), 2);  // nothing set aside
}

// A record carried as text (a recorded session holds the saved games it began with) comes
// back whole in another store, and its file is then what the game itself would have written.
TEST_F(RecordStoreTest, TextCarriesARecordWholeIntoAnotherStore) {
    const std::map<std::string, RecordValue> values = {
        {"third", 1.0 / 3.0},
        {"yes", true},
        {"text", "quote \" newline \n caf\xC3\xA9"},
        {"nested", RecordList{1, "", false, RecordList{RecordList{}, 2.5}}},
    };
    RecordStore store(saves_);
    Record& source = store.open("Tarnwick-01");
    for (const auto& [key, value] : values) source.set(key, value);
    std::optional<std::string> text = source.text();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos) << *text;  // one line of a script

    RecordStore other(root_ / "other");
    Record& copy = other.open("Tarnwick-01");
    // This key must be gone after assign(), which replaces the content and does not merge into it.
    copy.set("left over", 1);
    ASSERT_TRUE(copy.assign(*text));
    EXPECT_EQ(copy.size(), values.size());
    for (const auto& [key, value] : values) EXPECT_EQ(valueOf(copy, key), value) << key;
    EXPECT_FALSE(fs::exists(root_ / "other" / "Tarnwick-01.json"));  // the file waits for write()
    ASSERT_TRUE(copy.write());
    ASSERT_TRUE(source.write());
    // Equal bytes show that the text route changes neither the order of the keys nor the way
    // numbers are written.
    EXPECT_EQ(readText(root_ / "other" / "Tarnwick-01.json"), readText(recordFile("Tarnwick-01")));

    // text() refuses the same values as write(), so there is no text that the other side could not
    // take back. The second value replaces the first under the same key.
    source.set("nan", std::nan(""));
    EXPECT_FALSE(source.text());
    source.set("nan", nestedList(65));
    EXPECT_FALSE(source.text());
}

// Text takes the same checks as a file read back: what a file may not hold, assign refuses,
// leaving the record as it was.
TEST_P(BadRecordFileTest, AsTextItIsRefusedAndTheRecordKept) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    EXPECT_FALSE(record.assign(GetParam().bytes));
    EXPECT_EQ(record.size(), 1u);
    EXPECT_EQ(valueOf(record, "room"), RecordValue(1));
}

// The same inclusive cap as for files. The refused text leaves the one key from the accepted one
// in place.
TEST_F(RecordStoreTest, TextAtTheSizeCapIsTakenAndOneByteMoreIsNot) {
    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    EXPECT_TRUE(record.assign(recordOfSize(1u << 20)));
    EXPECT_FALSE(record.assign(recordOfSize((1u << 20) + 1)));
    EXPECT_EQ(record.size(), 1u);
}

// Each short-lived store finds garbage under the record's name and moves it to the next free
// number, so the two openings give rejected-1 and rejected-2.
TEST_F(RecordStoreTest, SetAsideFilesNeverOverwriteEarlierOnes) {
    fs::create_directories(saves_);
    writeText(recordFile("Tarnwick-01"), "first garbage");
    RecordStore(saves_).open("Tarnwick-01");
    writeText(recordFile("Tarnwick-01"), "second garbage");
    RecordStore(saves_).open("Tarnwick-01");

    RecordStore store(saves_);
    Record& record = store.open("Tarnwick-01");
    record.set("room", 1);
    ASSERT_TRUE(record.write());
    const std::string written = readText(recordFile("Tarnwick-01"));
    // Unlike clear(), discarding keeps the written file, here as rejected-3, while the record in
    // memory becomes empty.
    record.discard();  // the game found the content unusable

    EXPECT_EQ(record.size(), 0u);
    EXPECT_EQ(readText(saves_ / "Tarnwick-01.rejected-1"), "first garbage");
    EXPECT_EQ(readText(saves_ / "Tarnwick-01.rejected-2"), "second garbage");
    EXPECT_EQ(readText(saves_ / "Tarnwick-01.rejected-3"), written);
    EXPECT_FALSE(fs::exists(recordFile("Tarnwick-01")));
    EXPECT_EQ(RecordStore(saves_).open("Tarnwick-01").size(), 0u);
}

// The name becomes part of a path, so separators, dots, spaces, control characters, non-ASCII
// bytes and a length of 0 or 65 are refused. The game still gets a working record, whose writes
// fail and whose other calls do their work in memory.
TEST_F(RecordStoreTest, InvalidNamesLiveInMemoryAndNeverTouchTheDisk) {
    const std::vector<std::string> invalidNames = {
        "",
        std::string(65, 'a'),
        "../escaped",
        "a/b",
        "/absolute",
        "back\\slash",
        "Tarnwick-01.json",
        ".",
        "..",
        "with space",
        "tab\t",
        std::string("nul\0byte", 8),
        "caf\xC3\xA9",
        "~home",
    };
    RecordStore store(saves_);
    for (const std::string& name : invalidNames) {
        SCOPED_TRACE(name);
        Record& record = store.open(name);
        EXPECT_EQ(&store.open(name), &record);
        record.set("room", 3);
        EXPECT_FALSE(record.write());
        EXPECT_EQ(valueOf(record, "room"), RecordValue(3));
        record.discard();
        EXPECT_EQ(record.size(), 0u);
        record.set("room", 4);
        record.clear();
    }
    // Looks from the root and not from saves_, since "../escaped" would have landed beside the
    // directory.
    EXPECT_EQ(entriesUnder(root_), std::vector<std::string>{"saves"});
    // Joining a path with an absolute one drops the left side, so this name unchecked would have
    // led to the top of the file system.
    EXPECT_FALSE(fs::exists("/absolute.json"));
}

// The accepted side of the rules: lengths 1 and 64, and letters of both cases, digits, underscore
// and hyphen.
TEST_F(RecordStoreTest, NamesAtTheEdgesOfTheRulesAreSaved) {
    const std::vector<std::string> validNames = {"a", std::string(64, 'x'), "Tarnwick-01", "AZaz09_-"};
    RecordStore store(saves_);
    for (const std::string& name : validNames) {
        SCOPED_TRACE(name);
        Record& record = store.open(name);
        record.set("room", 1);
        EXPECT_TRUE(record.write());
        EXPECT_TRUE(fs::exists(recordFile(name)));
    }
}

}  // namespace
}  // namespace platform
