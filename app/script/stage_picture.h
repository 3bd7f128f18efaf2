#pragma once
// The stage and the ads as the player sees them, as a PNG: the scenario runner's `shot` and
// the window's debug aids. Each build links the writer it can draw with (Cairo on the
// desktop); a build without one says so and draws nothing, since a picture is for a person
// to look at, not a check.
#include <filesystem>
#include <optional>
#include <string>

#include "app/session.h"

namespace app {

// The picture's PNG bytes; none when this build draws no pictures.
std::optional<std::string> stagePicturePng(Session& session);

// Writes the picture to `file`, a path the person running the game chose. False when it
// could not be written.
bool writeStagePicture(Session& session, const std::filesystem::path& file);

}  // namespace app
