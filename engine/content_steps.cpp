#include "engine/content_steps.h"

#include "engine/level_controller.h"

namespace engine::steps {

ContentAction all(std::vector<ContentAction> steps) {
    return [steps = std::move(steps)](ZoomContext& c) {
        for (const auto& s : steps)
            if (s) s(c);
    };
}

ContentAction stopOn(const std::string& label) {
    return [label](ZoomContext& c) { c.closeUp->gotoAndStop(label); };
}

ContentAction playFrom(const std::string& label) {
    return [label](ZoomContext& c) { c.closeUp->gotoAndPlay(label); };
}

ContentAction ifFlag(int flag, const std::string& label, ContentAction otherwise) {
    return [flag, label, otherwise = std::move(otherwise)](ZoomContext& c) {
        if (c.level.flag(flag) == 1)
            c.closeUp->gotoAndStop(label);
        else if (otherwise)
            otherwise(c);
    };
}

ContentAction setFlag(int flag) {
    return [flag](ZoomContext& c) { c.level.setFlag(flag); };
}

ContentAction gateClosed() {
    return [](ZoomContext& c) { c.level.DisabledFunc(); };
}

ContentAction gateOpen() {
    return [](ZoomContext& c) { c.level.EnabledFunc(); };
}

ContentAction offer(std::vector<int> items) {
    return [items = std::move(items)](ZoomContext& c) {
        if (!items.empty()) c.level.SINGLE_OBJECT_PROC_FUN(c.closeUp, items);
    };
}

ContentAction startLabel(int flag) { return all({setFlag(flag), gateClosed()}); }

ContentAction endLabel(const std::string& label, std::vector<int> prizes) {
    return all({stopOn(label), gateOpen(), offer(std::move(prizes))});
}

ContentAction closeAfter(double ms, int guardFlag, bool openGate) {
    return [ms, guardFlag, openGate](ZoomContext& c) {
        if (c.level.flag(guardFlag) == 1) return;
        LevelController* level = &c.level;
        level->after(ms, [level, guardFlag, openGate] {
            level->setFlag(guardFlag);
            if (openGate) level->EnabledFunc();
            level->DOWN_SET_FUN();
        });
    };
}

ContentAction armHotspot(const std::string& handlerName, ContentAction onTap) {
    return [handlerName, onTap = std::move(onTap)](ZoomContext& c) {
        platform::Clip* hotspot = c.closeUp->child("clickmc");
        if (!hotspot) return;
        LevelController* level = &c.level;
        ZoomContext captured = c;
        platform::ClipRef hotspotRef(hotspot), closeUpRef(c.closeUp);
        level->onTap(hotspot, handlerName, [level, handlerName, onTap, captured, hotspotRef, closeUpRef](platform::PointerEvent&) {
            level->offTap(hotspotRef.get(), handlerName);
            ZoomContext now = captured;
            now.closeUp = closeUpRef.get();
            if (now.closeUp) onTap(now);
        });
    };
}

ContentAction roomLookByFlags(std::vector<std::pair<int, std::string>> looks, std::vector<int> prizeCopies) {
    return [looks = std::move(looks), prizeCopies = std::move(prizeCopies)](ZoomContext& c) {
        if (!c.roomLook) return;
        std::string label = "a1";
        for (const auto& [flag, look] : looks)
            if (c.level.flag(flag) == 1) {
                label = look;
                break;
            }
        c.roomLook->gotoAndStop(label);
        for (int item : prizeCopies)
            if (c.level.taken(item))
                if (platform::Clip* copy = c.roomLook->child("obj" + std::to_string(item) + "_0")) copy->setVisible(false);
    };
}

ContentAction offerInRoomLook(std::vector<int> items) {
    return [items = std::move(items)](ZoomContext& c) {
        if (c.roomLook) c.level.SINGLE_OBJECT_PROC_FUN(c.roomLook, items);
    };
}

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
