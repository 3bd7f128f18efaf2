#pragma once
// The room engine's owner of one level in play: it holds the level's state and one component
// per concern, wires them together, and drives the level clip from its start page to the
// end of play. Content and puzzles see only its LevelOperations; the shell its LevelInterface.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/inspection_window.h"
#include "engine/inventory.h"
#include "engine/item_drag.h"
#include "engine/item_use.h"
#include "engine/level_completion.h"
#include "engine/level_component.h"
#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/level_operations.h"
#include "engine/level_state.h"
#include "engine/overlays.h"
#include "engine/play_clock.h"
#include "engine/room_views.h"
#include "engine/shell_access.h"
#include "platform/runtime/clip.h"
#include "platform/runtime/record_store.h"
#include "platform/runtime/scheduler.h"

namespace engine {

class LevelController : public LevelInterface, public LevelOperations {
public:
    // The shell that creates the controller outlives it.
    LevelController(const LevelDefinition& definition, LevelContent content, platform::Clip* levelClip,
                    ShellAccess& shell);
    ~LevelController() override;
    LevelController(const LevelController&) = delete;
    LevelController& operator=(const LevelController&) = delete;

    // ---- how the shell drives the level (its interface's names are the shell's) ----
    platform::Owner& owner() override { return owner_; }
    void saveGame() override;
    void endPlay() override { completion_.endPlay(); }
    void showFinalPage() override { completion_.showFinalPage(); }
    void endDrag() override { drag_.endDrag(); }
    std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const override;
    ProgressMarks progressMarks() const override;

    // ---- what content and puzzles use ----
    int flag(int n) const override { return state_.flag(n); }
    void setFlag(int n) override { state_.setFlag(n); }
    void closeInputGate() override;
    void openInputGate() override;
    platform::TimerId after(double ms, std::function<void()> fn) override;
    void onTap(platform::Clip* clip, const std::string& name,
               std::function<void(platform::PointerEvent&)> handler) override;
    void offTap(platform::Clip* clip, const std::string& name) override;
    void onPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name,
                   std::function<void(platform::PointerEvent&)> handler) override;
    void offPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name) override;
    void onLabels(platform::Clip* clip, const platform::LabelActions& actions) override;
    void tween(platform::Clip* clip, platform::TweenProperty property, double to, double ms, platform::Easing easing,
               std::function<void()> done = {}) override;
    bool taken(int item) const override { return state_.taken(item); }
    void offerItems(platform::Clip* container, const std::vector<int>& items) override {
        inventory_.offerItems(container, items);
    }
    void offerCopies(platform::Clip* container, const std::vector<int>& items,
                                  const std::vector<std::vector<int>>& copies) override {
        inventory_.offerCopies(container, items, copies);
    }
    void removeItem(int item) override { inventory_.removeItem(item); }
    void showIcon(int item) override;
    void goBack() override { views_.goBack(); }
    void setSubZoom(platform::ClipRef closeUp) override { views_.setDeeperLook(std::move(closeUp)); }
    void clearSubZoom() override { views_.clearDeeperLook(); }
    void exitDoorOpened() override { completion_.doorOpened(); }
    void showEndOfLevelAd() override { completion_.showEndOfLevelAd(); }
    void toFinalPage() override { completion_.toFinalPage(); }

    // ---- the state and the components, for the engine's tests ----
    LevelState& state() { return state_; }
    const LevelState& state() const { return state_; }
    RoomViews& roomViews() { return views_; }
    Inventory& inventory() { return inventory_; }
    ItemDrag& itemDrag() { return drag_; }
    const ItemDrag& itemDrag() const { return drag_; }
    InspectionWindow& inspectionWindow() { return window_; }
    Overlays& overlays() { return overlays_; }
    platform::Clip* levelClip() const { return levelClip_.get(); }
    const LevelDefinition& definition() const { return definition_; }

private:
    LevelParts parts();
    ShellAccess& shell() const { return shell_; }
    platform::Clip* rootClip() const;
    // The level clip's labels: the start page, each room view's arrival, the final page.
    void bindLevelLabels();
    void showStartPage();
    void startNewGame(platform::PointerEvent& e);
    void continueSavedGame(platform::PointerEvent& e);
    void rate(platform::PointerEvent& e);
    // Arms every component for play, on a new game and on a continued one alike.
    void startPlay();
    void resetGame();
    bool recordFits() const;
    void loadSavedGame();

    LevelState state_;
    platform::Owner owner_;
    ShellAccess& shell_;
    const LevelDefinition& definition_;
    LevelContent content_;
    platform::ClipRef levelClip_;
    platform::Record& record_;

    InspectionWindow window_;
    Inventory inventory_;
    Overlays overlays_;
    RoomViews views_;
    ItemUse use_;
    ItemDrag drag_;
    PlayClock clock_;
    LevelCompletion completion_;
};

}  // namespace engine
