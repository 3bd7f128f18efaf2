#pragma once
// The application's lifecycle as the game sees it: activation, deactivation, display
// activation, invocation and keys come in; ending the application and keeping the screen
// awake go out. Hosts feed the events; the game registers one handler per event.
#include <functional>
#include <map>
#include <string>

#include "platform/runtime/owner.h"
#include "platform/runtime/services.h"

namespace platform {

struct KeyEvent {
    Key key = Key::Other;
    bool defaultPrevented = false;
    void preventDefault() { defaultPrevented = true; }
};

enum class LifecycleEvent { Activate, Deactivate, DisplayActivate, Invoke };

class Lifecycle {
public:
    // Registrations, keyed by name: registering the same name again replaces it.
    void on(LifecycleEvent event, const Owner& owner, const std::string& name, std::function<void()> handler);
    void off(LifecycleEvent event, const std::string& name);
    void onKey(const Owner& owner, const std::string& name, std::function<void(KeyEvent&)> handler);

    // Host side. `deliver` wraps each handler (the stage's invoke, so queued actions run).
    void setDeliver(std::function<void(const std::function<void()>&)> deliver) { deliver_ = std::move(deliver); }
    void fire(LifecycleEvent event);
    // Returns whether a handler suppressed the key's default action.
    bool key(Key key);

    void exit() { ended_ = true; }
    bool ended() const { return ended_; }
    void keepAwake(bool on) { keepAwake_ = on; }
    bool keepingAwake() const { return keepAwake_; }
    bool active() const { return active_; }

private:
    struct Entry {
        OwnerToken owner;
        std::function<void()> handler;
    };
    struct KeyEntry {
        OwnerToken owner;
        std::function<void(KeyEvent&)> handler;
    };
    void run(const std::function<void()>& fn);

    std::map<std::pair<LifecycleEvent, std::string>, Entry> handlers_;
    std::map<std::string, KeyEntry> keyHandlers_;
    std::function<void(const std::function<void()>&)> deliver_;
    bool ended_ = false;
    bool keepAwake_ = false;
    bool active_ = true;
};

}  // namespace platform
