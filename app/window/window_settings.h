#pragma once
// The window's own settings, kept between runs in a record of the data directory beside the
// saved games: whether the stage keeps its shape between bars instead of being stretched
// over the window. `--keep-shape` or `--stretch` on the command line chooses and is kept, so
// later runs without either open as the player last chose.
#include <filesystem>
#include <optional>

#include "platform/render/window_mapping.h"

namespace app {

// The shape asked for on the command line (none: as last kept), written down when asked.
platform::StageShape windowStageShape(const std::filesystem::path& dataDirectory,
                                      std::optional<platform::StageShape> asked);

}  // namespace app
