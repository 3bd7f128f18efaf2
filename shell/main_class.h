#pragma once
// The app shell: the root clip's owner and every application-wide switch. It leads the
// player through the five screens, creates a level controller on each visit of the game
// screen, and offers the click sound, the rate handler and the input gate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "engine/shell_access.h"
#include "shell/screen.h"
#include "shell/shell_state.h"
#include "platform/game.h"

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

class MainClass : public platform::Game, public engine::ShellAccess {
public:
    MainClass(platform::HostServices& services, std::shared_ptr<platform::Clip> root, LevelFactory levels,
              ShellSettings settings = {});
    ~MainClass() override;

    // platform::Game
    void addedToStage() override { StageInit(); }
    void closeRequested() override;
    std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const override;
    platform::Clip* levelClip() const override;

    // engine::ShellAccess
    engine::LevelSwitches& switches() override { return levelSwitches_; }
    platform::HostServices& services() override { return services_; }
    void playSound(const std::string& name) override;
    void preloadInterstitialAd() override { ads_.preloadInterstitialAd(); }
    void destroyAd() override { ads_.destroyAd(); }
    void banner_new() override { ads_.banner_new(); }
    void soundFun_new() override {}
    void HINT_CHECK_FUN() override;
    void Level_next() override;
    platform::ClipRef ADSCLIP() const override { return ADSCLIP_; }
    platform::ClipRef ADS_SUBCLIP() const override { return ADS_SUBCLIP_; }
    void dropController(int level) override;

    // What the shell keeps for the run, for tests that look at it.
    const ShellState& state() const { return state_; }
    ShellState& state() { return state_; }

    void rateBtnFun(platform::PointerEvent& e);
    void Main_DisabledFunc();
    void Main_EnabledFunc();

private:
    // Start-up and screens.
    void StageInit();
    void GAME_START_FUN();
    void MAIN_LOADER_FUN();
    void loader_FUN1();
    void loader_FUN2();
    void loader_FUN3();
    void loader_FUN4();
    void loader_FUN5();
    void PLAY_PAGE_FUN();
    void PLAY_FUN(platform::PointerEvent& e);
    void INSTRUCTION_PAGE_FUN();
    void nextBtnFun(platform::PointerEvent& e);
    void LEVEL_SELECT_PAGE_FUN();
    void SELECT_LEVEL_FUN(platform::PointerEvent& e);
    void GAME_PROCESS_FUN();
    void LOADPANCLIP_1();
    void LOADPANCLIP_2();
    void LOADPANCLIP_3();
    void LOADPANCLIP_4();
    void GAMELEVEL_START_FUN();
    void LEVEL_FUN(int k);

    // Activation, back key and exit dialog.
    void handleActivate();
    void handleDeactivate();
    void onResume();
    void onInvoke();
    void handleKeys(platform::KeyEvent& e);
    void ExitAdFun();
    void ETween1();
    void ETween2(platform::PointerEvent& e);
    void ETween3(platform::PointerEvent& e);
    void endApplication();

    // Unlock offer, hints and web services.
    void Ad_Show_Func();
    void Yes_Tween(platform::PointerEvent& e);
    void No_Tween(platform::PointerEvent& e);
    void PrivacyBtnFun(platform::PointerEvent& e);
    // The walkthrough address of the level in play, at the step its player has reached.
    std::string walkthroughAddress() const;

    // Ad continuations and the end-of-level ad clip.
    void PlayGoFun();
    void FinalPlayGoFun();
    void GAME_AD_FUN();
    void ADSCLIP_1();
    void ADSCLIP_2();
    void ADS_SUBCLIP_1();
    void ADS_SUBCLIP_2();
    void ADS_SUBCLIP_3();
    void ADS_SUBCLIP_4();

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
    void onClick(platform::Clip* clip, const std::string& name, void (MainClass::*handler)(platform::PointerEvent&));
    void offClick(platform::Clip* clip, const std::string& name);
    static void freeze(platform::Clip* clip);
    static void playOn(platform::Clip* clip);

    platform::HostServices& services_;
    std::shared_ptr<platform::Clip> rootClip_;
    LevelFactory levels_;
    ShellSettings settings_;
    platform::Owner owner_;
    ShellState state_;
    LevelSwitchAccess levelSwitches_;
    AdSwitchAccess adSwitches_;
    ads::AdService ads_;

    platform::ClipRef GAME_MC;
    int LEVEL_NUM_ = 0;
    platform::ClipRef SELECT_CLIP;
    int selectNum_ = 0;  // SELECT_CLIP's num, which outlives the button clip itself
    platform::ClipRef GAME_MC_SUB;
    // Level k's clip and controller at k - 1.
    std::vector<platform::ClipRef> GAME_MC_SUB_LEVEL;
    std::vector<std::unique_ptr<engine::LevelInterface>> Obj;
    std::vector<std::unique_ptr<engine::LevelInterface>> dropped_;
    platform::ClipRef LOADPANCLIP;
    platform::ClipRef ADSCLIP_;
    platform::ClipRef ADS_SUBCLIP_;
};

}  // namespace shell
