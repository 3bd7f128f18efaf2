/*
 * Keeps named handlers beside their owner's weak token and, when an event or key arrives, copies
 * out those whose owner still exists, then passes each copy to run, which goes through the host's
 * wrapper if one is set.
 */
#include "platform/runtime/lifecycle.h"

#include <vector>

namespace platform {

void Lifecycle::on(LifecycleEvent event, const Owner& owner, const std::string& name, std::function<void()> handler) {
    handlers_[{event, name}] = {owner.token(), std::move(handler)};
}

void Lifecycle::off(LifecycleEvent event, const std::string& name) { handlers_.erase({event, name}); }

void Lifecycle::onKey(const Owner& owner, const std::string& name, std::function<void(KeyEvent&)> handler) {
    keyHandlers_[name] = {owner.token(), std::move(handler)};
}

void Lifecycle::run(const std::function<void()>& fn) {
    if (deliver_)
        deliver_(fn);
    else
        fn();
}

void Lifecycle::fire(LifecycleEvent event) {
    if (ended_) return;
    // Set before any handler runs, so a handler asking active() sees the new state.
    if (event == LifecycleEvent::Activate) active_ = true;
    if (event == LifecycleEvent::Deactivate) active_ = false;
    // Handlers may remove themselves or others; run those registered when it came.
    std::vector<std::function<void()>> calls;
    // The map is sorted by event, then name, so handlers run in name order, not registration
    // order.
    for (auto& [key, entry] : handlers_)
        if (key.first == event && !entry.owner.expired()) calls.push_back(entry.handler);
    for (auto& call : calls) {
        // A handler may call exit(); the remaining ones are then skipped.
        if (ended_) return;
        run(call);
    }
}

bool Lifecycle::key(Key key) {
    if (ended_) return false;
    KeyEvent event{key};
    std::vector<std::function<void(KeyEvent&)>> calls;
    for (auto& [name, entry] : keyHandlers_)
        if (!entry.owner.expired()) calls.push_back(entry.handler);
    // The lambda refers to locals, so the deliver wrapper must call it before returning.
    for (auto& call : calls) run([&] { call(event); });
    return event.defaultPrevented;
}

}  // namespace platform
