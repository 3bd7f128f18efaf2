/*
 * Settles the stage's shape for a run: a shape passed in is stored and returned, otherwise the
 * stored flag decides.
 */
#include "app/window/window_settings.h"

#include "platform/runtime/record_store.h"

namespace app {
namespace {

constexpr const char* kSettingsRecord = "window-settings";
constexpr const char* kKeepShape = "keepShape";

}  // namespace

platform::StageShape windowStageShape(const std::filesystem::path& dataDirectory,
                                      std::optional<platform::StageShape> asked) {
    platform::RecordStore store(dataDirectory);
    platform::Record& settings = store.open(kSettingsRecord);
    if (asked) {
        // Stretched is stored too, as false, so that it replaces an earlier true.
        settings.set(kKeepShape, platform::RecordValue(*asked == platform::StageShape::Kept));
        // Not kept, the choice still holds for this run.
        settings.write();
        return *asked;
    }
    const platform::RecordValue* keep = settings.get(kKeepShape);
    // Only a stored true gives Kept; a missing or non-boolean value counts as Stretched.
    return keep && keep->isBool() && keep->asBool() ? platform::StageShape::Kept : platform::StageShape::Stretched;
}

}  // namespace app
