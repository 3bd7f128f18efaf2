/*
 * Builds the actions that zoom-shot labels run. Each builder returns a callable that works on the
 * ZoomContext it is handed, and one that drives a clip also carries the labels and children it
 * will look up. Builders that wrap other actions merge the wrapped needs into their own, so the
 * outermost action answers for the whole nest without being run. Flags are read and children
 * looked up when an action runs, not when it is built.
 */
#include "engine/content_steps.h"

#include "engine/level_operations.h"

namespace engine::steps {

// The needs are copied out before the steps are moved into the lambda, because the vector is no
// longer usable after the move. Empty steps are skipped at run time.
ContentAction all(std::vector<ContentAction> steps) {
    std::vector<ContentNeed> needed;
    for (const auto& s : steps) needed.insert(needed.end(), s.needs().begin(), s.needs().end());
    return {[steps = std::move(steps)](ZoomContext& c) {
                for (const auto& s : steps)
                    if (s) s(c);
            },
            std::move(needed)};
}

ContentAction stopOn(const std::string& label) {
    return {[label](ZoomContext& c) { c.closeUp.gotoAndStop(label); }, {needs::closeUpLabel(label)}};
}

ContentAction playFrom(const std::string& label) {
    return {[label](ZoomContext& c) { c.closeUp.gotoAndPlay(label); }, {needs::closeUpLabel(label)}};
}

// The needs of both branches are listed, since only the run decides which one is taken. An empty
// `otherwise` leaves the clip where it stands.
ContentAction ifFlag(int flag, const std::string& label, ContentAction otherwise) {
    std::vector<ContentNeed> needed{needs::closeUpLabel(label)};
    needed.insert(needed.end(), otherwise.needs().begin(), otherwise.needs().end());
    return {[flag, label, otherwise = std::move(otherwise)](ZoomContext& c) {
                if (c.level.flag(flag) == 1)
                    c.closeUp.gotoAndStop(label);
                else if (otherwise)
                    otherwise(c);
            },
            std::move(needed)};
}

ContentAction setFlag(int flag) {
    return [flag](ZoomContext& c) { c.level.setFlag(flag); };
}

ContentAction gateClosed() {
    return [](ZoomContext& c) { c.level.closeInputGate(); };
}

ContentAction gateOpen() {
    return [](ZoomContext& c) { c.level.openInputGate(); };
}

std::string pickUpName(int item) { return "obj" + std::to_string(item) + "_0"; }

// Item 7 asks for the child obj7_0. An empty list adds no needs and makes no call, so end labels
// without prizes can use this step too.
ContentAction offer(std::vector<int> items) {
    std::vector<ContentNeed> needed;
    for (int item : items) needed.push_back(needs::closeUpChild(pickUpName(item)));
    return {[items = std::move(items)](ZoomContext& c) {
                if (!items.empty()) c.level.offerItems(c.closeUp.get(), items);
            },
            std::move(needed)};
}

ContentAction startLabel(int flag) { return all({setFlag(flag), gateClosed()}); }

ContentAction endLabel(const std::string& label, std::vector<int> prizes) {
    return all({stopOn(label), gateOpen(), offer(std::move(prizes))});
}

ContentAction closeAfter(double ms, int guardFlag, bool openGate) {
    return [ms, guardFlag, openGate](ZoomContext& c) {
        if (c.level.flag(guardFlag) == 1) return;
        // The delayed step runs after this call has returned, so it keeps a pointer to the level
        // and not the context reference, which may be gone by then. The level must outlive the
        // delay.
        LevelOperations* level = &c.level;
        level->after(ms, [level, guardFlag, openGate] {
            level->setFlag(guardFlag);
            if (openGate) level->openInputGate();
            level->goBack();
        });
    };
}

ContentAction armHotspot(const std::string& handlerName, ContentAction onTap) {
    static const std::string kHotspot = "clickmc";
    std::vector<ContentNeed> needed{needs::closeUpChild(kHotspot)};
    needed.insert(needed.end(), onTap.needs().begin(), onTap.needs().end());
    return {[handlerName, onTap = std::move(onTap)](ZoomContext& c) {
        platform::Clip* hotspot = c.closeUp.child(kHotspot);
        if (!hotspot) return;
        LevelOperations* level = &c.level;
        platform::ClipRef hotspotRef(hotspot);
        // The context outlives this call in the handler; its clips are weak handles.
        level->onTap(hotspot, handlerName, [level, handlerName, onTap, kept = c, hotspotRef](platform::PointerEvent&) {
            // The handler goes before onTap runs, so one arming gives one run, and onTap may arm
            // the hotspot again under the same name.
            level->offTap(hotspotRef.get(), handlerName);
            // A captured context is const inside the handler while onTap takes a modifiable one,
            // hence the copy.
            ZoomContext now = kept;
            if (now.closeUp) onTap(now);
        });
    }, std::move(needed)};
}

// The order of `looks` is their priority: with {{5, "a3"}, {4, "a2"}} and both flags set, the look
// goes to a3.
ContentAction roomLookByFlags(std::vector<std::pair<int, std::string>> looks, std::vector<int> prizeCopies) {
    static const std::string kRest = "a1";
    std::vector<ContentNeed> needed{needs::roomLookLabel(kRest)};
    for (const auto& look : looks) needed.push_back(needs::roomLookLabel(look.second));
    for (int item : prizeCopies) needed.push_back(needs::roomLookChild(pickUpName(item)));
    return {[looks = std::move(looks), prizeCopies = std::move(prizeCopies)](ZoomContext& c) {
        if (!c.roomLook) return;
        std::string label = kRest;
        for (const auto& [flag, look] : looks)
            if (c.level.flag(flag) == 1) {
                label = look;
                break;
            }
        c.roomLook.gotoAndStop(label);
        for (int item : prizeCopies)
            if (c.level.taken(item))
                if (platform::Clip* copy = c.roomLook.child(pickUpName(item))) copy->setVisible(false);
    }, std::move(needed)};
}

ContentAction offerInRoomLook(std::vector<int> items) {
    std::vector<ContentNeed> needed;
    for (int item : items) needed.push_back(needs::roomLookChild(pickUpName(item)));
    return {[items = std::move(items)](ZoomContext& c) {
                if (c.roomLook) c.level.offerItems(c.roomLook.get(), items);
            },
            std::move(needed)};
}

ContentAction onlyIf(int flag, ContentAction then) {
    std::vector<ContentNeed> needed = then.needs();
    return {[flag, then = std::move(then)](ZoomContext& c) {
                if (c.level.flag(flag) == 1 && then) then(c);
            },
            std::move(needed)};
}

// With useFlag 12 clear, a1 rests; a2 then sets flag 12 and shuts the gate, and a3 opens it and
// offers the prizes. Entering again with flag 12 set goes from a1 straight to a3, so a2 does not
// shut the gate a second time.
ZoomShotContent dropSpot(int zoomShot, int useFlag, std::vector<int> prizes) {
    ZoomShotContent z;
    z.number = zoomShot;
    z.roomLook = roomLookByFlags({{useFlag, "a2"}}, prizes);
    z.closeUp = {{"a1", ifFlag(useFlag, "a3", stopOn("a1"))},
                 {"a2", startLabel(useFlag)},
                 {"a3", endLabel("a3", prizes)}};
    return z;
}

}  // namespace engine::steps
