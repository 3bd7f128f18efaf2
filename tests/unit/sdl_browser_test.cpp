/*
 * Checks which addresses pass isOpenableUrl, and that SdlBrowser.open leaves one line in the log
 * it was given for an address that is refused.
 */
#include <gtest/gtest.h>

#include "platform/sdl_browser.h"

namespace platform {
namespace {

TEST(IsOpenableUrlTest, AcceptsOnlyWellFormedHttpAddresses) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme matches in either case, but both slashes and something after them are required. A
    // space, tab, newline or 0x7f refuses the whole address, wherever it stands.
    const Case cases[] = {
        {"https://example.com/escape-room/privacy", true},
        {"http://example.com", true},
        {"HTTPS://example.com/Path?q=1&r=2#top", true},
        {"https://", false},
        {"http:/example.com", false},
        {"https:example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
    }
}

TEST(SdlBrowserTest, RefusedAddressIsOnlyALogLine) {
    DebugLog log;
    SdlBrowser browser(&log);
    browser.open("file:///etc/passwd");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().rfind("open url failed: ", 0), 0u) << log.lines().front();

    // Without a log there is nothing to inspect: the refused open only has to return normally.
    SdlBrowser silent;
    silent.open("javascript:alert(1)");
}

}  // namespace
}  // namespace platform
