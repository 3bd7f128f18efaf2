// The shell's state as the scenario runner asks for it.
#include "shell/app_shell.h"

namespace shell {

std::optional<std::string> AppShell::query(const std::string& name, const std::vector<std::string>& args) const {
    if (name == "screen") return rootClip_->currentLabel();
    if (name == "levelnum") return std::to_string(chosenLevel_);
    if (name == "controller") {
        for (int level = 1; level <= levelCount(); ++level)
            if (controllers_[level - 1]) return std::to_string(level);
        return std::string("0");
    }
    if (name == "switch" && args.size() == 1) {
        if (std::optional<bool> value = state_.switchNamed(args[0])) return *value ? "true" : "false";
        return std::nullopt;
    }
    // Everything else is the state of the level in play.
    if (auto* level = controllerOf(chosenLevel_)) return level->query(name, args);
    return std::nullopt;
}

}  // namespace shell
