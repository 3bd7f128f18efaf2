/*
 * Writes a PNG under a script-given relative name inside one folder. shotNameRefusal checks the
 * name as text alone; writeShot then walks the accepted name part by part, opening each subfolder
 * relative to the descriptor of the one before it. The bytes go to a temporary file in the last
 * folder, which is renamed onto the final name once they are flushed and closed. Outcomes come
 * back as values: Refused for what the name runs into, Failed with the system's error text.
 */
#include "app/script/shot_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace app {
namespace {

constexpr std::string_view kPictureEnding = ".png";
constexpr int kTemporaryNameTries = 100;

// Empty parts are kept so that the caller can refuse them: "a/b.png" gives "a" and "b.png",
// "/b.png" gives "" and "b.png". The result has at least one part, even for an empty name.
std::vector<std::string> partsOf(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        std::size_t slash = name.find('/', at);
        parts.push_back(name.substr(at, slash - at));
        if (slash == std::string::npos) return parts;
        at = slash + 1;
    }
}

ShotWritten refused(const std::string& message) { return {ShotWritten::Outcome::Refused, message}; }
// The default reads errno at the call, so a caller that makes other system calls first must save
// the error and pass it.
ShotWritten failed(const std::string& message, int error = errno) {
    return {ShotWritten::Outcome::Failed, message + ": " + std::strerror(error)};
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    // Swapping hands the old descriptor to `other`, whose destructor closes it.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    // Closes it, saying whether everything written reached the file.
    bool close() {
        int fd = fd_;
        // Cleared before closing so that the destructor doesn't close the same number again.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The subfolder `part` of `parent`, made when it is missing; never through a link.
int openSubfolder(int parent, const std::string& part) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, part.c_str(), kFlags);
    // EEXIST means another process made it in between; the second open still refuses a link.
    if (fd < 0 && errno == ENOENT && (::mkdirat(parent, part.c_str(), 0777) == 0 || errno == EEXIST))
        fd = ::openat(parent, part.c_str(), kFlags);
    return fd;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is tried again.
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count >= 0)
            written += std::size_t(count);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> shotNameRefusal(const std::string& name) {
    bool plain = !name.empty() && name.size() > kPictureEnding.size() &&
                 name.compare(name.size() - kPictureEnding.size(), kPictureEnding.size(), kPictureEnding) == 0;
    // The empty-part test also refuses absolute paths, and the dot test covers "." and "..".
    for (const std::string& part : partsOf(name)) plain = plain && !part.empty() && part[0] != '.';
    if (plain) return std::nullopt;
    return "shot \"" + name + "\": a shot is a .png named inside the shots folder, by a relative path of plain names "
           "(none empty, none starting with a dot)";
}

ShotWritten writeShot(const std::filesystem::path& folder, const std::string& name, const std::string& png) {
    // The folder itself is the command line's (or the current one): it may be made, and a
    // link to it is its own choice. Inside it, only the script's names count.
    std::error_code ignored;
    // The error can be ignored because the open below fails if there is no folder.
    std::filesystem::create_directories(folder, ignored);
    Descriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.get() < 0) return failed("cannot open the shots folder " + folder.string());

    std::vector<std::string> parts = partsOf(name);
    const std::string leaf = parts.back();
    parts.pop_back();
    std::string walked;
    for (const std::string& part : parts) {
        walked += part;
        Descriptor next(openSubfolder(at.get(), part));
        if (next.get() < 0) {
            // Saved before fstatat, which can overwrite errno.
            const int error = errno;
            struct stat found {};
            if (::fstatat(at.get(), part.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(found.st_mode))
                return failed("cannot make the folder " + walked, error);
            return refused(walked + (S_ISLNK(found.st_mode) ? " is a symbolic link" : " is not a folder") +
                           ": shots are written only inside the shots folder");
        }
        at = std::move(next);
        walked += "/";
    }

    struct stat existing {};
    if (::fstatat(at.get(), leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(existing.st_mode))
        return refused(name + (S_ISLNK(existing.st_mode) ? " is a symbolic link" : " is not a file") +
                       ": a shot replaces only a picture of its own");

    std::random_device random;
    std::string temporary;
    Descriptor file;
    for (int i = 0; i < kTemporaryNameTries && file.get() < 0; ++i) {
        // The leading dot keeps it apart from shots, whose names can't start with one.
        temporary = "." + leaf + "." + std::to_string(random()) + ".tmp";
        // O_EXCL makes the open fail on a taken name, and the loop then draws another number.
        file = Descriptor(::openat(at.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.get() < 0 && errno != EEXIST) break;
    }
    if (file.get() < 0) return failed("cannot write " + name);
    // Flushed before the rename, so the final name doesn't point at data still unwritten.
    bool ok = writeAll(file.get(), png) && ::fsync(file.get()) == 0;
    ok = file.close() && ok;
    if (ok && ::renameat(at.get(), temporary.c_str(), at.get(), leaf.c_str()) == 0) return {};
    // Built before the unlink, which could change errno.
    ShotWritten outcome = failed("cannot write " + name);
    ::unlinkat(at.get(), temporary.c_str(), 0);
    return outcome;
}

}  // namespace app
