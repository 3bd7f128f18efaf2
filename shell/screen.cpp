/*
 * Ties each screen to its root clip label through one table read in both directions, so the two
 * lookups can't disagree.
 */
#include "shell/screen.h"

#include <array>
#include <utility>

namespace shell {
namespace {

const std::array<std::pair<Screen, std::string>, 5> kRootLabels{{
    {Screen::Loading, "a1"},
    {Screen::PlayPage, "a2"},
    {Screen::Instructions, "a3"},
    {Screen::LevelSelect, "a4"},
    {Screen::Game, "a5"},
}};

}  // namespace

const std::string& rootLabel(Screen screen) {
    for (const auto& [s, label] : kRootLabels)
        if (s == screen) return label;
    return kRootLabels[0].second;  // every screen is in the table
}

// Only an exact match counts; any other label, such as an empty one, gives none.
std::optional<Screen> screenOfLabel(const std::string& label) {
    for (const auto& [screen, l] : kRootLabels)
        if (l == label) return screen;
    return std::nullopt;
}

std::string levelHolderLabel(int level) { return "a" + std::to_string(level); }

}  // namespace shell
