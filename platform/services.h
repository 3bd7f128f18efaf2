#pragma once
// The services the game calls beside the clips: sound, browser, network, lifecycle and
// the debug log. Each host supplies its own implementations; the game sees only these.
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

class DebugLog {
public:
    void write(const std::string& line) { lines_.push_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace platform
