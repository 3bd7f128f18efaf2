#include "platform/runtime/record_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/runtime/file_reading.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t maxNameLength = 64;
// Far deeper than any game state needs, shallow enough that reading a damaged file cannot
// exhaust the stack. Writing holds to the same limit, so every file written can be read.
constexpr int maxListDepth = 64;
// How many earlier rejected files of one record are stepped over before giving up on keeping
// another; the bad file then stays where it is and the next write replaces it.
constexpr int maxRejectedFiles = 1000;
// A saved game is a few kilobytes (level 1's is under 3 KB). A file far larger than any
// record can be is not one, and reading it whole would only cost memory and time at every
// start; 1 MB is still a hundred times more than the largest level's tables could fill.
constexpr std::uintmax_t maxRecordBytes = 1 << 20;

fs::path temporaryPath(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

bool encode(const RecordValue& value, int depth, json& out) {
    if (value.isNumber()) {
        // JSON has no NaN or infinity; nlohmann would write null, which no reader accepts.
        if (!std::isfinite(value.asNumber())) return false;
        out = value.asNumber();
    } else if (value.isBool()) {
        out = value.asBool();
    } else if (value.isText()) {
        out = value.asText();
    } else {
        if (depth >= maxListDepth) return false;
        out = json::array();
        for (const RecordValue& item : value.asList()) {
            json encoded;
            if (!encode(item, depth + 1, encoded)) return false;
            out.push_back(std::move(encoded));
        }
    }
    return true;
}

// The whole record as its file's JSON object; false when a value cannot be written.
bool encodeRecord(const std::map<std::string, RecordValue>& values, json& out) {
    out = json::object();
    for (const auto& [key, value] : values) {
        json encoded;
        if (!encode(value, 0, encoded)) return false;
        out[key] = std::move(encoded);
    }
    return true;
}

std::optional<RecordValue> decode(const json& in, int depth) {
    switch (in.type()) {
    case json::value_t::boolean:
        return RecordValue(in.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: {
        double number = in.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        return RecordValue(number);
    }
    case json::value_t::string:
        return RecordValue(in.get<std::string>());
    case json::value_t::array: {
        if (depth >= maxListDepth) return std::nullopt;
        RecordList list;
        list.reserve(in.size());
        for (const json& item : in) {
            std::optional<RecordValue> decoded = decode(item, depth + 1);
            if (!decoded) return std::nullopt;
            list.push_back(std::move(*decoded));
        }
        return RecordValue(std::move(list));
    }
    default:  // null, objects and binary are nothing a record holds
        return std::nullopt;
    }
}

std::optional<std::map<std::string, RecordValue>> parseRecord(const std::string& text) {
    if (text.size() > maxRecordBytes) return std::nullopt;
    json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) return std::nullopt;  // also the case when parsing failed
    std::map<std::string, RecordValue> values;
    for (const auto& [key, item] : document.items()) {
        std::optional<RecordValue> decoded = decode(item, 0);
        if (!decoded) return std::nullopt;
        values.insert_or_assign(key, std::move(*decoded));
    }
    return values;
}

// Only a regular file is a record. Anything else in its place (a FIFO that would block the
// game for good, a device such as /dev/zero that never ends, a directory) is a bad record.
std::optional<std::string> readFile(const fs::path& path) {
    std::string problem;
    return readRegularFile(path, maxRecordBytes, problem);
}

bool writeAndSync(const fs::path& path, const std::string& content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < content.size()) {
        ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            ok = false;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The new content goes to a temporary file beside the record's, synced, then renamed over it:
// whatever fails or crashes on the way, the record's file is either the old one or the new one.
// The directory is not synced after the rename; a crash just then can bring back the previous
// save, never a broken one, and skipping it halves the cost of a save.
bool replaceFile(const fs::path& file, const std::string& content, const BeforeReplace& beforeReplace) {
    const fs::path temporary = temporaryPath(file);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);  // the directory may have been removed meanwhile
    bool ready = false;
    try {
        ready = writeAndSync(temporary, content) && (!beforeReplace || beforeReplace(temporary));
    } catch (...) {
        ready = false;
    }
    if (ready) {
        fs::rename(temporary, file, error);
        if (!error) return true;
    }
    fs::remove(temporary, error);
    return false;
}

}  // namespace

double RecordValue::asNumber() const {
    const double* number = std::get_if<double>(&value);
    return number ? *number : 0.0;
}

bool RecordValue::asBool() const {
    const bool* flag = std::get_if<bool>(&value);
    return flag ? *flag : false;
}

const std::string& RecordValue::asText() const {
    static const std::string empty;
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : empty;
}

const RecordList& RecordValue::asList() const {
    static const RecordList empty;
    const RecordList* list = std::get_if<RecordList>(&value);
    return list ? *list : empty;
}

bool operator==(const RecordValue& a, const RecordValue& b) {
    return a.value == b.value;
}

Record::Record(std::string name, std::optional<std::filesystem::path> file, BeforeReplace beforeReplace)
    : name_(std::move(name)), file_(std::move(file)), beforeReplace_(std::move(beforeReplace)) {}

const RecordValue* Record::get(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void Record::set(const std::string& key, RecordValue value) {
    values_.insert_or_assign(key, std::move(value));
}

std::optional<std::string> Record::text() const {
    try {
        json document;
        if (!encodeRecord(values_, document)) return std::nullopt;
        return document.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (...) {
        return std::nullopt;
    }
}

bool Record::assign(const std::string& text) {
    std::optional<std::map<std::string, RecordValue>> values;
    try {
        values = parseRecord(text);
    } catch (...) {
    }
    if (!values) return false;
    values_ = std::move(*values);
    return true;
}

bool Record::write() {
    if (!file_) return false;
    try {
        json document;
        if (!encodeRecord(values_, document)) return false;
        // Texts that are not valid UTF-8 are saved with replacement characters rather than lost.
        std::string text = document.dump(2, ' ', false, json::error_handler_t::replace);
        text += '\n';
        if (!replaceFile(*file_, text, beforeReplace_)) return false;
        filesChanged();
        return true;
    } catch (...) {
        return false;
    }
}

void Record::clear() {
    values_.clear();
    if (!file_) return;
    try {
        std::error_code error;
        fs::remove(*file_, error);
        fs::remove(temporaryPath(*file_), error);
        filesChanged();
    } catch (...) {
    }
}

void Record::discard() {
    values_.clear();
    if (!file_) return;
    try {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(*file_, error))) return;
        for (int n = 1; n <= maxRejectedFiles; ++n) {
            fs::path aside = file_->parent_path() / (name_ + ".rejected-" + std::to_string(n));
            if (fs::exists(fs::symlink_status(aside, error))) continue;
            fs::rename(*file_, aside, error);
            if (!error) filesChanged();
            return;
        }
    } catch (...) {
    }
}

void Record::load() {
    if (!file_) return;
    try {
        std::error_code error;
        // Left by a crash during a write; the record's own file is still whole.
        fs::remove(temporaryPath(*file_), error);
        if (!fs::exists(fs::symlink_status(*file_, error))) return;
        std::optional<std::string> text = readFile(*file_);
        std::optional<std::map<std::string, RecordValue>> values =
            text ? parseRecord(*text) : std::nullopt;
        if (values) {
            values_ = std::move(*values);
            return;
        }
    } catch (...) {
    }
    discard();
}

bool RecordStore::isValidName(const std::string& name) {
    if (name.empty() || name.size() > maxNameLength) return false;
    for (char c : name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

RecordStore::RecordStore(std::filesystem::path directory, BeforeReplace beforeReplace)
    : directory_(std::move(directory)), beforeReplace_(std::move(beforeReplace)) {
    try {
        std::error_code error;
        fs::create_directories(directory_, error);
    } catch (...) {
    }
}

void Record::filesChanged() const {
    if (filesChanged_ && *filesChanged_) (*filesChanged_)(name_);
}

Record& RecordStore::open(const std::string& name) {
    auto found = records_.find(name);
    if (found != records_.end()) return *found->second;
    std::optional<fs::path> file;
    if (isValidName(name)) file = directory_ / (name + ".json");
    std::unique_ptr<Record>& record = records_[name];
    record.reset(new Record(name, std::move(file), beforeReplace_));
    record->filesChanged_ = &filesChanged_;
    record->load();
    return *record;
}

}  // namespace platform
