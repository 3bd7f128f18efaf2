/*
 * Turns JSON text into values that know their place, and each refusal into a DataError naming
 * file, place and problem. readJsonFile gets the bytes, parseJson parses them, and a DataNode on
 * the result hands out child nodes whose place is one step longer, so a failing getter needs no
 * context from its caller. The free checks do the type tests that the getters build on. Nodes only
 * point into the parsed document, which must outlive them.
 */
#include "platform/runtime/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/runtime/file_reading.h"

namespace platform {
namespace {

// Where the parser met a number too large for a double: the parse is followed again,
// keeping the path of keys and indices, up to the value it stops at.
Place placeOfNumberOutOfRange(const std::string& content, const Place& top) {
    struct Level {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels;
    // The index counts finished elements, so it names the one being read: in {"a": [1, 1e999]} the
    // value 1 raises it to 1, the overflow throws before its own value event, and the place is
    // a[1].
    auto follow = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: levels.push_back({}); break;
            case Json::parse_event_t::array_start: levels.push_back({true, 0, {}}); break;
            case Json::parse_event_t::key: levels.back().key = parsed.get<std::string>(); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                // A closed container is itself an element of the list around it. The pop comes
                // first, so that the count goes to the outer level.
                levels.pop_back();
                [[fallthrough]];
            case Json::parse_event_t::value:
                if (!levels.empty() && levels.back().array) ++levels.back().index;
                break;
        }
        return true;
    };
    try {
        Json ignored = Json::parse(content, follow);
    } catch (const Json::out_of_range&) {
    }
    Place at = top;
    for (const Level& l : levels) at = l.array ? at[l.index] : at / l.key;
    return at;
}

// "number overflow parsing '1e999'" gives the number as written.
std::string numberWritten(const std::string& parserMessage) {
    auto first = parserMessage.find('\''), last = parserMessage.rfind('\'');
    if (first == std::string::npos || last <= first) return "a number";
    return "number " + parserMessage.substr(first + 1, last - first - 1);
}

}  // namespace

std::string Place::where() const { return file + ": " + (path.empty() ? std::string("top level") : path); }

void Place::fail(const std::string& problem) const { throw DataError(where() + ": " + problem); }

// Callers make sure `object` is an object first, since key() throws on the iterators of other
// values.
void allowOnly(const Json& object, const Place& at, std::initializer_list<const char*> keys) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
        if (!known) at.fail("unknown key \"" + it.key() + "\"");
    }
}

bool isWholeInt(const Json& v) {
    // The parser stores non-negative integers as unsigned. Comparing in 64 bits refuses 2147483648
    // instead of wrapping it; 3.0 is a floating-point value and is refused below.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

double number(const Json& v, const Place& at) {
    if (!v.is_number()) at.fail("expected a number");
    return v.get<double>();
}

int wholeNumber(const Json& v, const Place& at) {
    if (!isWholeInt(v)) at.fail("expected a whole number");
    return v.get<int>();
}

std::string text(const Json& v, const Place& at) {
    if (!v.is_string()) at.fail("expected a text");
    return v.get<std::string>();
}

bool boolean(const Json& v, const Place& at) {
    if (!v.is_boolean()) at.fail("expected true or false");
    return v.get<bool>();
}

Json parseJson(const std::string& content, const std::string& name) {
    const Place top{name, ""};
    // parse_error and out_of_range derive from Json::exception, so they must be caught before it.
    // The second parse, which finds the place, runs only after an overflow.
    try {
        return Json::parse(content);
    } catch (const Json::parse_error& e) {
        throw DataError(name + ": not valid JSON: " + e.what());
    } catch (const Json::out_of_range& e) {
        placeOfNumberOutOfRange(content, top).fail(numberWritten(e.what()) + " is out of range");
    } catch (const Json::exception& e) {
        throw DataError(name + ": not valid JSON: " + e.what());
    }
}

Json readJsonFile(const std::filesystem::path& file, const std::string& name, std::uintmax_t maxBytes) {
    std::string problem;
    std::optional<std::string> content = readRegularFile(file, maxBytes, problem);
    if (!content) throw DataError(name + ": " + problem);
    return parseJson(*content, name);
}

const DataNode& DataNode::object(std::initializer_list<const char*> keys, const std::string& what) const {
    if (!value_->is_object()) fail("expected " + what);
    allowOnly(*value_, place_, keys);
    return *this;
}

// A member set to null counts as present, so the getters with a fallback fail on it instead of
// using the fallback.
bool DataNode::has(const char* key) const { return value_->is_object() && value_->contains(key); }

DataNode DataNode::operator[](const char* key) const {
    if (!value_->is_object()) fail("expected an object");
    auto it = value_->find(key);
    if (it == value_->end()) fail(std::string("missing \"") + key + "\"");
    return {*it, place_ / key};
}

int DataNode::integer(int min, int max) const {
    // isWholeInt comes first, so get<int> never meets a value it would cut short.
    if (!isWholeInt(*value_) || value_->get<int>() < min || value_->get<int>() > max)
        fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return value_->get<int>();
}

std::vector<DataNode> DataNode::list(const std::string& what) const {
    if (!value_->is_array()) fail("expected " + what);
    std::vector<DataNode> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], place_[i]);
    return out;
}

// A negative limit counts as 0; cast to std::size_t as it is, it would become huge and let every
// list through.
std::vector<DataNode> DataNode::list(int most, const std::string& what) const {
    if (!value_->is_array()) fail("expected " + what);
    // Checked before the elements are gathered, so that a list far too long costs nothing.
    if (value_->size() > std::size_t(std::max(most, 0)))
        fail("has " + std::to_string(value_->size()) + " entries; at most " + std::to_string(most));
    return list(what);
}

std::vector<int> DataNode::integers() const { return integers(std::numeric_limits<int>::max()); }

std::vector<int> DataNode::integers(int most) const {
    std::vector<int> out;
    for (const DataNode& n : list(most, "a list of whole numbers")) out.push_back(n.integer());
    return out;
}

std::vector<std::pair<std::string, DataNode>> DataNode::members(const std::string& what) const {
    if (!value_->is_object()) fail("expected " + what);
    std::vector<std::pair<std::string, DataNode>> out;
    // Json keeps its keys sorted as text, so "10" comes before "2" here.
    for (auto it = value_->begin(); it != value_->end(); ++it) out.emplace_back(it.key(), DataNode(*it, place_ / it.key()));
    return out;
}

int DataNode::numberKey(const std::pair<std::string, DataNode>& member) {
    const std::string& key = member.first;
    // Nine digits at most keep stoi within an int (999999999 is below 2147483647). Refusing a
    // leading 0 rules out zero and second spellings such as "01" for 1.
    bool digits = !key.empty() && key.size() <= 9 && key[0] != '0' &&
                  std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) member.second.fail("expected a whole number of 1 or more as key");
    return std::stoi(key);
}

}  // namespace platform
