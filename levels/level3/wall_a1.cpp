// Level 3, wall a1: the orrery, the brass plaque, the instrument chest, the window seat,
// the telescope, the globe, the star chart, the wall clock, the plaster bust, the wax urn,
// the dome winch and the exit door; and the velvet pouch seen in the inspection window.
#include "engine/content_steps.h"
#include "engine/exit_door.h"
#include "engine/level_operations.h"
#include "levels/level3/level3.h"
#include "levels/level3/own_look.h"
#include "puzzles/puzzle_steps.h"
#include "puzzles/two_target.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomContext;
using engine::ZoomShotContent;

namespace {

// A hotspot that, once tapped, records its step in `flag` and plays the next animation.
engine::ContentAction tapStep(const std::string& handler, int flag, const std::string& plays) {
    return armHotspot(handler, all({setFlag(flag), playFrom(plays)}));
}

// Zoom shot 3: the chest key turns, then the lid and the inner box are tapped open; each
// step has its own flag, so a reopened chest resumes where it was left.
ZoomShotContent instrumentChest() {
    ZoomShotContent z;
    z.number = 3;
    setOwnLook(z, {{3, "a3"}});
    z.closeUp = {{"a1", ifFlag(3, "a3", stopOn("a1"))},
                 {"a2", gateClosed()},
                 {"a3", ifFlag(4, "a5", all({gateOpen(), stopOn("a3"), tapStep("Z_3_CLIP_CLICK1", 4, "a4")}))},
                 {"a4", gateClosed()},
                 {"a5", ifFlag(5, "a7", all({gateOpen(), stopOn("a5"), tapStep("Z_3_CLIP_CLICK2", 5, "a6")}))},
                 {"a6", gateClosed()},
                 {"a7", endLabel("a7", {2})}};
    return z;
}

// Zoom shot 4: the pouch lies open on the cushion.
ZoomShotContent windowSeat() {
    ZoomShotContent z;
    z.number = 4;
    const std::string taken = "a3";
    z.roomLook = {[taken](ZoomContext& c) {
                      if (c.level.taken(3)) c.zoomShot.gotoAndStop(taken);
                  },
                  {engine::needs::zoomShotLabel(taken)}};
    z.closeUp = {{"a1", all({stopOn("a1"), offer({3})})}};
    return z;
}

// Zoom shot 5: the lens cap opens a closer look (a sub-zoom) where the eyepiece goes in;
// the focusing lens follows on the whole telescope and the tripod drawer gives the lever.
ZoomShotContent telescope() {
    ZoomShotContent z;
    z.number = 5;
    setOwnLook(z, {{7, "a3"}, {6, "a4"}}, {4});
    puzzles::ClosedLabel cap;
    cap.skipFlag = 6;
    cap.skipTo = "a4";
    cap.hotspotHandler = "Z_5_CLIP_CLICK";
    cap.registersSubZoom = true;
    cap.opensTo = "a2";
    puzzles::ItemStep eyepiece;
    eyepiece.flag = 6;
    eyepiece.animationClearsSubZoom = true;
    z.closeUp = {{"a1", puzzles::closedLabel(cap)},
                 {"a2", puzzles::waitLabel(eyepiece, "a4")},
                 {"a3", puzzles::stepAnimationLabel(eyepiece)},
                 {"a4", ifFlag(7, "a6", all({gateOpen(), stopOn("a4")}))},
                 {"a5", gateClosed()},
                 {"a6", endLabel("a6", {4})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level3WallA1(const LevelData& level) {
    return {
        ownLookDropSpot(1, 1),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(2), 2),
        instrumentChest(),
        windowSeat(),
        telescope(),
        ownLookDropSpot(6, 8, {5}),
        ownLookDropSpot(7, 9, {6}),
        ownLookDropSpot(8, 10, {7}),
        ownLookDropSpot(9, 11, {8}),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(10), 10),
        ownLookDropSpot(11, 13, {10}),
        engine::exitDoor(level.tables.door),
    };
}

// Window 1: the velvet pouch, untied by a tap on its knot, holds the winding key.
engine::WindowContent level3Window1() {
    return {1,
            {{"a1", ifFlag(45, "a3", all({stopOn("a1"), tapStep("IN_1_CLIP_CLICK", 45, "a2")}))},
             {"a2", gateClosed()},
             {"a3", all({gateOpen(), stopOn("a3"), offer({25})})}}};
}

}  // namespace levels
