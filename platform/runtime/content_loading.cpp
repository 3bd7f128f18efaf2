#include "platform/runtime/content_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/compiled_content.h"

namespace platform {
std::optional<std::string> loadContent(Library& library, const ContentLocation& where) {
    std::error_code ec;
    const bool sourcesAtHand = std::filesystem::is_directory(where.sources, ec);
    try {
        std::optional<std::uint64_t> digest;
        if (sourcesAtHand) digest = CompiledContent::digestOf(where.sources);
        CompiledContent::read(library, CompiledContent::readFile(where.compiled), where.compiled.string(), digest);
        return std::nullopt;
    } catch (const ContentError& refused) {
        if (!sourcesAtHand) throw;
        library.loadDirectory(where.sources);
        return std::string(refused.what()) + "; loaded the content from " + where.sources.string() + " instead";
    }
}

namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
    throw ContentError(file.string() + ": cannot be written: " + std::strerror(error));
}

// All of `bytes` to a descriptor, then to the disk; false with errno set when either fails.
bool writeAllAndSync(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += std::size_t(count);
        } else if (count == 0) {
            errno = EIO;
            return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return ::fsync(fd) == 0;
}

}  // namespace

void writeCompiledContent(const Library& library, std::uint64_t sourceDigest, const std::filesystem::path& file) {
    if (library.size() == 0) throw ContentError(file.string() + ": not written: the content has no symbols");
    // The rename below would put a regular file in place of whatever stands there, a device
    // node or a FIFO included; only a file of our own kind is replaced.
    struct stat target {};
    if (::stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        throw ContentError(file.string() + ": not written: it " +
                           (S_ISDIR(target.st_mode) ? "is a directory" : "is not a regular file"));
    const std::string bytes = CompiledContent::write(library, sourceDigest);
    std::filesystem::path temporary = file;
    temporary += ".part";
    // A .part left by a build that was killed is ours to replace; created afresh and never
    // followed, so that what is written is a new regular file.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) cannotWrite(temporary, errno);
    // Whatever fails from here on, the half file goes.
    auto abandon = [&](int error) {
        ::unlink(temporary.c_str());
        cannotWrite(file, error);
    };
    if (!writeAllAndSync(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        abandon(error);
    }
    if (::close(fd) != 0) abandon(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) abandon(errno);
}

}  // namespace platform
