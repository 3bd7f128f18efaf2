#pragma once
// What a level controller sees of the running app shell, which hands itself to each
// controller it creates. The shell implements this; the engine knows no more.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/walkthrough_steps.h"
#include "platform/game.h"

namespace engine {

// The application-wide switches. All start false; none is stored on the device.
struct ShellSwitches {
    bool GAME_ONCE = false;
    bool onLoaderStart = false;
    bool GAME_STARTED = false;
    bool HOME_PRESSED = false;
    bool HINT_PRESSED = false;
    bool gameInterPause = false;
    bool GAME_DEACTIVE = false;
    bool isBackground = false;
    bool BackPressed = false;
    bool LoadOnce = false;
    bool OnLoaderComplete = false;
    bool ExitAdShow = false;
    bool LevelCompletbg = false;
    bool FinalAdShow = false;
    bool adIsshowed = false;
    bool OnAdComplete = false;
    bool addisposed = false;
    bool LevelAdShow = false;
    bool LevelAdShow2 = false;
    bool LevelAdShow3 = false;

    // By name, for the scenario runner's "switch NAME".
    bool* byName(const std::string& name);
};

class ShellAccess;

// The level controller as the shell drives it.
class LevelInterface {
public:
    virtual ~LevelInterface() = default;
    virtual platform::Owner& owner() = 0;
    virtual void SAVE_FUN() = 0;
    virtual void REMOVE_LIST() = 0;
    virtual void FINAL_PAGE_FUN() = 0;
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

    virtual ShellSwitches& switches() = 0;
    virtual platform::HostServices& services() = 0;
    virtual int LEVEL_NUM() const = 0;

    virtual void playSound(const std::string& name) = 0;
    virtual void preloadInterstitialAd() = 0;
    virtual void destroyAd() = 0;
    virtual void banner_new() = 0;
    virtual void soundFun_new() = 0;
    virtual void HINT_CHECK_FUN() = 0;
    virtual void Level_next() = 0;
    // The end-of-level ad clip nMc and its inner clip ins.
    virtual platform::ClipRef ADSCLIP() const = 0;
    virtual platform::ClipRef ADS_SUBCLIP() const = 0;
    // Sets Obj<level> to none: its registrations end now, the object goes once the
    // current handler has finished.
    virtual void dropController(int level) = 0;
};

}  // namespace engine
