#pragma once
// Binds the labels of a close-up child or of window content to the level's content steps.
#include <functional>

#include "engine/zoom_shot.h"
#include "platform/runtime/clip.h"
#include "platform/runtime/owner.h"

namespace engine {

// Each action gets the clips as they are when it runs, since they are rebuilt whenever their
// frames are entered again; an action whose close-up has gone does nothing.
void bindContentLabels(platform::Clip* clip, platform::Owner& owner, const LabelSteps& steps,
                       std::function<ZoomContext()> context);

}  // namespace engine
