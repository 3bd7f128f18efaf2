#pragma once
// Opens web addresses in the system browser through SDL, which hands the address to the
// desktop's launcher as a single argument; no shell ever sees it.
#include <string>
#include <string_view>

#include "platform/services.h"

namespace platform {

// Only http and https addresses are handed on (scheme in any case), and none with
// spaces or control characters, which no well-formed address contains.
bool isOpenableUrl(std::string_view url);

class SdlBrowser : public BrowserService {
public:
    explicit SdlBrowser(DebugLog* log = nullptr) : log_(log) {}

    // Blocks while SDL starts the launcher; a failure only writes a debug-log line.
    void open(const std::string& url) override;

private:
    DebugLog* log_;
};

}  // namespace platform
