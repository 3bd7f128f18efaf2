#pragma once
// The order in which a clip's children are drawn: in child order, except that raised
// children come last, each over all its siblings. The renderer draws in this order and the
// damage tracker follows it, so both see the same picture.
#include "platform/runtime/clip.h"

namespace platform {

template <typename F>
void forEachChildInDrawOrder(const Clip& clip, F&& f) {
    bool anyRaised = false;
    for (const auto& child : clip.children()) {
        if (child->raised())
            anyRaised = true;
        else
            f(*child);
    }
    if (anyRaised)
        for (const auto& child : clip.children())
            if (child->raised()) f(*child);
}

// Whether the renderer draws a clip (and its children) at all.
inline bool drawn(const Clip& clip) { return clip.visible() && clip.alpha() > 0; }

}  // namespace platform
