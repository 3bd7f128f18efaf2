#pragma once
// The one reader of the game's JSON data files (clip libraries, level tables, puzzle
// instances): every value is read together with where it sits, so a problem is reported as
// "file: place: problem" ("tables.json: views[2].spots: expected [first, last]"). Readers
// list the keys an object may have; any other key is an error, so a misspelt key is never
// silently ignored.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

// A data file that cannot be used: names the file, the place in it and the problem.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value sits in a data file: a path of keys and list indices from the top
// ("symbols.Loader.shapes[2].fill"); the empty path is the file's top level.
struct Place {
    std::string file;
    std::string path;

    Place operator/(const std::string& key) const { return {file, path.empty() ? key : path + "." + key}; }
    Place operator[](std::size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }
    // "file: path", or "file: top level".
    std::string where() const;
    [[noreturn]] void fail(const std::string& problem) const;
};

// Checks on one value at its place; each fails with the problem named in its comment.
void allowOnly(const Json& object, const Place& at, std::initializer_list<const char*> keys);  // unknown key "k"
bool isWholeInt(const Json& v);                      // a whole number an int holds
double number(const Json& v, const Place& at);       // expected a number
int wholeNumber(const Json& v, const Place& at);     // expected a whole number
std::string text(const Json& v, const Place& at);    // expected a text
bool boolean(const Json& v, const Place& at);        // expected true or false

// A file's text as JSON ("not valid JSON: ..."), and a regular file of at most `maxBytes`
// read and parsed ("is a directory", "cannot be read: ...": platform/runtime/file_reading.h). `name`
// is what messages call the file.
Json parseJson(const std::string& text, const std::string& name);
Json readJsonFile(const std::filesystem::path& file, const std::string& name, std::uintmax_t maxBytes);

// A value with its place, for readers of small data files: typed getters that fail at the
// value's place, and objects whose keys are checked against the reader's list.
class DataNode {
public:
    DataNode(const Json& value, Place place) : value_(&value), place_(std::move(place)) {}

    const Json& json() const { return *value_; }
    const Place& place() const { return place_; }
    [[noreturn]] void fail(const std::string& problem) const { place_.fail(problem); }

    // An object whose keys are all among `keys` (else: unknown key "k"); not an object:
    // "expected `what`".
    const DataNode& object(std::initializer_list<const char*> keys, const std::string& what = "an object") const;
    bool has(const char* key) const;
    // A member that must be there: missing "key".
    DataNode operator[](const char* key) const;

    int integer() const { return wholeNumber(*value_, place_); }
    int integer(int min, int max) const;  // expected a whole number from min to max
    double number() const { return platform::number(*value_, place_); }
    std::string text() const { return platform::text(*value_, place_); }
    bool boolean() const { return platform::boolean(*value_, place_); }

    // Members that may be left out.
    int integerOr(const char* key, int fallback) const { return has(key) ? (*this)[key].integer() : fallback; }
    double numberOr(const char* key, double fallback) const { return has(key) ? (*this)[key].number() : fallback; }
    std::string textOr(const char* key, const std::string& fallback) const {
        return has(key) ? (*this)[key].text() : fallback;
    }
    bool booleanOr(const char* key, bool fallback) const { return has(key) ? (*this)[key].boolean() : fallback; }

    // The elements of a list (else: expected `what`), and a list of whole numbers; with
    // `most`, a longer list fails ("has 65 entries; at most 64").
    std::vector<DataNode> list(const std::string& what = "a list") const;
    std::vector<DataNode> list(int most, const std::string& what = "a list") const;
    std::vector<int> integers() const;
    std::vector<int> integers(int most) const;
    // The members of an object (else: expected `what`), in key order.
    std::vector<std::pair<std::string, DataNode>> members(const std::string& what = "an object") const;
    // A member's key read as a whole number of 1 or more ("3" in {"3": ...}); else: expected
    // a whole number as key, at the member's place.
    static int numberKey(const std::pair<std::string, DataNode>& member);

private:
    const Json* value_;
    Place place_;
};

}  // namespace platform
