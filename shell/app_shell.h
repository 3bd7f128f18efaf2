#pragma once
// The app shell: the root clip's owner, with the state it keeps for a run. It leads the player
// through the screens, creates a level controller on each visit of the game screen, and
// offers the click sound and the input gate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "engine/shell_access.h"
#include "shell/screen.h"
#include "shell/shell_state.h"
#include "platform/runtime/game.h"

namespace shell {

// Builds the level controller of a level on its level clip, for this shell.
using LevelFactory = std::function<std::unique_ptr<engine::LevelInterface>(int level, platform::Clip* levelClip,
                                                                          engine::ShellAccess& shell)>;

// What the shell knows of one level.
struct LevelSettings {
    std::string walkthroughAddress;
    // Whether the address is the game's own walkthrough page, which the hint opens at the
    // step the player has reached ("#step-N"); another address is opened as it is.
    bool ownWalkthroughPage = false;
    // The level's walkthrough steps with what each adds to the level's state; none: the
    // page opens at its top.
    std::vector<engine::WalkthroughStep> walkthroughSteps;
};

// The walkthrough address the build sets for a level, with no steps; an empty address for a
// level the build has none for.
LevelSettings builtLevelSettings(int level);

struct ShellSettings {
    // Level k at k - 1: the levels on the level-select page.
    std::vector<LevelSettings> levels;
    std::string privacyUrl = ESCAPE_PRIVACY_URL;
};

class AppShell : public platform::Game, public engine::ShellAccess {
public:
    AppShell(platform::HostServices& services, std::shared_ptr<platform::Clip> root, LevelFactory createLevel,
             ShellSettings settings = {});
    ~AppShell() override;

    // platform::Game
    void addedToStage() override { start(); }
    void closeRequested() override;
    std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const override;
    platform::Clip* levelClip() const override;

    // engine::ShellAccess
    engine::LevelSwitches& switches() override { return levelSwitches_; }
    platform::HostServices& services() override { return services_; }
    void playSound(const std::string& name) override;
    void loadInterstitial() override { ads_.loadInterstitial(); }
    void destroyBanner() override { ads_.destroyBanner(); }
    void showBanner() override { ads_.showBanner(); }
    void connectionSoundHook() override {}
    void openRequestedHint() override;
    void toNextLevel() override;
    platform::ClipRef endOfLevelAdClip() const override { return endAdClip_; }
    platform::ClipRef endOfLevelAdInnerClip() const override { return endAdInnerClip_; }
    void dropController(int level) override;

    // What the shell keeps for the run, for tests that look at it.
    const ShellState& state() const { return state_; }
    ShellState& state() { return state_; }

private:
    void rateTapped(platform::PointerEvent& e);
    void closeInputGate();
    void openInputGate();

    // Start-up and screens.
    void start();
    void bindScreens();
    void showLoadingScreen();
    void loaderRests();
    void loaderStarts();
    void loaderPassesStart();
    void loaderAsksForAd();
    void loaderEnds();
    void showPlayPage();
    void playTapped(platform::PointerEvent& e);
    void showInstructions();
    void nextTapped(platform::PointerEvent& e);
    void showLevelSelect();
    void levelButtonTapped(platform::PointerEvent& e);
    void showGameScreen();
    void transitionRests();
    void transitionShutsInput();
    void transitionOpensInput();
    void transitionEnds();
    void showChosenLevel();
    void startLevel(int level);

    // Activation, back key and exit dialog.
    void onActivate();
    void onDeactivate();
    void onReturn();
    void onInvoke();
    void onKey(platform::KeyEvent& e);
    void leaveRequested();
    void openExitDialog();
    void exitYesTapped(platform::PointerEvent& e);
    void exitNoTapped(platform::PointerEvent& e);
    void endApplication();

    // Unlock offer, hints and web services.
    void openUnlockOffer();
    void unlockYesTapped(platform::PointerEvent& e);
    void unlockNoTapped(platform::PointerEvent& e);
    void privacyTapped(platform::PointerEvent& e);
    // The walkthrough address of the level in play, at the step its player has reached.
    std::string walkthroughAddress() const;

    // Ad continuations and the end-of-level ad clip.
    void continueScreenFlow();
    void continueLevelEnd();
    void bindEndOfLevelAd();
    void endAdHides();
    void endAdShows();
    void endAdInnerRests();
    void endAdInnerStarts();
    void endAdInnerAsksForAd();
    void endAdInnerEnds();

    // Helpers.
    // The screen the root shows; none between screens.
    std::optional<Screen> screen() const;
    void show(Screen screen);
    platform::Clip* rootChild(const std::string& name) const;
    engine::LevelInterface* controllerInUse() const;
    engine::LevelInterface* controllerOf(int level) const;
    int levelCount() const { return static_cast<int>(settings_.levels.size()); }
    bool hasLevel(int level) const { return level >= 1 && level <= levelCount(); }
    // A controller whose level clip is gone (the game screen was left without home or next
    // level) has nothing left to drive: it is dropped, so that none of its ticks runs on.
    void dropControllersWithoutLevelClip();
    void onClick(platform::Clip* clip, const std::string& name, void (AppShell::*handler)(platform::PointerEvent&));
    void offClick(platform::Clip* clip, const std::string& name);
    // The end-of-level ad clip shows its ad; the transition clip has left its resting frame.
    bool endOfLevelAdShowing() const;
    bool transitionUnderWay() const;
    static void freeze(platform::Clip* clip);
    static void playOn(platform::Clip* clip);

    platform::HostServices& services_;
    std::shared_ptr<platform::Clip> rootClip_;
    LevelFactory createLevel_;
    ShellSettings settings_;
    platform::Owner owner_;
    ShellState state_;
    LevelSwitchAccess levelSwitches_;
    AdSwitchAccess adSwitches_;
    ads::AdService ads_;

    int chosenLevel_ = 0;          // the level chosen last, or the one after it
    int selectedButtonLevel_ = 0;  // the num of the level button tapped last, kept beyond the button
    platform::ClipRef levelHolder_;
    // Level k's clip and controller at k - 1.
    std::vector<platform::ClipRef> levelClips_;
    std::vector<std::unique_ptr<engine::LevelInterface>> controllers_;
    std::vector<std::unique_ptr<engine::LevelInterface>> droppedControllers_;
    platform::ClipRef transition_;
    platform::ClipRef endAdClip_;
    platform::ClipRef endAdInnerClip_;
};

}  // namespace shell
