#pragma once
// Opening an address from the browser build: a new tab with window.open, called while the
// page still handles the tap that asked for it, which is what lets the browser allow it.
// The new page gets no handle on this one (noopener).
#include <string>

#include "platform/runtime/services.h"

namespace platform {

class WebBrowser : public BrowserService {
public:
    void open(const std::string& url) override;
    // The last address asked for, for the page-test hook.
    const std::string& lastUrl() const { return last_; }

private:
    std::string last_;
};

}  // namespace platform
