#pragma once
// Saved games: named records of keyed values kept on the device, one JSON file per record
// in a directory the host chooses. Reading never fails loudly: a damaged file, or anything in
// a record's place that is not a regular file of at most 1 MB, opens as an empty record and
// is kept aside for inspection. Single-threaded, like the game loop.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct RecordValue;
using RecordList = std::vector<RecordValue>;

// A number, a boolean, a text or a list of these (lists may nest).
struct RecordValue {
    RecordValue(double number) : value(number) {}
    RecordValue(int number) : value(static_cast<double>(number)) {}
    RecordValue(bool flag) : value(flag) {}
    RecordValue(std::string text) : value(std::move(text)) {}
    RecordValue(const char* text) : value(std::string(text ? text : "")) {}
    RecordValue(RecordList list) : value(std::move(list)) {}

    bool isNumber() const { return std::holds_alternative<double>(value); }
    bool isBool() const { return std::holds_alternative<bool>(value); }
    bool isText() const { return std::holds_alternative<std::string>(value); }
    bool isList() const { return std::holds_alternative<RecordList>(value); }

    // Asking for the wrong kind gives 0, false, an empty text or an empty list.
    double asNumber() const;
    bool asBool() const;
    const std::string& asText() const;
    const RecordList& asList() const;

    friend bool operator==(const RecordValue& a, const RecordValue& b);

    std::variant<double, bool, std::string, RecordList> value;
};

// Runs once a record's new content is complete and synced in its temporary file, just before
// that file replaces the record's; returning false abandons the write at that point. Tests use
// it to stand in for a crash or a full disk at the moment that matters most.
using BeforeReplace = std::function<bool(const std::filesystem::path& temporaryFile)>;

// Runs each time a record's file has changed (replaced, removed or put aside), with the
// record's name. A host whose directory lives in memory until it copies it to lasting
// storage (the browser's IndexedDB) copies it then, so that a closed page loses nothing.
using FilesChanged = std::function<void(const std::string& recordName)>;

class Record {
public:
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    const std::string& name() const { return name_; }
    std::size_t size() const { return values_.size(); }
    const RecordValue* get(const std::string& key) const;
    void set(const std::string& key, RecordValue value);

    // The record as one line of the JSON its file holds; none when a file could not hold it
    // (a number that is not finite, lists nested too deep).
    std::optional<std::string> text() const;
    // Takes every key and value from `text`, checked exactly as a file read back is (at most
    // 1 MB, a JSON object of numbers, booleans, texts and lists of these); false, with the
    // record unchanged, when it is not one. Hosts that carry saved games elsewhere (a recorded
    // session) put them back with it; the file changes only at write().
    bool assign(const std::string& text);
    // Replaces the file with the whole record at once. False when nothing was saved: a disk
    // error, a record that lives in memory only, a number that is not finite or lists nested
    // deeper than a file may hold. The previous file is then left as it was.
    bool write();
    // Removes every key and the file.
    void clear();
    // For content the caller found unusable: the file moves aside to "<name>.rejected-<n>"
    // (a fresh n each time) and the record becomes empty.
    void discard();

private:
    friend class RecordStore;
    Record(std::string name, std::optional<std::filesystem::path> file, BeforeReplace beforeReplace);
    void load();
    void filesChanged() const;

    std::string name_;
    std::optional<std::filesystem::path> file_;  // none: the record lives in memory only
    BeforeReplace beforeReplace_;
    std::map<std::string, RecordValue> values_;  // ordered, so the file's key order is stable
    const FilesChanged* filesChanged_ = nullptr;  // the store's
};

class RecordStore {
public:
    // The directory is created if missing; if it cannot be, records still open but never save.
    explicit RecordStore(std::filesystem::path directory, BeforeReplace beforeReplace = {});
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Reads the record's file on first open; later opens of the name give the same object.
    // A name that is not valid (below) gives a record kept in memory only.
    Record& open(const std::string& name);
    // Whether a record of this name is kept in a file: 1 to 64 of [A-Za-z0-9_-].
    static bool isValidName(const std::string& name);
    // Tells `callback` of every change to a record's file from now on.
    void onFilesChanged(FilesChanged callback) { filesChanged_ = std::move(callback); }

private:
    std::filesystem::path directory_;
    BeforeReplace beforeReplace_;
    std::map<std::string, std::unique_ptr<Record>> records_;
    FilesChanged filesChanged_;
};

}  // namespace platform
