#pragma once
// The building blocks of zoom-shot content: the small steps every label action is made
// of, and the shapes the levels' zoom shots share. Content names parameters; these do
// the work once.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/zoom_shot.h"

namespace engine::steps {

// Runs the steps in order.
ContentAction all(std::vector<ContentAction> steps);
// Stops the close-up child on a label.
ContentAction stopOn(const std::string& label);
// Sends the close-up child to a label and lets it play.
ContentAction playFrom(const std::string& label);
// If the flag is set, goes to `label` and stops there (its action runs); otherwise runs
// `otherwise` (usually: stop on the resting label).
ContentAction ifFlag(int flag, const std::string& label, ContentAction otherwise);
ContentAction setFlag(int flag);
ContentAction gateClosed();
ContentAction gateOpen();
// Single-item offer on the close-up child for the items the animation revealed.
ContentAction offer(std::vector<int> items);
// The common start label: set the zoom shot's flag, close the input gate.
ContentAction startLabel(int flag);
// The common end label: stop, open the input gate, offer the prize items.
ContentAction endLabel(const std::string& label, std::vector<int> prizes = {});
// Automatic closing: once (guarded by its own flag), after a delay set the flag, open
// the gate where asked, and run the Down operation.
ContentAction closeAfter(double ms, int guardFlag, bool openGate);
// Marks the hotspot clickmc as a button; its tap removes the handler and runs `onTap`.
ContentAction armHotspot(const std::string& handlerName, ContentAction onTap);

// Room look: the room-look child goes to the label of the first set flag in `looks`,
// else to a1; prize copies drawn in it (obj<item>_0) are hidden once picked up.
ContentAction roomLookByFlags(std::vector<std::pair<int, std::string>> looks, std::vector<int> prizeCopies = {});
// Room look that offers items lying in the room-look child itself.
ContentAction offerInRoomLook(std::vector<int> items);
// Runs `then` only while the flag is set.
ContentAction onlyIf(int flag, ContentAction then);
// The instance name of an item's pick-up picture obj<item>_0.
std::string pickUpName(int item);

// A zoom shot where one item is dropped: use flag F set by the drop of the item, prizes
// offered at the end label a3.
ZoomShotContent dropSpot(int zoomShot, int useFlag, std::vector<int> prizes = {});

}  // namespace engine::steps
