/*
 * Moves items from the scene into the inventory panel and keeps the icons in order. Offered clips
 * carry their item number in `num`; a tap records the pick-up, puts the item at the front of
 * heldItems and flies the proxy clip to the panel, and the landing opens the input gate and
 * arranges the icons. heldItems is the order on display, so a change to it shows only after
 * arrange. Items with several copies share one entry there and count their copies in copiesInHand.
 */
#include "engine/inventory.h"

#include <algorithm>
#include <cstdlib>

#include "engine/room_constants.h"

namespace engine {

using platform::Easing;
using platform::PointerEvent;
using platform::TweenProperty;

namespace {

constexpr double kFlyInX = 735;
constexpr double kFlyInY = 95;
constexpr double kFlyInMs = 500;
// Shorter than the flight, so the panel is back on its first page before the item lands.
constexpr double kPanelResetMs = 200;
constexpr double kScrollStep = 399;
constexpr double kScrollMs = 500;
// Eight scroll steps of 399 below the start at 0, which makes nine page positions.
constexpr double kLastPageY = -3192;

platform::Clip* pickUpChild(platform::Clip* container, int item, int copy) {
    return container ? container->child("obj" + std::to_string(item) + "_" + std::to_string(copy)) : nullptr;
}

// The copy number of a pick-up child obj<item>_<copy>.
int copyOf(const platform::Clip& child) {
    // "obj12_3" gives 3. A name without an underscore gives 0, which pickUpCopy rejects.
    const std::string& name = child.name();
    std::size_t underscore = name.rfind('_');
    return underscore == std::string::npos ? 0 : std::atoi(name.c_str() + underscore + 1);
}

}  // namespace

Inventory::Inventory(const LevelParts& parts, InspectionWindow& window) : LevelComponent(parts), window_(window) {}

// Works before arm too, by finding the panel through the level clip.
platform::Clip* Inventory::icon(int item) const {
    platform::Clip* panel = panel_.get();
    if (!panel) {
        platform::Clip* level = levelClip_.get();
        panel = level ? level->find("PAN_MC.CONT_MC") : nullptr;
    }
    return panel ? panel->child("md" + std::to_string(item)) : nullptr;
}

void Inventory::showCopyCount(platform::Clip* icon, int count) {
    platform::Clip* label = icon ? icon->child("stxt") : nullptr;
    if (!label) return;
    label->setText(std::to_string(count));
    label->setVisible(true);
}

void Inventory::arm() {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    panel_ = level->find("PAN_MC.CONT_MC");
    if (platform::Clip* panel = level->child("PAN_MC")) {
        onTap(panel->child("Up_Arr"), "nextPage", [this](PointerEvent& e) { nextPage(e); });
        onTap(panel->child("Down_Arr"), "previousPage", [this](PointerEvent& e) { previousPage(e); });
        for (const char* arrow : {"Up_Arr", "Down_Arr"})
            panel->stage().touchFeedback().fadeWhileBusy(panel->child(arrow));
    }
    proxy_ = level->child("called");
}

// Must run before arrange first moves the icons: removeItem sends an icon back to the position
// noted here.
void Inventory::noteRestPositions() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        if (platform::Clip* md = icon(n)) {
            md->dx = md->x();
            md->dy = md->y();
        }
    }
}

void Inventory::offerItems(platform::Clip* container, const std::vector<int>& items) {
    for (int item : items) {
        platform::Clip* child = pickUpChild(container, item, 0);
        if (!child) continue;
        if (state_.taken(item)) {
            child->setVisible(false);
        } else {
            child->num = item;
            onTap(child, "pickUp", [this](PointerEvent& e) { pickUp(e); });
        }
    }
}

// The lists run in parallel: items {7} with copies {{1, 2}} offers obj7_1 and obj7_2. Entries
// without a partner in the other list are ignored.
void Inventory::offerCopies(platform::Clip* container, const std::vector<int>& items,
                            const std::vector<std::vector<int>>& copies) {
    for (std::size_t i = 0; i < items.size() && i < copies.size(); ++i) {
        int item = items[i];
        for (int copy : copies[i]) {
            platform::Clip* child = pickUpChild(container, item, copy);
            if (!child) continue;
            if (state_.copyTaken(item, copy)) {
                child->setVisible(false);
            } else {
                child->num = item;
                onTap(child, "pickUpCopy", [this](PointerEvent& e) { pickUpCopy(e); });
            }
        }
    }
}

void Inventory::flyIn(PointerEvent& e, int item, std::function<void()> done) {
    platform::Clip* proxy = proxy_.get();
    if (!proxy) return;
    // The proxy's frame number is the item number.
    proxy->gotoAndStop(item);
    proxy->setPosition(e.stageX, e.stageY);
    auto& tweens = services().stage.tweens();
    // The panel shows its first page again, where the new item will stand.
    tweens.start(owner_, panel_.get(), TweenProperty::Y, 0, kPanelResetMs, Easing::Linear);
    tweens.start(owner_, proxy, TweenProperty::X, kFlyInX, kFlyInMs, Easing::SineIn);
    // Both flight tweens last equally long, so `done` hangs on this one alone and runs once.
    tweens.start(owner_, proxy, TweenProperty::Y, kFlyInY, kFlyInMs, Easing::SineIn, std::move(done));
}

void Inventory::pickUp(PointerEvent& e) {
    platform::Clip* child = e.currentTarget;
    int item = child->num;
    child->setVisible(false);
    // A single item uses mark 1, the same place gatherHeldItems reads it from. It is recorded
    // before the window is asked whether it has been emptied.
    state_.pickUpMarks[item][1] = 1;
    window_.removeItemOnceEmptied();
    // The item is held from here on, but its icon takes its slot only when landed calls arrange.
    state_.heldItems.insert(state_.heldItems.begin(), item);
    platform::ClipRef proxy = proxy_;
    flyIn(e, item, [this, proxy] { landed(proxy); });
}

void Inventory::landed(platform::ClipRef proxy) {
    proxy.setPosition(kProxyParkedAfterFlyIn.x, kProxyParkedAfterFlyIn.y);
    level_.openInputGate();
    arrange();
}

void Inventory::pickUpCopy(PointerEvent& e) {
    platform::Clip* child = e.currentTarget;
    int item = child->num;
    int copy = copyOf(*child);
    child->setVisible(false);
    platform::Clip* md = icon(item);
    // Copies are numbered from 1 and index the marks directly, so 0 and numbers past the end are
    // refused.
    if (!md || copy < 1 || copy >= int(state_.pickUpMarks[item].size())) return;
    // Only the first copy flies in and enters heldItems. Taking three copies one after another
    // gives counts 1, 2 and 3 but a single entry.
    if (md->count == 0 && state_.copiesInHand == 0) {
        md->count = 1;
        state_.copiesInHand = 1;
        state_.pickUpMarks[item][copy] = 1;
        md->setVisible(true);
        window_.removeItemOnceEmptied();
        state_.heldItems.insert(state_.heldItems.begin(), item);
        // Input stays shut during the flight; landedCopy opens it again.
        level_.closeInputGate();
        proxy_.setVisible(true);
        platform::ClipRef proxy = proxy_;
        flyIn(e, item, [this, proxy, item] { landedCopy(proxy, item); });
        showCopyCount(md, state_.copiesInHand);
    } else if (state_.copiesInHand >= 1) {
        // The item is held already: the copy only adds to its count.
        state_.pickUpMarks[item][copy] = 1;
        state_.copiesInHand += 1;
        md->setVisible(true);
        window_.removeItemOnceEmptied();
        showCopyCount(md, state_.copiesInHand);
    }
}

void Inventory::landedCopy(platform::ClipRef proxy, int item) {
    proxy.setPosition(kProxyParkedAfterFlyIn.x, kProxyParkedAfterFlyIn.y);
    level_.openInputGate();
    showCopyCount(icon(item), state_.copiesInHand);
    arrange();
}

// Position in heldItems picks the slot: {7, 3} puts md7 at nn0 and md3 at nn1. An item whose icon
// or slot is missing is passed over, and the others keep their places.
void Inventory::arrange() {
    platform::Clip* content = panel_.get();
    if (!content) return;
    for (std::size_t k = 0; k < state_.heldItems.size(); ++k) {
        int item = state_.heldItems[k];
        platform::Clip* md = icon(item);
        platform::Clip* slot = content->child("nn" + std::to_string(k));
        if (!md || !slot) continue;
        md->setPosition(slot->x(), slot->y());
        // Mark 0 stands for no copy, so two entries mean a single item, which shows no count.
        if (state_.pickUpMarks[item].size() <= 2) continue;
        // A multi-copy item shows its count while a copy is still to be placed.
        const ItemUseRule* use = definition_.use(item);
        if (!use || use->kind != ItemUseRule::Kind::SeveralCopies) continue;
        // Copy j goes with target j - 1: four marks give copies 1 to 3 and targets 0 to 2. One
        // target whose flag is still clear is enough to show the count.
        for (std::size_t j = 1; j < state_.pickUpMarks[item].size() && j <= use->targets.size(); ++j)
            if (state_.flag(use->targets[j - 1].flag) == 0) {
                showCopyCount(md, state_.copiesInHand);
                break;
            }
    }
}

// An item that is not held is ignored, so a repeated call does no harm. Taking 3 out of {7, 3, 9}
// moves item 9 from nn2 up to nn1.
void Inventory::removeItem(int item) {
    auto held = std::find(state_.heldItems.begin(), state_.heldItems.end(), item);
    if (held == state_.heldItems.end()) return;
    if (platform::Clip* md = icon(item)) md->setPosition(md->dx, md->dy);
    state_.heldItems.erase(held);
    arrange();
}

// Rebuilds the held items from the pick-up marks. Each is inserted at the front, so items 2 and 5
// come out as {5, 2}, whatever order they were picked up in. The list is added to and not cleared,
// so it must be empty beforehand or items would appear twice.
void Inventory::gatherHeldItems() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        const auto& marks = state_.pickUpMarks[n];
        if (marks.size() == 2 && marks[1] == 1) {
            state_.heldItems.insert(state_.heldItems.begin(), n);
            continue;
        }
        // Counting starts after mark 0, so every item needs at least that one entry. A single item
        // not yet picked up also comes through here, with 0 copies.
        int copies = int(std::count(marks.begin() + 1, marks.end(), 1));
        platform::Clip* md = icon(n);
        if (md) md->count = copies;
        if (copies >= 1) {
            state_.heldItems.insert(state_.heldItems.begin(), n);
            showCopyCount(md, copies);
        }
    }
    arrange();
}

void Inventory::nextPage(PointerEvent&) {
    platform::Clip* content = panel_.get();
    if (!content || content->y() <= kLastPageY) return;
    // The gate stays shut until the scroll ends, because the target is worked out from the current
    // y: a second tap halfway would leave the panel between pages.
    level_.closeInputGate();
    services().stage.tweens().start(owner_, content, TweenProperty::Y, content->y() - kScrollStep, kScrollMs,
                                    Easing::Linear, [this] { level_.openInputGate(); });
}

void Inventory::previousPage(PointerEvent&) {
    platform::Clip* content = panel_.get();
    // At 0 the first page shows and there is nothing above it; from -399 one step leads back to 0.
    if (!content || content->y() >= 0) return;
    level_.closeInputGate();
    services().stage.tweens().start(owner_, content, TweenProperty::Y, content->y() + kScrollStep, kScrollMs,
                                    Easing::Linear, [this] { level_.openInputGate(); });
}

}  // namespace engine
