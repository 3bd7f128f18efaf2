#include "platform/runtime/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Why a file of this type and size is not read; none when it may be.
std::optional<std::string> refusal(const struct stat& info, std::uintmax_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return "is a directory";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    if (info.st_size < 0 || std::uintmax_t(info.st_size) > maxBytes) return "is larger than " + describeSize(maxBytes);
    return std::nullopt;
}

std::string unreadable(int error) { return std::string("cannot be read: ") + std::strerror(error); }

}  // namespace

std::string describeSize(std::uintmax_t bytes) {
    constexpr std::uintmax_t megabyte = 1 << 20;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return std::to_string(bytes / megabyte) + " MB (" + std::to_string(bytes) + " bytes)";
    return std::to_string(bytes) + " bytes";
}

// The type is checked before opening, so that a device is not even opened, and again on the
// open descriptor, which is what is actually read; O_NONBLOCK keeps the open itself from
// waiting on a FIFO that appeared in between (the node runner's file system drops that flag,
// which leaves it the first check).
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& problem) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        problem = unreadable(errno);
        return std::nullopt;
    }
    if (auto refused = refusal(info, maxBytes)) {
        problem = *refused;
        return std::nullopt;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = unreadable(errno);
        return std::nullopt;
    }
    std::optional<std::string> refused;
    if (::fstat(fd, &info) != 0) refused = unreadable(errno);
    else refused = refusal(info, maxBytes);
    std::string bytes;
    if (!refused) {
        bytes.reserve(std::size_t(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count > 0) {
                bytes.append(buffer, std::size_t(count));
                // The file may grow while it is read: the cap holds for what is read, not
                // only for the size it had when opened.
                if (bytes.size() > maxBytes) {
                    refused = "is larger than " + describeSize(maxBytes);
                    break;
                }
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                refused = unreadable(errno);
                break;
            }
        }
    }
    ::close(fd);
    if (refused) {
        problem = *refused;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
