#include "app/window/window_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <streambuf>

namespace app {
namespace {

// The kernel's own filesystems (linux/magic.h): their files look regular, yet writing to one
// either fails or changes the system, and none of them keeps what is written.
constexpr std::array<unsigned long, 11> kKernelFilesystems{
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x62656570,  // configfs
    0xde5e81e4,  // efivarfs
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
};

bool onKernelFilesystem(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    return std::find(kKernelFilesystems.begin(), kKernelFilesystems.end(), static_cast<unsigned long>(info.f_type)) !=
           kKernelFilesystems.end();
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

// Holds what the recorder writes until it flushes, then writes it all, checked.
class RecordingFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, RoomOnDisk room) : fd_(fd), room_(std::move(room)) { setp(bytes_.data(), bytes_.data() + bytes_.size()); }
    ~Buffer() override {
        if (fd_ >= 0) ::close(fd_);
    }

    const std::string& failure() const { return failure_; }

    bool finish() {
        bool ok = drain();
        if (fd_ < 0) return false;
        if (ok && ::fsync(fd_) != 0) fail(errno);
        if (::close(fd_) != 0 && failure_.empty()) fail(errno);
        fd_ = -1;
        return failure_.empty();
    }

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    void fail(int error) {
        if (failure_.empty()) failure_ = std::strerror(error);
    }

    // Writes what is held; after the first failure, nothing more.
    bool drain() {
        const char* at = pbase();
        std::size_t left = std::size_t(pptr() - pbase());
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        if (!failure_.empty() || fd_ < 0) return false;
        while (left > 0) {
            const std::size_t fits = room_ ? std::min(room_(left), left) : left;
            if (fits == 0) {
                fail(ENOSPC);
                return false;
            }
            ssize_t count = ::write(fd_, at, fits);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                fail(errno);
                return false;
            }
            at += count;
            left -= std::size_t(count);
        }
        return true;
    }

    int fd_;
    RoomOnDisk room_;
    std::array<char, 4096> bytes_{};
    std::string failure_;
};

std::unique_ptr<RecordingFile> RecordingFile::open(const std::filesystem::path& path, std::string& error,
                                                   RoomOnDisk room) {
    const std::string named = "--record " + path.string() + ": ";
    // The type is checked before opening, so that a FIFO or a device is not even opened, and
    // again on what was opened, in case something else took the name in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = named + kindOf(info.st_mode) + ", not a file a recording can be written to";
        return nullptr;
    }
    // Emptied only once it is known to be a file of the disk's.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = named + std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || onKernelFilesystem(fd)) {
        error = named + (S_ISREG(info.st_mode) ? "a file of the kernel's own" : kindOf(info.st_mode)) +
                ", not a file a recording can be written to";
        ::close(fd);
        return nullptr;
    }
    if (::ftruncate(fd, 0) != 0) {
        error = named + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, std::move(room)));
}

RecordingFile::RecordingFile(int fd, RoomOnDisk room)
    : buffer_(std::make_unique<Buffer>(fd, std::move(room))), stream_(std::make_unique<std::ostream>(buffer_.get())) {}

RecordingFile::~RecordingFile() = default;

std::ostream& RecordingFile::stream() { return *stream_; }

const std::string& RecordingFile::failure() const { return buffer_->failure(); }

bool RecordingFile::finish() {
    stream_->flush();
    return buffer_->finish();
}

}  // namespace app
