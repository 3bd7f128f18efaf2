/*
 * Turns a level's parsed table of walkthrough steps into step objects, refusing what the level's
 * own tables do not bear out. The file overload reads the JSON and hands it to the node overload,
 * which checks each row against the row before it and sends the three mark lists through
 * markNumbers. A failed check is raised on the node at fault, so that the message can name the
 * place.
 */
#include "levels/walkthrough_steps.h"

#include <algorithm>
#include <system_error>

#include "engine/level_limits.h"

namespace levels {
namespace {

using platform::DataNode;

// Numbers of one kind of mark, each from 1 to `last` and once, in rising order.
std::vector<int> markNumbers(const DataNode& list, int last, const char* what) {
    const std::vector<DataNode> elements = list.list(std::string("a list of ") + what + " numbers");
    std::vector<int> numbers;
    for (const DataNode& element : elements) {
        const int n = element.integer();
        // With 5 flags, 0 and 6 are refused here; [2, 2] and [3, 1] fail at their second element
        // below.
        if (n < 1 || n > last) element.fail(std::string("no such ") + what + " " + std::to_string(n));
        if (!numbers.empty() && n <= numbers.back()) element.fail("expected rising numbers, each once");
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

std::vector<engine::WalkthroughStep> readWalkthroughSteps(const DataNode& table, const engine::LevelDefinition& level) {
    const DataNode& top = table.object({"level", "steps"}, "an object of level and steps");
    if (top["level"].integer() != level.level)
        top["level"].fail("expected level " + std::to_string(level.level) + ", the level of this folder");
    std::vector<engine::WalkthroughStep> steps;
    for (const DataNode& element : top["steps"].list("a list of steps")) {
        const DataNode& row = element.object({"step", "video", "flags", "taken", "complete"}, "a step object");
        engine::WalkthroughStep step;
        step.number = row["step"].integer(0, 999);
        // Numbers may skip, as 3 then 7, but not repeat or fall.
        if (!steps.empty() && step.number <= steps.back().number) row["step"].fail("the steps must count up");
        step.videoSeconds = row["video"].number();
        // Written as a negated comparison so that NaN, which compares false, is refused too.
        if (!(step.videoSeconds >= 0)) row["video"].fail("expected a time in seconds, 0 or more");
        if (!steps.empty() && step.videoSeconds < steps.back().videoSeconds)
            row["video"].fail("a step starts no earlier in the video than the one before");
        step.adds.flags = markNumbers(row["flags"], level.flags, "flag");
        step.adds.takenItems = markNumbers(row["taken"], level.items, "item");
        step.adds.completeZoomShots = markNumbers(row["complete"], level.zoomShots, "zoom shot");
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<engine::WalkthroughStep> readWalkthroughSteps(const std::filesystem::path& file, const std::string& name,
                                                          const engine::LevelDefinition& level) {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!std::filesystem::exists(file, error)) return {};
    const platform::Json parsed = platform::readJsonFile(file, name, engine::level_limits::kFileBytes);
    return readWalkthroughSteps(DataNode(parsed, {name, ""}), level);
}

}  // namespace levels
