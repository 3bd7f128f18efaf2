#include "engine/exit_door.h"

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace engine {
namespace {

using namespace steps;

// a1: the door rests, opens, or (when it had opened before the record was written) goes on
// to the end it had reached.
void doorRest(LevelOperations& level, platform::Clip* door, const ExitDoorSpec& spec) {
    door->gotoAndStop("a1");
    if (level.flag(spec.doorFlag) == 1)
        door->gotoAndStop(spec.doorOpenedLabel);
    else if (level.flag(spec.doorPlaysWhenSet) == 1 && level.flag(spec.doorPlaysWhenClear) == 0)
        door->gotoAndPlay("a2");
}

// a2: the opening starts; play is over, so nothing may be touched and no wall turned to.
void doorOpening(LevelOperations& level, const ExitDoorSpec& spec) {
    level.setFlag(spec.doorFlag);
    level.closeInputGate();
    level.exitDoorOpened();
}

// a3: the door stands open and the end-of-level ad clip takes over.
void doorOpen(LevelOperations& level, platform::Clip* door) {
    door->gotoAndStop("a3");
    level.showEndOfLevelAd();
}

// a4: straight to the final page. The level clip leaves the room view, and the door with it.
void doorToFinalPage(LevelOperations& level, platform::Clip* door) {
    door->gotoAndStop("a4");
    level.openInputGate();
    level.toFinalPage();
}

// The door's labels, each with its action.
platform::LabelActions doorActions(LevelOperations* l, platform::ClipRef ref, const ExitDoorSpec& spec) {
    auto on = [ref](auto step) {
        return [ref, step] {
            if (platform::Clip* d = ref.get()) step(d);
        };
    };
    return {{"a1", on([l, spec](platform::Clip* d) { doorRest(*l, d, spec); })},
            {"a2", on([l, spec](platform::Clip*) { doorOpening(*l, spec); })},
            {"a3", on([l](platform::Clip* d) { doorOpen(*l, d); })},
            {"a4", on([l](platform::Clip* d) { doorToFinalPage(*l, d); })}};
}

void bindDoor(LevelOperations& level, platform::Clip* door, const ExitDoorSpec& spec) {
    if (!door) return;
    level.onLabels(door, doorActions(&level, platform::ClipRef(door), spec));
}

constexpr const char* kDoor = "door";

ContentAction roomLook(const ExitDoorSpec& spec) {
    // What the door needs: every label its actions are bound to, and the label an opened
    // door goes on to.
    std::vector<std::string> doorLabels{spec.doorOpenedLabel};
    for (const auto& [label, action] : doorActions(nullptr, {}, spec))
        doorLabels.push_back(label);
    return {[spec](ZoomContext& c) {
                if (!c.roomLook) return;
                if (c.level.flag(spec.showDoorFlag) == 1) {
                    c.roomLook.gotoAndStop("a2");
                    // The door shows a1, so its a1 action runs right after this one.
                    bindDoor(c.level, c.roomLook.child(kDoor), spec);
                } else {
                    c.roomLook.gotoAndStop("a1");
                }
            },
            {needs::roomLookLabel("a1"), needs::roomLookLabel("a2"),
             {ContentNeed::In::RoomLook, {kDoor}, std::move(doorLabels)}}};
}

ContentAction closeUpEnd(const ExitDoorSpec& spec) {
    return all({stopOn(spec.endLabel), closeAfter(spec.closingDelayMs, spec.closingFlag, spec.closingOpensGate)});
}

LabelSteps lockWithoutSubZoom(const ExitDoorSpec& spec) {
    return {{"a1", ifFlag(spec.lockFlag, spec.endLabel, stopOn("a1"))},
            {"a2", startLabel(spec.lockFlag)},
            {spec.endLabel, closeUpEnd(spec)}};
}

LabelSteps lockInSubZoom(const ExitDoorSpec& spec) {
    ContentAction enterSubZoom = [](ZoomContext& c) {
        c.level.setSubZoom(c.closeUp);
        c.closeUp.gotoAndStop("a2");
    };
    ContentAction leaveSubZoom = [](ZoomContext& c) {
        c.level.clearSubZoom();
        c.level.closeInputGate();
    };
    const std::string click = "Z_" + std::to_string(spec.zoomShot) + "_CLIP_CLICK";
    return {{"a1", ifFlag(spec.lockFlag, spec.endLabel, all({stopOn("a1"), armHotspot(click, enterSubZoom)}))},
            {"a2", ifFlag(spec.lockFlag, spec.endLabel, stopOn("a2"))},
            {"a3", leaveSubZoom},
            {spec.endLabel, closeUpEnd(spec)}};
}

}  // namespace

ZoomShotContent exitDoor(const ExitDoorSpec& spec) {
    ZoomShotContent z;
    z.number = spec.zoomShot;
    z.roomLook = roomLook(spec);
    z.closeUp = spec.subZoom ? lockInSubZoom(spec) : lockWithoutSubZoom(spec);
    return z;
}

}  // namespace engine
