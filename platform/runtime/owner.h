#pragma once
// Every handler, frame action, delay, interval and tween is registered on behalf of an
// owner. Dropping the owner ends all of them at once: a registration holds only a weak
// token, so nothing can call into an object that is gone.
#include <memory>

namespace platform {

using OwnerToken = std::weak_ptr<const void>;

class Owner {
public:
    Owner() : token_(std::make_shared<char>(0)) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    OwnerToken token() const { return token_; }
    // Identity of the owner for "one registration per handler" comparisons.
    const void* id() const { return token_.get(); }
    // Ends every registration made so far, as dropping the owner would, while the object
    // itself may still be finishing the handler that asked for it.
    void revokeAll() { token_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<const void> token_;
};

// The registrations of the runtime itself and of objects that live as long as the
// application (the app shell) use this owner.
inline const Owner& applicationOwner() {
    static const Owner owner;
    return owner;
}

}  // namespace platform
