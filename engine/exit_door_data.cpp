// A level's exit door as its tables write it ("door" in levels/level<k>/tables.json).
#include "engine/exit_door.h"

namespace engine {

// Takes the door node apart into an ExitDoorSpec: names the keys a door may have, then reads the
// required numbers within 1..zoomShots or 1..flags, and gives each optional key the struct's own
// default as fallback, so the defaults are written once, in ExitDoorSpec; a door without endLabel
// ends at a3 and one without doorOpenedLabel goes on to a4.
ExitDoorSpec readExitDoor(const platform::DataNode& door, int zoomShots, int flags) {
    door.object({"zoomShot", "endLabel", "subZoom", "lockFlag", "closingDelayMs", "closingFlag", "closingOpensGate",
                 "showDoorFlag", "doorPlaysWhenSet", "doorPlaysWhenClear", "doorFlag", "doorOpenedLabel"},
                "a door object");
    ExitDoorSpec spec;
    spec.zoomShot = door["zoomShot"].integer(1, zoomShots);
    spec.endLabel = door.textOr("endLabel", spec.endLabel);
    spec.subZoom = door.booleanOr("subZoom", spec.subZoom);
    spec.lockFlag = door["lockFlag"].integer(1, flags);
    spec.closingDelayMs = door["closingDelayMs"].number();
    spec.closingFlag = door["closingFlag"].integer(1, flags);
    spec.closingOpensGate = door.booleanOr("closingOpensGate", spec.closingOpensGate);
    spec.showDoorFlag = door["showDoorFlag"].integer(1, flags);
    spec.doorPlaysWhenSet = door["doorPlaysWhenSet"].integer(1, flags);
    spec.doorPlaysWhenClear = door["doorPlaysWhenClear"].integer(1, flags);
    spec.doorFlag = door["doorFlag"].integer(1, flags);
    spec.doorOpenedLabel = door.textOr("doorOpenedLabel", spec.doorOpenedLabel);
    return spec;
}

}  // namespace engine
