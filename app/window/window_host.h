#pragma once
// The windowed game: an SDL window showing the stage, stretched to the window.
#include "app/command_line.h"
#include "levels/level_catalog.h"
#include "platform/runtime/library.h"

namespace app {

// Runs until the application ends or the window is closed; returns the exit status.
int runWindowed(const platform::Library& library, const levels::LevelCatalog& levels, const CommandLine& options);

}  // namespace app
