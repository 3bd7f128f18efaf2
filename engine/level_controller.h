#pragma once
// The room engine: one level controller drives one level clip from the game screen's
// opening until the player leaves the level. Every routine lives here once; a level
// supplies its tables (data) and its zoom-shot and window content.
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/level_operations.h"
#include "engine/level_state.h"
#include "engine/room_constants.h"
#include "engine/shell_access.h"
#include "engine/zoom_shot.h"
#include "platform/clip.h"
#include "platform/record_store.h"
#include "platform/scheduler.h"

namespace engine {

class LevelController : public LevelInterface, public LevelOperations {
public:
    // The shell that creates the controller outlives it.
    LevelController(const LevelDefinition& definition, LevelContent content, platform::Clip* levelClip,
                    ShellAccess& shell);
    ~LevelController() override;
    LevelController(const LevelController&) = delete;
    LevelController& operator=(const LevelController&) = delete;

    // LevelInterface
    platform::Owner& owner() override { return owner_; }
    void SAVE_FUN() override;
    void REMOVE_LIST() override;
    void FINAL_PAGE_FUN() override;
    void endDrag() override;
    std::optional<std::string> query(const std::string& name, const std::vector<std::string>& args) const override;
    ProgressMarks progressMarks() const override;

    // ---- what the level's play has come to ----
    LevelState& state() { return state_; }
    const LevelState& state() const { return state_; }

    // ---- transient play ----
    std::vector<platform::ClipRef> GME_VIS_BTNARR;  // RightBtn, LeftBtn, UpBtn, DownBtn at 1..4
    platform::ClipRef GME_CLIP;
    platform::ClipRef DOWN_CLIP;
    platform::ClipRef GME_DRAG_CLIP;
    bool PAN_PRESSED = false;
    int GME_IN_WIN_NUM = 0;
    bool GME_IN_WIN_PRESSED = false;
    platform::ClipRef GME_PAN_CLIP;  // CONT_MC inside PAN_MC
    platform::ClipRef GME_CAL_CLIP;  // the drag proxy called
    platform::ClipRef GME_IW_CLIP;   // IN_WIN_PAN
    platform::ClipRef Z_IN_WIN_CLIP;

    // ---- lifecycle fields ----
    platform::TimerId gid = 0;
    platform::TimerId tInt = 0;
    bool hasWifi = false;
    bool hasMobile = false;

    // ---- lifecycle, saved game and timers ----
    void CLIP_PROCESS_FUN();
    void CLIP_PLAY_FUN();
    void Play_level_Fun(platform::PointerEvent& e);
    void LOADBTN_Fun(platform::PointerEvent& e);
    void INIT_FUN();
    void GAME_RESET_FUN();
    void LOAD_FUN();
    void gametimer();
    void timerFun();
    void rateBtnFun(platform::PointerEvent& e);

    // ---- room views and zoom shots ----
    void BTN_PROCESS_FUN();
    void BTN_PROC_ARR(platform::PointerEvent& e);
    void BTN_VISIBLE_FUN();
    void CLIP_FUN(int view);  // CLIP_1_FUN ... CLIP_4_FUN
    void ZOOM_CALL_FUN(platform::Clip* viewClip, int first, int last);
    void ZOOM_CHECK_FUN(int zoomShot);
    void ZOOM_PRESS_FUN(platform::PointerEvent& e);
    void ZOOM_RE_SET_FUN();
    void DOWN_SET_FUN() override;
    void ZOOM_SHOTS_FUN(int view);  // ZOOM_SHOTS_FUN_1 ...
    void Z_FUN(int zoomShot);       // Z_<N>_FUN, the zoom-shot binder
    void DisabledFunc() override;
    void EnabledFunc() override;

    // ---- inventory panel ----
    void OBJECT_DRAG_FUN();
    void OBJECT_INIT_FUN();
    void SCROLL_FUN();
    void SINGLE_OBJECT_PROC_FUN(platform::Clip* container, const std::vector<int>& items) override;
    void MULTIPLE_OBJECT_PROC_FUN(platform::Clip* container, const std::vector<int>& items,
                                  const std::vector<std::vector<int>>& copies) override;
    void S_CLIP_FUN(platform::PointerEvent& e);
    void zoomfun1(platform::ClipRef proxy);
    void SM_CLIP_FUN(platform::PointerEvent& e);
    void zoomfun2(platform::ClipRef proxy, int item);
    void OBJ_ARRANGE_FUN();
    void OBJECT_SPLICE_FUN(int item) override;
    void OBJECT_PROC_FUN();
    void Up_Arr_FUN(platform::PointerEvent& e);
    void Down_Arr_FUN(platform::PointerEvent& e);

    // ---- item drag and use ----
    void PAN_DOWN_FUN(platform::PointerEvent& e);
    void PAN_ENTER_FUN();
    void PAN_UP_FUN(platform::PointerEvent& e);
    void MC_HIT_FUN();
    void IW_HIT_FUN();
    void MC_INN_HIT_FUN();
    void LENCE_HIT_FUN();
    void LENCE_INWIND_HIT_FUN();

    // ---- inspection window ----
    void IN_WIN_PAN_FUN();
    void IN_WIN_FUN(int window);  // IN_WIN_1_FUN ...
    void CLOSE_BTN_FUN(platform::PointerEvent& e);
    void IN_WIN_OBJ_FUN();

    // ---- home, hint and connectivity overlays ----
    void HINT_HOME_FUN();
    void HOME_CLICK_FUN(platform::PointerEvent& e);
    void HOME_YES_FUN(platform::PointerEvent& e);
    void HOME_NO_FUN(platform::PointerEvent& e);
    void HINT_CLICK_FUN(platform::PointerEvent& e);
    void INTERNETCHECKFUN();
    void okBtnFun(platform::PointerEvent& e);
    void isConnectionOn();
    void onNetwork_ChangeHandler();

    // ---- level completion ----
    void NextLevelFun(platform::PointerEvent& e);
    void AGAINBTN_FUN(platform::PointerEvent& e);
    // The end of play that follows the exit door's opening takes effect again after a
    // replay from the final page.
    void exitDoorOpened() override;
    void showEndOfLevelAd() override;
    void toFinalPage() override;

    // ---- what content and puzzles use (LevelOperations) ----
    int flag(int n) const override { return state_.flag(n); }
    void setFlag(int n) override { state_.setFlag(n); }
    bool taken(int item) const override { return state_.taken(item); }
    void showIcon(int item) override;
    void setSubZoom(platform::ClipRef closeUp) override { DOWN_CLIP = std::move(closeUp); }
    void clearSubZoom() override { DOWN_CLIP.reset(); }
    void onTap(platform::Clip* clip, const std::string& name,
               std::function<void(platform::PointerEvent&)> handler) override;
    void offTap(platform::Clip* clip, const std::string& name) override;
    void onPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name,
                   std::function<void(platform::PointerEvent&)> handler) override;
    void offPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name) override;
    void onLabels(platform::Clip* clip, const platform::LabelActions& actions) override;
    void tween(platform::Clip* clip, platform::TweenProperty property, double to, double ms, platform::Easing easing,
               std::function<void()> done = {}) override;
    platform::TimerId after(double ms, std::function<void()> fn) override;

    platform::Clip* levelClip() const { return GAME_LEVEL.get(); }
    // The root clip, the level clip's grandparent: the app shell and the input gate.
    platform::Clip* rootClip() const;
    ShellAccess& shell() const { return shell_; }
    platform::HostServices& services() const;
    int level() const { return definition_.level; }
    const LevelDefinition& definition() const { return definition_; }
    platform::Clip* icon(int item) const;

private:
    bool recordFits() const;
    void arrowButtons();
    void startIntervals();
    void cancelIntervals();
    const ZoomShotContent* zoomContent(int zoomShot) const;
    const WindowContent* windowContent(int window) const;
    platform::Clip* viewClip(int view) const;
    // Inventory panel.
    void flyIn(platform::PointerEvent& e, int item, std::function<void()> done);
    void showCopyCount(platform::Clip* icon, int count);
    // Item drag and use. The drop targets are the close-up child m<N>_1 and the window
    // content in_<W> when every condition of a use entry holds, else null.
    platform::Clip* zoomDropTarget(int zoomShot, const std::string& label, int flagNumber, bool testFlag) const;
    platform::Clip* windowDropTarget(int window, const std::string& label, int flagNumber, bool testFlag) const;
    // Tries entries 1..count in order until one is used; a drop that fits none shows the icon.
    bool walkEntries(int count, const std::function<bool(int)>& tryEntry);
    // Entries whose flags, zoom shots (or windows) and labels lists start at `flagsAt`:
    // the first that fits sets its flag, closes the input gate and plays the target on.
    bool playZoomShotEntry(const List& row, std::size_t flagsAt, bool testFlag);
    bool playWindowEntry(const List& row, std::size_t flagsAt, bool testFlag);
    void roomViewDrop(const List& row, int item);
    void multiCopyDrop(const List& row, int item);
    void subTargetDrop(const List& row, int item);
    void placementDrop(const List& row, int item);
    // A single-use item leaves the inventory; an item with further uses stays hidden.
    void afterUse(int item, int entries);
    void showDragIcon();
    // Inspection window.
    bool windowEmpty() const;
    // The window shows something whose window item has left the inventory, so no press
    // on its icon can bring the close button back.
    bool windowItemGone() const;
    bool openWindowFor(int item);
    void bindContentLabels(platform::Clip* clip, const LabelSteps& steps, std::function<ZoomContext()> context);

    // Level completion: set when the player goes on from the final page to play again, so
    // that a late second end-of-level call from the ad clip does not end the new play.
    bool finalPageLeft_ = false;

    LevelState state_;
    platform::Owner owner_;
    ShellAccess& shell_;
    const LevelDefinition& definition_;
    LevelContent content_;
    platform::ClipRef GAME_LEVEL;
    platform::Record* record_ = nullptr;
};

}  // namespace engine
