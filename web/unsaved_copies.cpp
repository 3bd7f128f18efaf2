#include "unsaved_copies.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace web {
namespace fs = std::filesystem;

namespace {

// Read a little past the record store's size cap, so that a larger copy is refused by the
// same check as a larger file, without reading it whole.
constexpr std::streamsize kMostBytesRead = (1 << 20) + 1;

std::string readSome(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMostBytesRead), '\0');
    in.read(text.data(), kMostBytesRead);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

void takeUnsavedCopies(platform::RecordStore& records, const fs::path& folder,
                       const std::function<void(const std::string& name)>& refused) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::path& file = entry.path();
        const std::string name = file.stem().string();
        if (file.extension() == ".removed") {
            records.open(name).clear();
        } else if (file.extension() == ".json") {
            platform::Record& record = records.open(name);
            if (entry.is_regular_file(error) && record.assign(readSome(file)))
                record.write();
            else
                refused(name);
        }
    }
    fs::remove_all(folder, error);
}

}  // namespace web
