#pragma once
// The clip library: every symbol of the content files under assets/, loaded at start-up.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/json_reader.h"
#include "platform/runtime/symbol.h"

namespace platform {

// A content file that cannot be used: names the file, the place in it and the problem. The
// clip library is read like every other data file, so its faults are the reader's.
using ContentError = DataError;

// A name the code relies on: a symbol, optionally a chain of instance names below it,
// and the labels the clip at the end of that chain must carry.
struct ContentRequirement {
    std::string symbol;
    std::vector<std::string> path;
    std::vector<std::string> labels;
};

class Library {
public:
    // The longest chain of symbols placed in symbols that loads: every walk over the clip
    // tree recurses once per level. Authored content nests about ten deep.
    static constexpr int kMaxNesting = 256;
    // The largest content file that loads: the largest authored one is under 400 KB.
    static constexpr std::uintmax_t kMaxFileBytes = 16 << 20;

    // Loads every *.json file of the directory (sorted by name). Throws ContentError.
    void loadDirectory(const std::filesystem::path& directory);
    // The files loadDirectory reads, in the order it reads them. Throws ContentError.
    static std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& directory);
    // Loads one file's text; `fileName` is used in messages. Throws ContentError.
    void loadText(const std::string& text, const std::string& fileName);
    // Checks that every symbol a placement names exists, that none contains itself and
    // that none nests deeper than kMaxNesting. Throws ContentError.
    void resolve() const;
    // One line per requirement that the library does not meet.
    std::vector<std::string> check(const std::vector<ContentRequirement>& requirements) const;

    const Symbol* find(const std::string& id) const;
    int frameRate() const { return frameRate_; }
    std::size_t size() const { return symbols_.size(); }
    // The same symbols, field by field, and the same frame rate.
    bool operator==(const Library& other) const;

private:
    // The compiled form writes the symbols as they are and reads them back in.
    friend class CompiledContent;

    // Adds the symbols of one parsed file.
    void loadDocument(const Json& doc, const std::string& fileName);

    std::map<std::string, std::unique_ptr<Symbol>> symbols_;
    int frameRate_ = 30;
};

}  // namespace platform
