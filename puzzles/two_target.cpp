#include "puzzles/two_target.h"

#include "engine/content_steps.h"
#include "engine/level_operations.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;
using Work = TwoTargetItem::Work;

namespace {

std::vector<TwoTargetItem> buildTable() {
    const std::vector<Work> stopTestOpen{Work::Stop, Work::Test, Work::OpenGate};
    const std::vector<Work> stopTestOpenOffer{Work::Stop, Work::Test, Work::OpenGate, Work::Offer};
    return {
        {1, 9, {7, 8, 36, stopTestOpen, {}}, {8, 9, 37, stopTestOpen, {}}},
        {1, 11, {24, 28, 34, stopTestOpenOffer, {6}}, {25, 29, 35, stopTestOpenOffer, {5}}},
        {3, 23, {2, 2, 26, {Work::OpenGate, Work::Test, Work::Stop, Work::Offer}, {1}},
         {18, 22, 27, stopTestOpenOffer, {15}}},
        {3, 14, {10, 12, 43, stopTestOpenOffer, {9}}, {26, 38, 44, {Work::OpenGate, Work::Test, Work::Stop}, {}}},
    };
}

}  // namespace

const TwoTargetItem::Target* TwoTargetItem::target(int zoomShot) const {
    if (first.zoomShot == zoomShot) return &first;
    if (second.zoomShot == zoomShot) return &second;
    return nullptr;
}

const std::vector<TwoTargetItem>& twoTargetItems() {
    static const std::vector<TwoTargetItem> table = buildTable();
    return table;
}

const TwoTargetItem* twoTargetAt(int level, int zoomShot) {
    for (const TwoTargetItem& t : twoTargetItems())
        if (t.level == level && t.target(zoomShot)) return &t;
    return nullptr;
}

void twoTargetTest(engine::LevelOperations& level, const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return;
    if (level.flag(item.first.useFlag) == 1 && level.flag(item.second.useFlag) == 1 && level.flag(spot->guardFlag) == 0) {
        level.setFlag(spot->guardFlag);
        level.OBJECT_SPLICE_FUN(item.item);
        return;
    }
    level.showIcon(item.item);
}

ContentAction twoTargetEndLabel(const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return nullptr;
    std::vector<ContentAction> work;
    for (Work w : spot->order) {
        switch (w) {
            case Work::Stop: work.push_back(engine::steps::stopOn("a3")); break;
            case Work::Test:
                work.push_back([item, zoomShot](ZoomContext& c) { twoTargetTest(c.level, item, zoomShot); });
                break;
            case Work::OpenGate: work.push_back(engine::steps::gateOpen()); break;
            case Work::Offer: work.push_back(engine::steps::offer(spot->offers)); break;
        }
    }
    return engine::steps::all(std::move(work));
}

engine::ZoomShotContent twoTargetSpot(const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return {};
    engine::ZoomShotContent z;
    if (item.level == 3) {
        // Level 3 shows a use on the zoom shot's own a3, and its start label only closes
        // the gate: the drop has set the flag.
        z.number = zoomShot;
        applyRoomLook(z, {RoomLook::Form::OwnLabels, {{spot->useFlag, "a3"}}, spot->offers, {}});
        z.closeUp = {{"a1", engine::steps::ifFlag(spot->useFlag, "a3", engine::steps::stopOn("a1"))},
                     {"a2", engine::steps::gateClosed()},
                     {"a3", {}}};
    } else {
        z = engine::steps::dropSpot(zoomShot, spot->useFlag, spot->offers);
    }
    for (auto& [label, action] : z.closeUp)
        if (label == "a3") action = twoTargetEndLabel(item, zoomShot);
    return z;
}

}  // namespace puzzles
