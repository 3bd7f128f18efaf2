/*
 * Answers a scenario's question about one of the shell's switches by looking its name up in a
 * fixed table that pairs each name with a small reader of ShellState. Nothing is cached: the
 * reader runs on the state as it stands at the call, and no state is changed.
 */
#include "shell/shell_state.h"

namespace shell {
namespace {

// The scenario language's names of the switches, which scripts rely on.
using Read = bool (*)(const ShellState&);
// The name is not always a guide to the field read: "isBackground" answers exitDialogOpen, while
// inBackground goes by "GAME_DEACTIVE". Unlocked levels have one row per level number, so another
// level needs its own row here before scripts can ask for it.
const std::pair<const char*, Read> kSwitchNames[] = {
    {"GAME_ONCE", [](const ShellState& s) { return s.bannerCreated; }},
    {"onLoaderStart", [](const ShellState& s) { return s.loaderPastStart; }},
    {"GAME_STARTED", [](const ShellState& s) { return s.levelInPlay; }},
    {"HOME_PRESSED", [](const ShellState& s) { return s.homeConfirmOpen; }},
    {"HINT_PRESSED", [](const ShellState& s) { return s.hintRequested; }},
    {"gameInterPause", [](const ShellState& s) { return s.pausedForNetwork; }},
    {"GAME_DEACTIVE", [](const ShellState& s) { return s.inBackground; }},
    {"isBackground", [](const ShellState& s) { return s.exitDialogOpen; }},
    {"BackPressed", [](const ShellState& s) { return s.backKeyUnanswered; }},
    {"LoadOnce", [](const ShellState& s) { return s.loaderFrozenByExitDialog; }},
    {"OnLoaderComplete", [](const ShellState& s) { return s.loaderFrozenByDeactivation; }},
    {"ExitAdShow", [](const ShellState& s) { return s.exitDialogAwaitsAd; }},
    {"LevelCompletbg", [](const ShellState& s) { return s.levelCompleted; }},
    {"FinalAdShow", [](const ShellState& s) { return s.endOfLevelAdPlaying; }},
    {"adIsshowed", [](const ShellState& s) { return s.endOfLevelAdShown; }},
    {"OnAdComplete", [](const ShellState& s) { return s.interstitialReloadDue; }},
    {"addisposed", [](const ShellState& s) { return s.interstitialDisposed; }},
    {"LevelAdShow", [](const ShellState& s) { return s.rewardedVideoOnScreen; }},
    {"LevelAdShow2", [](const ShellState& s) { return s.unlockedLevels.count(2) > 0; }},
    {"LevelAdShow3", [](const ShellState& s) { return s.unlockedLevels.count(3) > 0; }},
};

}  // namespace

std::optional<bool> ShellState::switchNamed(const std::string& name) const {
    for (const auto& [n, read] : kSwitchNames)
        if (name == n) return read(*this);
    // No value, as distinct from false, marks an unknown name; AppShell::query hands that on
    // without asking the level.
    return std::nullopt;
}

}  // namespace shell
