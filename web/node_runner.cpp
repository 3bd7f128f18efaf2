// The scenario runner built for node (build-web/escape-room.js): the same game and runner
// as the desktop's, with no window to open and no Cairo to draw pictures or frames with.
#include <iostream>

#include "app/tools/frame_recorder.h"
#include "app/script/stage_picture.h"
#include "app/window/window_host.h"

namespace app {

int runWindowed(const platform::Library&, const levels::LevelCatalog&, const CommandLine&) {
    std::cerr << "escape-room.js: this build plays scenarios only: --script FILE (the game itself is build-web/site)\n";
    return 2;
}

std::optional<std::string> stagePicturePng(Session&) {
    std::cerr << "escape-room.js: shot: this runner draws no pictures\n";
    return std::nullopt;
}

std::unique_ptr<FrameRecorder> openFrameRecorder(const std::filesystem::path&, int, std::string& error) {
    error = "--frames-to: this runner draws no pictures (the desktop's escape-room writes frames)";
    return nullptr;
}

}  // namespace app
