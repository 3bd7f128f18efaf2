/*
 * Turns the data that several puzzle kinds share into the structs their readers store. Flag and
 * item numbers pass through PuzzleLevel, which holds them to the level's tables, and a malformed
 * pair or colour is reported at its own node. Optional fields keep the value already in the
 * struct, so their defaults are set there; a room look takes its form from the level and its
 * prizes from the puzzle.
 */
#include "puzzles/puzzle_data.h"

namespace puzzles {

using platform::DataNode;

std::vector<int> PuzzleLevel::flags(const DataNode& v) const {
    std::vector<int> out;
    for (const DataNode& f : v.list(engine::level_limits::kListedNumbers, "a list of flags")) out.push_back(flag(f));
    return out;
}

std::vector<int> PuzzleLevel::items(const DataNode& v) const {
    std::vector<int> out;
    for (const DataNode& i : v.list(engine::level_limits::kListedNumbers, "a list of items")) out.push_back(item(i));
    return out;
}

GlowValues readGlow(const DataNode& v) {
    v.object({"colour", "opacity", "blurX", "blurY", "strength", "quality", "inner"}, "a glow object");
    GlowValues g;
    const std::string colour = v["colour"].text();
    // Needed before stoul, which would also take a sign or a 0x prefix and ignore trailing
    // characters.
    bool hex = colour.size() == 7 && colour[0] == '#' &&
               colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) v["colour"].fail("expected a colour #rrggbb");
    // "#ff8000" becomes 0xff8000, which is 16744448. Six hex digits always fit in 32 bits.
    g.colour = std::uint32_t(std::stoul(colour.substr(1), nullptr, 16));
    g.opacity = v["opacity"].number();
    g.blurX = v["blurX"].number();
    g.blurY = v["blurY"].number();
    g.strength = v["strength"].number();
    g.quality = v.integerOr("quality", g.quality);
    g.inner = v.booleanOr("inner", g.inner);
    return g;
}

RoomLook::Form readRoomLookForm(const DataNode& v) {
    const std::string form = v.text();
    if (form == "child") return RoomLook::Form::Child;
    if (form == "ownLabels") return RoomLook::Form::OwnLabels;
    // Nothing is returned after this, so the function relies on fail() throwing.
    v.fail("expected child or ownLabels");
}

std::vector<SubTarget> readSubTargets(const DataNode& v, const PuzzleLevel& level) {
    std::vector<SubTarget> out;
    for (const DataNode& pair : v.list(engine::level_limits::kListedNumbers, "a list of [item, flag]")) {
        const std::vector<DataNode> p = pair.list("[item, flag]");
        // Checked before p[0] and p[1] are read. Here the flag comes second, while in a room
        // look's "looks" it comes first.
        if (p.size() != 2) pair.fail("expected [item, flag]");
        out.push_back({level.item(p[0]), level.flag(p[1])});
    }
    return out;
}

ItemStep readItemStep(const DataNode& v, const PuzzleLevel& level) {
    v.object({"flag", "waitLabel", "animationLabel", "animationSetsFlag", "animationClearsSubZoom", "waitOpensGate",
              "subTargets"},
             "an item step object");
    ItemStep step;
    step.flag = level.flag(v["flag"]);
    step.waitLabel = v.textOr("waitLabel", step.waitLabel);
    step.animationLabel = v.textOr("animationLabel", step.animationLabel);
    step.animationSetsFlag = v.booleanOr("animationSetsFlag", step.animationSetsFlag);
    step.animationClearsSubZoom = v.booleanOr("animationClearsSubZoom", step.animationClearsSubZoom);
    step.waitOpensGate = v.booleanOr("waitOpensGate", step.waitOpensGate);
    if (v.has("subTargets")) step.subTargets = readSubTargets(v["subTargets"], level);
    return step;
}

RoomLook readRoomLook(const DataNode& instance, const PuzzleLevel& level, int solvedFlag,
                      const std::vector<int>& prizes) {
    RoomLook look;
    look.form = level.roomLookForm;
    // Set before the early return, so an instance without its own roomLook gets the prizes as
    // well.
    look.prizeCopies = prizes;
    if (!instance.has("roomLook")) {
        look.looks = {{solvedFlag, look.form == RoomLook::Form::OwnLabels ? "a3" : "a2"}};
        return look;
    }
    const DataNode v = instance["roomLook"];
    v.object({"form", "looks", "prizeCopies", "subTargets"}, "a room look object");
    if (v.has("form")) look.form = readRoomLookForm(v["form"]);
    // These looks stand alone: solvedFlag is not added to them, so an instance with its own
    // roomLook has to list that flag itself for the solve to show.
    for (const DataNode& pair : v["looks"].list(engine::level_limits::kListedNumbers, "a list of [flag, label]")) {
        const std::vector<DataNode> p = pair.list("[flag, label]");
        if (p.size() != 2) pair.fail("expected [flag, label]");
        look.looks.push_back({level.flag(p[0]), p[1].text()});
    }
    // Replaces the puzzle's prizes instead of adding to them; an empty list leaves no copies.
    if (v.has("prizeCopies")) look.prizeCopies = level.items(v["prizeCopies"]);
    if (v.has("subTargets")) look.subTargets = readSubTargets(v["subTargets"], level);
    return look;
}

}  // namespace puzzles
