/*
 * Turns each labelled step into an action that fetches a fresh context when run, then hands them
 * all to platform::bindLabels.
 */
#include "engine/content_binding.h"

#include "platform/runtime/label_binding.h"

namespace engine {

void bindContentLabels(platform::Clip* clip, platform::Owner& owner, const LabelSteps& steps,
                       std::function<ZoomContext()> context) {
    platform::LabelActions actions;
    for (const auto& [label, step] : steps) {
        // A named copy, because lambdas cannot capture structured bindings before C++20.
        ContentAction action = step;
        actions.push_back({label, [context, action] {
                               ZoomContext c = context();
                               if (c.closeUp) action(c);
                           }});
    }
    platform::bindLabels(clip, owner, actions);
}

}  // namespace engine
