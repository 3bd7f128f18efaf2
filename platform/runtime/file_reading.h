#pragma once
// How the game reads every file it is given (its content, a level's data, a scenario script, a
// saved game): whole, and only when it is a regular file of at most a given size. Whatever
// else stands in a file's place (a FIFO that would block the start for good, a device such as
// /dev/zero that never ends, a directory) is refused with a reason, never opened to wait on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The bytes of `file`, or none with `problem` set to why not, in words that follow the file's
// name in a message: "is a directory", "is not a regular file", "is larger than 1 MB (1048576
// bytes)", "cannot be read: No such file or directory".
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& problem);

// A size as a message gives it: "1 MB (1048576 bytes)" for whole megabytes, else "900 bytes".
std::string describeSize(std::uintmax_t bytes);

}  // namespace platform
