/*
 * Turns a switch's name into a pointer to the live bool inside one ShellSwitches object. A table
 * pairs each spelling with a member pointer, and a linear search binds the match to this object,
 * so writing through the result changes the switch itself.
 */
#include "engine/shell_access.h"

namespace engine {

bool* ShellSwitches::byName(const std::string& name) {
    // A switch added to the struct stays out of reach by name until it has a row here.
    const std::pair<const char*, bool ShellSwitches::*> table[] = {
        {"GAME_ONCE", &ShellSwitches::GAME_ONCE},
        {"onLoaderStart", &ShellSwitches::onLoaderStart},
        {"GAME_STARTED", &ShellSwitches::GAME_STARTED},
        {"HOME_PRESSED", &ShellSwitches::HOME_PRESSED},
        {"HINT_PRESSED", &ShellSwitches::HINT_PRESSED},
        {"gameInterPause", &ShellSwitches::gameInterPause},
        {"GAME_DEACTIVE", &ShellSwitches::GAME_DEACTIVE},
        {"isBackground", &ShellSwitches::isBackground},
        {"BackPressed", &ShellSwitches::BackPressed},
        {"LoadOnce", &ShellSwitches::LoadOnce},
        {"OnLoaderComplete", &ShellSwitches::OnLoaderComplete},
        {"ExitAdShow", &ShellSwitches::ExitAdShow},
        {"LevelCompletbg", &ShellSwitches::LevelCompletbg},
        {"FinalAdShow", &ShellSwitches::FinalAdShow},
        {"adIsshowed", &ShellSwitches::adIsshowed},
        {"OnAdComplete", &ShellSwitches::OnAdComplete},
        {"addisposed", &ShellSwitches::addisposed},
        {"LevelAdShow", &ShellSwitches::LevelAdShow},
        {"LevelAdShow2", &ShellSwitches::LevelAdShow2},
        {"LevelAdShow3", &ShellSwitches::LevelAdShow3},
    };
    for (const auto& [n, member] : table)
        if (name == n) return &(this->*member);
    // Null means no row matched exactly, case included.
    return nullptr;
}

}  // namespace engine
