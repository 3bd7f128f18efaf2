#pragma once
// The services the game calls beside the clips: sound, browser, network, lifecycle and
// the debug log. Each host supplies its own implementations; the game sees only these.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class SoundService {
public:
    virtual ~SoundService() = default;
    // Plays the embedded sound of that name once; an unknown name plays nothing.
    virtual void play(const std::string& name) = 0;
    virtual void stopAll() = 0;
};

class BrowserService {
public:
    virtual ~BrowserService() = default;
    // Opens the address in the system browser. The address is handed over as data,
    // never interpreted by a shell. Failure is silent.
    virtual void open(const std::string& url) = 0;
};

struct NetworkInterfaceInfo {
    std::string name;
    bool active = false;  // up, running and not a loopback interface
};

class NetworkService {
public:
    virtual ~NetworkService() = default;
    // Whether the device offers an interface list at all.
    virtual bool supported() const = 0;
    virtual std::vector<NetworkInterfaceInfo> interfaces() const = 0;
    // Called once per frame pass by the host loop; fires the change callback when the
    // interface list changed.
    virtual void poll() {}
    void onChange(std::function<void()> callback) { changed_ = std::move(callback); }

protected:
    void notifyChanged() {
        if (changed_) changed_();
    }

private:
    std::function<void()> changed_;
};

enum class Key { Back, Menu, Search, Other };

// Keeps the latest lines only, so a long session's chatter cannot grow without bound.
// Lines are numbered from 0 in the order written; a reader that follows the log keeps the
// number of lines it has seen and asks for the rest with `forEachSince`.
class DebugLog {
public:
    static constexpr std::size_t kKeptLines = 4096;

    void write(const std::string& line) {
        if (lines_.size() == kKeptLines) lines_.pop_front();
        lines_.push_back(line);
        ++written_;
    }
    // The kept lines, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }
    // How many lines were ever written, dropped ones included.
    std::size_t written() const { return written_; }
    // Hands `f` each kept line numbered `seen` or later, oldest first, and sets `seen` to
    // `written()`. Lines dropped before they were read are skipped.
    template <class F>
    void forEachSince(std::size_t& seen, F&& f) const {
        std::size_t first = written_ - lines_.size();
        for (std::size_t n = std::max(seen, first); n < written_; ++n) f(lines_[n - first]);
        seen = written_;
    }

private:
    std::deque<std::string> lines_;
    std::size_t written_ = 0;
};

}  // namespace platform
