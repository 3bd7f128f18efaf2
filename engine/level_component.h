#pragma once
// What every component of a running level is built from: the level's state, its definition,
// its clip, the operations it offers content (the taps, delays and tweens it owns, the input
// gate) and the shell that runs it. The controller builds each component from these and
// wires the few calls between them; every registration a component makes belongs to the
// level's owner, so dropping the controller ends them all.
#include <string>

#include "engine/level_definition.h"
#include "engine/level_operations.h"
#include "engine/level_state.h"
#include "engine/shell_access.h"
#include "platform/runtime/clip.h"
#include "platform/runtime/owner.h"

namespace engine {

// The root clip, the level clip's grandparent: the app shell and the input gate.
inline platform::Clip* rootOf(const platform::ClipRef& levelClip) {
    platform::Clip* clip = levelClip.get();
    platform::Clip* holder = clip ? clip->parent() : nullptr;
    return holder ? holder->parent() : nullptr;
}

struct LevelParts {
    LevelState& state;
    const LevelDefinition& definition;
    platform::ClipRef levelClip;
    LevelOperations& operations;
    platform::Owner& owner;
    ShellAccess& shell;
};

class LevelComponent {
protected:
    explicit LevelComponent(const LevelParts& parts)
        : state_(parts.state),
          definition_(parts.definition),
          levelClip_(parts.levelClip),
          level_(parts.operations),
          owner_(parts.owner),
          shell_(parts.shell) {}

    ShellAccess& shell() const { return shell_; }
    platform::HostServices& services() const { return shell_.services(); }
    platform::Clip* rootClip() const { return rootOf(levelClip_); }
    void onTap(platform::Clip* clip, const std::string& name, std::function<void(platform::PointerEvent&)> handler) {
        level_.onTap(clip, name, std::move(handler));
    }
    void offTap(platform::Clip* clip, const std::string& name) { level_.offTap(clip, name); }

    LevelState& state_;
    const LevelDefinition& definition_;
    platform::ClipRef levelClip_;
    LevelOperations& level_;
    platform::Owner& owner_;

private:
    ShellAccess& shell_;
};

}  // namespace engine
