#pragma once
// The file the window's --record writes the session into, with the care the saved games
// get: every write is checked, what the recorder flushes reaches the file at once (a crash
// loses nothing written before it), the file is synced to the disk at the end, and the
// first failure stays, so the host can say so at once and end with a failing status. After
// a failure nothing more is written: a recording with a hole in it would replay as another
// session, one cut short is refused by its replay.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace app {

// Stands in for the disk in tests: given how many bytes a write is about to put down, says
// how many of them fit. Fewer make the write fail after those, as a full disk does (ENOSPC).
using RoomOnDisk = std::function<std::size_t(std::size_t bytes)>;

class RecordingFile {
public:
    // Opens `path` for a new recording: a missing file is made, a regular file replaced.
    // Anything else (a folder, a FIFO, a device, a file of the kernel's own such as
    // /proc/version, which only looks like one) is refused, none with `error` saying why.
    static std::unique_ptr<RecordingFile> open(const std::filesystem::path& path, std::string& error,
                                               RoomOnDisk room = {});
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // What the recorder writes into; a flush writes it to the file.
    std::ostream& stream();
    // The first write that failed, as "No space left on device"; empty while all went well.
    const std::string& failure() const;
    // Writes what is left, syncs the file to the disk and closes it. False when that or any
    // earlier write failed.
    bool finish();

private:
    class Buffer;
    RecordingFile(int fd, RoomOnDisk room);

    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

}  // namespace app
