// The shell's state as the scenario runner asks for it.
#include <cmath>
#include <cstdlib>

#include "platform/record_store.h"
#include "shell/main_class.h"

namespace shell {
namespace {

// Lists are their elements joined by commas, as the runner shows every list.
std::string formatRecordValue(const platform::RecordValue& v) {
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (v.isText()) return v.asText();
    if (v.isNumber()) {
        double n = v.asNumber();
        if (n == std::floor(n) && std::abs(n) < 1e15) return std::to_string(static_cast<long long>(n));
        return std::to_string(n);
    }
    std::string out;
    const auto& list = v.asList();
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + formatRecordValue(list[i]);
    return out;
}

}  // namespace

std::optional<std::string> MainClass::query(const std::string& name, const std::vector<std::string>& args) const {
    if (name == "screen") return screen();
    if (name == "levelnum") return std::to_string(LEVEL_NUM_);
    if (name == "controller") {
        for (int k = 1; k <= 3; ++k)
            if (Obj[k]) return std::to_string(k);
        return std::string("0");
    }
    if (name == "switch" && args.size() == 1) {
        if (bool* value = const_cast<engine::ShellSwitches&>(s_).byName(args[0])) return *value ? "true" : "false";
        return std::nullopt;
    }
    // Everything else is the state of the level in play, or of a level's record.
    if (name == "record" && args.size() == 2) {
        int level = std::atoi(args[0].c_str());
        if (level < 1 || level > 3) return std::nullopt;
        platform::Record& record = services_.records.open("Tarnwick-0" + std::to_string(level));
        if (args[1] == "size") return std::to_string(record.size());
        const platform::RecordValue* value = record.get(args[1]);
        return value ? formatRecordValue(*value) : std::string();
    }
    if (auto* level = controllerOf(LEVEL_NUM_)) return level->query(name, args);
    return std::nullopt;
}

}  // namespace shell
