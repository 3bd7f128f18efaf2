#pragma once
// What a level controller sees of the running app shell, which hands itself to each
// controller it creates. The shell implements this; the engine knows no more.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/walkthrough_steps.h"
#include "platform/runtime/game.h"

namespace engine {

// The shell's switches as a level may read and set them. The shell owns them; all start
// false at every start of the application and none is stored on the device.
class LevelSwitches {
public:
    virtual ~LevelSwitches() = default;

    // A level is in play: its score and countdown count.
    virtual bool levelInPlay() const = 0;
    // The home confirmation is open: the inventory takes no presses.
    virtual bool homeConfirmOpen() const = 0;
    // Play waits behind the connectivity pop-up.
    virtual bool pausedForNetwork() const = 0;
    // The score and the countdown tick: a level is in play and nothing holds it (a hint
    // being opened, the application in the background, the home confirmation, a network
    // pause).
    virtual bool playClockRuns() const = 0;

    virtual void setLevelInPlay(bool inPlay) = 0;
    virtual void setHomeConfirmOpen(bool open) = 0;
    // The hint button asks for the walkthrough; the shell's hint opens it.
    virtual void requestHint() = 0;
    virtual void setPausedForNetwork(bool paused) = 0;
    // The exit door is open: the level is finished until its next new game.
    virtual void setLevelCompleted(bool completed) = 0;
    // A new play or a late end-of-level route: the next door's ad clip is to play again.
    virtual void allowEndOfLevelAd() = 0;
};

class ShellAccess;

// The level controller as the shell drives it.
class LevelInterface {
public:
    virtual ~LevelInterface() = default;
    virtual platform::Owner& owner() = 0;
    // Writes the level's saved game as it stands.
    virtual void saveGame() = 0;
    // The level's play ends (its exit door is open): clocks stop, the inventory empties.
    virtual void endPlay() = 0;
    // The level's final page, after the end-of-level advert if there was one.
    virtual void showFinalPage() = 0;
    // The shell is about to cover the level (exit dialog, background): a drag under way
    // ends with the item back in its slot, as its release will not reach the level.
    virtual void endDrag() = 0;
    // State queries of the scenario runner ("flag N", "held", ...).
    virtual std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const = 0;
    // The flags, pick-ups and completed zoom shots set so far: how far the player has come.
    virtual ProgressMarks progressMarks() const = 0;
};

class ShellAccess {
public:
    virtual ~ShellAccess() = default;

    virtual LevelSwitches& switches() = 0;
    virtual platform::HostServices& services() = 0;

    virtual void playSound(const std::string& name) = 0;
    // The ad service's interstitial and banner.
    virtual void loadInterstitial() = 0;
    virtual void destroyBanner() = 0;
    virtual void showBanner() = 0;
    // Called while the connection holds and a level is in play; the shell does nothing there.
    virtual void connectionSoundHook() = 0;
    // Opens the walkthrough of the level in play when a hint was asked for (requestHint).
    virtual void openRequestedHint() = 0;
    // Back to the level-select page, with the next level's button chosen.
    virtual void toNextLevel() = 0;
    // The end-of-level ad clip nMc and its inner clip ins.
    virtual platform::ClipRef endOfLevelAdClip() const = 0;
    virtual platform::ClipRef endOfLevelAdInnerClip() const = 0;
    // Drops the level's controller: its registrations end now, the object goes once the
    // current handler has finished.
    virtual void dropController(int level) = 0;
};

}  // namespace engine
