#pragma once
// What changed in the stage's picture since it was last drawn. Every clip that draws
// something of its own (shapes, text) is remembered with all its pixels depend on: its
// version (frame, text, glow, visibility, ...), where it lands on the stage, the opacity
// and glow of the layers it is drawn in, and the masks it is clipped to. A clip that came,
// went, changed, moved, or changed places in the drawing order damages where it was and
// where it is now. The damage is a few merged stage rectangles, and a rectangle that meets
// a glowing layer takes in all of it, since a glow is blurred from everything in its layer.
// The tints of the stage's touch feedback count as layers, so a press damages its button.
// Drawing that lies wholly beneath an opaque rectangle drawn after it (the wall behind an
// open close-up), or off the stage, cannot be seen: its changes damage nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/runtime/clip.h"
#include "platform/render/geometry.h"
#include "platform/render/opaque_cover.h"
#include "platform/runtime/stage.h"

namespace platform {

class PictureDamage {
public:
    static constexpr Rect kWholeStage{0, 0, Stage::kWidth, Stage::kHeight};

    // The stage rectangles whose pixels may differ from the picture of the previous call:
    // all of the stage the first time and after forget(), none when nothing that shows
    // changed. A null root draws nothing.
    const std::vector<Rect>& update(const Clip* root);
    // The next update damages all of the stage (the picture was lost or drawn elsewhere).
    void forget() { first_ = true; }
    // Whether the clip, with all it contains, draws anywhere in `regions` as the last update
    // saw it. A clip the update did not see is taken to draw everywhere.
    bool reaches(const Clip& clip, const std::vector<Rect>& regions) const;
    // Whether anything the clip, with all it contains, draws could be seen as the last
    // update saw it: false when it all lies beneath opaque drawing or off the stage, or the
    // clip was not drawn at all.
    bool shows(const Clip& clip) const;

    // Where a clip's own drawing (shapes and text, not its children) may reach, in its own
    // coordinates; text is measured generously, as wide as its widest glyphs could make it.
    static Rect ownExtent(const Clip& clip);

private:
    struct Context {
        Matrix global;
        Rect clipBox;
        std::uint64_t layers = 0;  // which layers, with which opacity and glow, it is drawn in
        double pad = 0;            // how far the glows of those layers reach beyond it
        bool exactClip = true;     // clipBox is the masks' very area, no turned mask's bounds
    };
    struct Item {
        const Clip* clip;
        std::weak_ptr<const Clip> identity;
        std::uint64_t version;
        Matrix global;
        std::uint64_t layers;
        Rect clipBox;
        Rect bounds;
        bool hidden = false;  // beneath opaque drawing that comes after it
    };
    // Where a clip's subtree draws, and its items: [firstItem, endItem) of items_.
    struct Reach {
        Rect bounds;
        std::size_t firstItem = 0, endItem = 0;
    };

    Rect visit(const Clip& clip, const Context& outer);
    void findHidden();
    void compare();
    void merge();

    bool first_ = true;
    std::vector<Item> items_, previous_;
    std::unordered_map<const Clip*, std::size_t> previousIndex_;
    std::vector<char> matched_;
    std::vector<Rect> glowLayers_;
    std::unordered_map<const Clip*, Reach> reach_;
    OpaqueCover cover_;
    std::vector<Rect> damage_;
    const TouchFeedback* feedback_ = nullptr;  // of the stage being visited, during an update
};

}  // namespace platform
