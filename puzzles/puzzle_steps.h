#pragma once
// What the puzzle kinds share: the labels around a puzzle face (closed label with its
// hotspot, an item step before the face, the solved label), the room look that shows a
// puzzle's state in the room, and glow values as the level tables give them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/render/canvas.h"

namespace puzzles {

// A glow filter as the tables write it: colour as 0xRRGGBB, opacity, blur, strength.
// Quality has no counterpart in our renderer and is kept for the record only.
struct GlowValues {
    std::uint32_t colour = 0;
    double opacity = 1;
    double blurX = 0, blurY = 0;
    double strength = 1;
    int quality = 1;
    bool inner = false;

    platform::Glow glow() const;
};

// A sub-target s_<item> shown exactly while its flag is set.
struct SubTarget {
    int item = 0;
    int flag = 0;
};

// How a zoom shot shows its puzzle's state in the room view.
struct RoomLook {
    enum class Form {
        Child,      // the room-look child m<N>_2 goes to the look's label
        OwnLabels,  // the zoom shot m<N> itself goes to a3 / a4
    };
    Form form = Form::Child;
    std::vector<std::pair<int, std::string>> looks;  // the first set flag chooses; none: a1
    std::vector<int> prizeCopies;                    // pictures obj<item>_0 hidden once taken
    std::vector<SubTarget> subTargets;               // on the own a1 look: s_<item> of m<N>
};

// Fills the zoom shot's room-look (and, in the own-labels form, after-look) actions.
void applyRoomLook(engine::ZoomShotContent& zoomShot, const RoomLook& look);

// The closed label: with `skipFlag` set the close-up goes straight to `skipTo`; otherwise
// it rests on `label` and arms the hotspot clickmc, whose tap opens `opensTo`.
struct ClosedLabel {
    std::string label = "a1";
    int skipFlag = 0;
    std::string skipTo;
    std::string hotspotHandler;     // Z_<N>_CLIP_CLICK
    bool registersSubZoom = false;  // the Down arrow then returns the close-up to its a1
    int tapSetsFlag = 0;            // 0: the tap sets nothing
    std::string opensTo;
    std::vector<SubTarget> subTargets;
};
engine::ContentAction closedLabel(ClosedLabel closed);

// An item step before the puzzle face: the close-up waits on `waitLabel` for an item drop
// (which sets `flag` and plays on), and `animationLabel` runs while the item is used.
struct ItemStep {
    int flag = 0;  // 0: the close-up has no item step
    std::string waitLabel = "a2";
    std::string animationLabel = "a3";
    bool animationSetsFlag = false;       // the start label sets the flag again
    bool animationClearsSubZoom = false;  // after the item the face is no deeper look
    bool waitOpensGate = false;           // a placement that did not complete leaves it closed
    std::vector<SubTarget> subTargets;    // shown on the wait label

    explicit operator bool() const { return flag != 0; }
};
engine::ContentAction waitLabel(ItemStep step, std::string faceLabel);
engine::ContentAction stepAnimationLabel(ItemStep step);

// The puzzle face: solved already, it goes to the end label; otherwise it rests on the face,
// opens the input gate where asked, and sets the puzzle up.
engine::ContentAction faceLabel(std::string label, int solvedFlag, std::string endLabel, bool opensGate,
                                engine::ContentAction setUp);

// The solved label: closes the input gate, sets `setsFlag` (0: none) and clears the
// sub-zoom where asked; the animation plays on to the end label.
engine::ContentAction solvedLabel(int setsFlag, bool clearsSubZoom);

// Shows each sub-target s_<item> of `container` exactly while its flag is set.
void showSubTargets(engine::LevelOperations& level, platform::Clip* container, const std::vector<SubTarget>& targets);
// The same on the close-up child, as a content step.
engine::ContentAction subTargetsShown(std::vector<SubTarget> targets);
// The instance name s_<item> of a sub-target.
std::string subTargetName(int item);
// The parts a puzzle face numbers from 1 (dials c1.., tiles m1..): their instance names, and
// what the face's set-up needs of the close-up child.
std::string partName(const char* prefix, int i);
std::vector<engine::ContentNeed> numberedParts(const char* prefix, int count);

// The number a tile or button carries in its instance name after the first character
// ("c12" is 12, "m7" is 7); 0 when there is none.
int numberInName(const std::string& name);

}  // namespace puzzles
