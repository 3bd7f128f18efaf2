/*
 * Turns one JSON use object into an ItemUseRule, or fails at the node that is wrong. The kind's
 * name picks a row of the format table, and that row says which keys the object and its targets
 * hold. A small reader then checks flag, zoom shot, view and window numbers against the level's
 * own counts, which is why those must be known beforehand. ItemUse can thus take the fields its
 * kind needs as given.
 */
#include "engine/item_use_rule.h"

#include "engine/level_definition.h"
#include "engine/level_limits.h"

namespace engine {
namespace {

using platform::DataNode;
using Kind = ItemUseRule::Kind;

// What each kind's JSON object holds, and its targets' keys.
struct KindFormat {
    const char* name;
    Kind kind;
    // The optional repeatable is listed here as well; its default is applied when it is read.
    std::initializer_list<const char*> keys;
    // Empty for zoomShotOrWindow, whose two lists need different keys; readItemUse passes those
    // itself.
    std::initializer_list<const char*> targetKeys;
};

// An initializer_list does not own its elements. These stay valid because the table they are
// written in lasts as long as the program, so a new kind belongs here as a row, with its name
// added to the message in formatOf.
const KindFormat kFormats[] = {
    {"zoomShot", Kind::ZoomShot, {"kind", "repeatable", "targets"}, {"flag", "zoomShot", "label"}},
    {"roomView", Kind::RoomView, {"kind", "targets"}, {"flag", "view", "zoomShot", "label"}},
    {"severalCopies", Kind::SeveralCopies, {"kind", "markerPrefix", "completionFlag", "targets"},
     {"flag", "zoomShot", "label"}},
    {"subTarget", Kind::SubTarget, {"kind", "targets"}, {"flag", "zoomShot", "label", "subTargetLabel"}},
    {"placement", Kind::Placement, {"kind", "group", "targets"}, {"flag", "zoomShot", "label", "completionFlag"}},
    {"window", Kind::Window, {"kind", "repeatable", "targets"}, {"flag", "window", "label"}},
    {"zoomShotOrWindow", Kind::ZoomShotOrWindow, {"kind", "zoomShotTargets", "windowTargets"}, {}},
};

const KindFormat& formatOf(const DataNode& kind) {
    const std::string name = kind.text();
    for (const KindFormat& f : kFormats)
        if (name == f.name) return f;
    // fail throws, so no return has to follow the loop.
    kind.fail("expected zoomShot, roomView, severalCopies, subTarget, placement, window or zoomShotOrWindow");
}

class RuleReader {
public:
    explicit RuleReader(const LevelDefinition& d) : d_(d) {}

    // Flags are numbered from 1, which leaves the 0 a UseTarget starts with free to mean that none
    // was given.
    int flag(const DataNode& v) const { return v.integer(1, d_.flags); }

    UseTarget target(const DataNode& node, std::initializer_list<const char*> keys) const {
        const DataNode& t = node.object(keys, "a target object");
        // Every key the kind lists is required.
        for (const char* key : keys) (void)t[key];
        UseTarget out;
        out.flag = flag(t["flag"]);
        out.label = t["label"].text();
        // Which of these fields are present depends on the kind's keys; a field that is absent
        // keeps its default.
        if (t.has("zoomShot")) out.zoomShot = t["zoomShot"].integer(1, d_.zoomShots);
        if (t.has("window")) {
            // With no windows the range below would run from 1 to 0 and fit no number, so this
            // case gets a message of its own.
            if (d_.windows() == 0) t["window"].fail("the level has no inspection window");
            out.window = t["window"].integer(1, d_.windows());
        }
        if (t.has("view")) out.view = t["view"].integer(1, d_.views);
        if (t.has("subTargetLabel")) out.subTargetLabel = t["subTargetLabel"].text();
        if (t.has("completionFlag")) out.completionFlag = flag(t["completionFlag"]);
        return out;
    }

    // A list of targets; `atLeastOne` unless the rule has another list beside it.
    std::vector<UseTarget> targets(const DataNode& list, std::initializer_list<const char*> keys,
                                   bool atLeastOne) const {
        std::vector<UseTarget> out;
        for (const DataNode& t : list.list(level_limits::kUseTargets, "a list of targets")) out.push_back(target(t, keys));
        if (atLeastOne && out.empty()) list.fail("expected at least one target");
        return out;
    }

private:
    const LevelDefinition& d_;
};

}  // namespace

ItemUseRule readItemUse(const DataNode& use, const LevelDefinition& level) {
    if (!use.json().is_object()) use.fail("expected a use object");
    // The kind comes first, because it decides which keys the whole object is then checked
    // against.
    const KindFormat& format = formatOf(use["kind"]);
    use.object(format.keys, "a use object");
    const RuleReader read(level);
    ItemUseRule rule;
    rule.kind = format.kind;
    rule.repeatable = use.booleanOr("repeatable", false);
    if (rule.kind == Kind::ZoomShotOrWindow) {
        rule.targets = read.targets(use["zoomShotTargets"], {"flag", "zoomShot", "label"}, false);
        rule.windowTargets = read.targets(use["windowTargets"], {"flag", "window", "label"}, false);
        // Either list may be empty, but not both, or the item could be dragged and never used.
        if (rule.targets.empty() && rule.windowTargets.empty()) use.fail("expected at least one target");
        return rule;
    }
    // At least one target is demanded here, so a rule of these kinds always gives firstTaking
    // something to try.
    rule.targets = read.targets(use["targets"], format.targetKeys, true);
    if (rule.kind == Kind::SeveralCopies) {
        rule.markerPrefix = use["markerPrefix"].text();
        rule.completionFlag = read.flag(use["completionFlag"]);
    }
    // The group keeps the order of the JSON list, though allSet gives the same answer for any
    // order.
    if (rule.kind == Kind::Placement)
        for (const DataNode& f : use["group"].list(level_limits::kUseTargets, "a list of flags"))
            rule.groupFlags.push_back(read.flag(f));
    return rule;
}

}  // namespace engine
