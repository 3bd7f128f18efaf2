#pragma once
// What a host needs from the game it runs, and what the game gets from its host.
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ad_extension.h"
#include "platform/runtime/lifecycle.h"
#include "platform/runtime/services.h"
#include "platform/runtime/stage.h"

namespace platform {

class RecordStore;

struct HostServices {
    Stage& stage;
    Lifecycle& lifecycle;
    SoundService& sound;
    BrowserService& browser;
    NetworkService& network;
    AdExtension& ads;
    RecordStore& records;
    DebugLog& log;
};

class Game {
public:
    virtual ~Game() = default;
    // The root clip has been added to the display.
    virtual void addedToStage() = 0;
    // The window is being closed: end as the exit dialog's yes would.
    virtual void closeRequested() = 0;
    // Answers a state query of the scenario runner ("switch", "flag", ...); none when the
    // game has no such state right now.
    virtual std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const = 0;
    // The level clip of the level in play, if any (the runner's "level" path prefix).
    virtual Clip* levelClip() const = 0;
};

}  // namespace platform
