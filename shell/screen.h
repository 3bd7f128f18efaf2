#pragma once
// The app's screens, each a labelled frame of the root clip, and the labels of the other
// clips the shell drives, named once here for what each stands for.
#include <optional>
#include <string>

namespace shell {

enum class Screen { Loading, PlayPage, Instructions, LevelSelect, Game };

// The root clip's label of a screen, and the screen a root label shows (none for a label
// that is no screen).
const std::string& rootLabel(Screen screen);
std::optional<Screen> screenOfLabel(const std::string& label);

// The loader clip of the loading screen (mainloadmc).
namespace loaderLabels {
inline constexpr const char* kWaiting = "a1";        // rests until its one start
inline constexpr const char* kStarting = "a2";       // input shut, the interstitial loads
inline constexpr const char* kPastStart = "a3";      // from here the back key opens the exit dialog
inline constexpr const char* kAdRequest = "a4";      // the interstitial is asked for
inline constexpr const char* kDone = "a5";           // the play page comes
}  // namespace loaderLabels

// The transition clip over the game screen (Loadpan_mc).
namespace transitionLabels {
inline constexpr const char* kResting = "a1";
inline constexpr const char* kShutsInput = "a2";
inline constexpr const char* kOpensInput = "a3";
inline constexpr const char* kEnd = "a4";
}  // namespace transitionLabels

// The end-of-level ad clip (nMc) and its inner clip (ins).
namespace endAdLabels {
inline constexpr const char* kHidden = "a1";
inline constexpr const char* kShowing = "a2";
inline constexpr const char* kInnerResting = "a1";
inline constexpr const char* kInnerStarts = "a2";  // input shut, the ad is under way
inline constexpr const char* kInnerAdRequest = "a3";
inline constexpr const char* kInnerEnd = "a4";
}  // namespace endAdLabels

// The level holder (StartGameMc) shows level k at its label a<k>.
std::string levelHolderLabel(int level);

}  // namespace shell
