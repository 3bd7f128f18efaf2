#pragma once
// The scenario runner's `shot`: the stage and the ads as the player sees them, written as a
// PNG. Each build links the writer it can draw with (Cairo on the desktop); a build without
// one says so and writes nothing, since a picture is for a person to look at, not a check.
#include <filesystem>

#include "app/session.h"

namespace app {

// False when a picture was due but could not be written.
bool writeStagePicture(Session& session, const std::filesystem::path& file);

}  // namespace app
