#pragma once
// Where the scenario runner's `shot` writes its pictures: inside one folder (the current one,
// or the one --shots-dir names) and nowhere else. A script can come from anyone (a recording
// attached to a bug report is one), so it names a picture, not a place: a relative path of
// plain names ending in ".png", none of them hidden, "." or "..". Subfolders are made as
// needed; no symbolic link is followed on the way, and the picture is written to a
// temporary file beside its place and renamed over it, so a half-written picture never
// replaces anything.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Why a shot may not have this name; none when it may.
std::optional<std::string> shotNameRefusal(const std::string& name);

struct ShotWritten {
    enum class Outcome {
        Written,
        Refused,  // the name leads through or onto something that is not this folder's own
        Failed,   // the disk did not take it
    };
    Outcome outcome = Outcome::Written;
    std::string message;  // what went wrong, for the line's error or warning
};

// Writes the picture `png` as `name` (which shotNameRefusal accepts) inside `folder`.
ShotWritten writeShot(const std::filesystem::path& folder, const std::string& name, const std::string& png);

}  // namespace app
