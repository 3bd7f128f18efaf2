#pragma once
// Opens web addresses in the system browser through SDL, which hands the address to the
// desktop's launcher as a single argument; no shell ever sees it. Besides web addresses it
// opens the game's own pages (its walkthroughs and privacy page, written into one folder
// of the build) by file address, and no other file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/services.h"

namespace platform {

// Only http and https addresses are handed on (scheme in any case), and none with
// spaces or control characters, which no well-formed address contains.
bool isOpenableUrl(std::string_view url);

// A file address ("file:///path" or "file://localhost/path", percent-encoded) of an existing
// file that lies inside `folder` once every "..", "." and symbolic link of both is resolved.
// Gives the address of that resolved file, which is what the launcher is handed, with the
// address's fragment when it is a plain name ("#step-14": letters, digits, '-', '_', '.'),
// or nothing: for any other address, a query or another fragment, a malformed or
// control-character escape, or an empty folder.
//
// A page with a fragment opens as its forwarding page for that place instead, where the
// folder holds one: the file named after the fragment in the folder named after the page
// without its extension (level-3.html#step-14: level-3/step-14.html), which moves on to the
// page at the place itself. Desktop launchers (xdg-open outside GNOME and KDE) turn a file
// address into a path and drop its fragment, so the launcher is handed a fragment-free
// address. The forwarding page is held to the same test, resolved and inside the folder;
// without one that passes it, the page's own address with its fragment is given.
std::optional<std::string> pageAddressInFolder(std::string_view url, const std::filesystem::path& folder);

class SdlBrowser : public BrowserService {
public:
    // `pageFolder`: the one folder whose files may be opened by file address (none if empty).
    explicit SdlBrowser(DebugLog* log = nullptr, std::filesystem::path pageFolder = {})
        : log_(log), pageFolder_(std::move(pageFolder)) {}

    // Blocks while SDL starts the launcher; a failure only writes a debug-log line.
    void open(const std::string& url) override;

private:
    DebugLog* log_;
    std::filesystem::path pageFolder_;
};

}  // namespace platform
