// A saved record as it may lie on the device: any bytes in level 1's record file. The
// record store reads it or sets it aside; what it read writes back and reads again the
// same. Then the real game opens level 1 on that file: its check keeps the record or sets
// it aside, and a kept one is continued and played for a moment.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/script/scenario_runner.h"
#include "fuzz/fuzz_support.h"
#include "levels/level_catalog.h"

namespace {

// From the start to level 1's start page, continue if offered, play a little, leave.
const std::vector<std::string> kContinueLevel1{
    "until screen == a2 within 8000", "tap play_btn",   "tap next_btns", "tap L1",
    "wait 3000",                      "tap level.LOADBTN", "frames 40", "tap level.RightBtn",
    "frames 10",                      "deactivate"};

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Library& library = fuzz::gameLibrary();
    const std::string name = fuzz::gameLevels().tables(1).recordName;
    const std::filesystem::path& dir = fuzz::freshScratchDirectory();
    const std::filesystem::path file = dir / (name + ".json");

    writeFile(file, data, size);
    {
        platform::RecordStore store(dir);
        platform::Record& record = store.open(name);
        const std::size_t keys = record.size();
        if (keys != 0 && record.write()) {
            platform::RecordStore again(dir);
            if (again.open(name).size() != keys) {
                std::fprintf(stderr, "a record of %zu keys read back with %zu\n", keys, again.open(name).size());
                std::abort();
            }
        }
    }

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    writeFile(file, data, size);
    app::RunnerOptions options;
    options.dataDir = dir;
    options.adMode = platform::AdMode::Unsupported;  // the shortest way to the level
    options.levels = &fuzz::gameLevels();
    std::ostringstream out;
    app::ScenarioRunner runner(library, options, out);
    runner.run(kContinueLevel1);
    return 0;
}
