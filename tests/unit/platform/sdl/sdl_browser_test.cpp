/*
 * Checks which addresses may be opened: web addresses by their form alone, and file addresses by
 * where they really lead on disk. The page tests build a real folder tree with links, then compare
 * the address returned for each request with the expected one, or with no address at all. Tests of
 * the opener itself pass only addresses that must be refused and look at the log lines left
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/sdl_browser.h"
#include "test_support.h"

namespace platform {
namespace {

TEST(IsOpenableUrlTest, AcceptsOnlyWellFormedHttpAddresses) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme matches in any letter case, but it needs both slashes and something after them.
    // Spaces, tabs, newlines and the delete character (0x7f) are refused wherever they stand,
    // including a leading space before an otherwise good address.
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
    // Must stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_EQ(log.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this prefix.
    EXPECT_EQ(log.lines().front().rfind("open url failed: ", 0), 0u) << log.lines().front();

    // Without a log the refusal has nowhere to be written, and open must still return normally.
    SdlBrowser silent;
    silent.open("javascript:alert(1)");
}

// The game's pages folder beside a file and a folder outside it, reached by "..", by an
// encoded "..", by symbolic links inside the folder and by a sibling whose name only
// starts like the folder's. Level 1's page has a forwarding page for step 2; those for
// steps 3 and 4 lead out of the folder by links, that for step 5 is a folder, and the
// page "linked.html" has its forwarding folder linked outside.
class PageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Links in the path of the data folder are resolved first. The function returns resolved
        // paths, so expected addresses built from an unresolved root would not match.
        root = fs::canonical(test_support::freshDataDir("sdl_browser_pages"));
        pages = root / "walkthroughs";
        // This also creates level-1 as a parent. The directories must exist before the files are
        // written, since ofstream does not create them.
        fs::create_directories(pages / "level-1" / "step-5.html");
        fs::create_directories(root / "elsewhere");
        fs::create_directories(root / "walkthroughs-old");
        for (const fs::path& file : {pages / "level-1.html", pages / "level-1" / "step01.png", pages / "a b%.html",
                                     pages / "level-1" / "step-2.html", pages / "linked.html", root / "outside.html",
                                     root / "elsewhere" / "secret.html", root / "elsewhere" / "step-2.html",
                                     root / "walkthroughs-old" / "level-1.html"}) {
            std::ofstream(file) << "page";
        }
        fs::create_symlink(root / "outside.html", pages / "escape.html");
        fs::create_directory_symlink(root / "elsewhere", pages / "linked");
        fs::create_symlink(pages / "level-1.html", pages / "alias.html");
        fs::create_symlink(root / "outside.html", pages / "level-1" / "step-3.html");
        // A relative target is resolved from the link's own folder: two levels up from level-1 is
        // the root, so this reaches the same outside file as the absolute link for step 3.
        fs::create_symlink("../../outside.html", pages / "level-1" / "step-4.html");
    }
    // Removing the tree deletes the links themselves and does not follow them.
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root, pages;
};

TEST_F(PageFolderTest, OpensOnlyExistingFilesInsideTheFolder) {
    // The path is absolute, so its own leading slash gives the usual three. It is inserted without
    // percent encoding, so the cases need a data folder whose path has no characters that require
    // it.
    const std::string base = "file://" + pages.string();
    const std::string page = base + "/level-1.html";
    struct Case {
        std::string url;
        // The address to open, which may differ from the one requested; nullopt means refused.
        std::optional<std::string> opened;
    };
    // Percent codes are decoded and dots and links resolved before the folder check, so
    // "%2E%2E%2F" counts as "../". The sibling folder shows that comparing leading text is not
    // enough. For level-1.html#step-2 the forwarding page is level-1/step-2.html, which replaces
    // the address and drops the fragment. If that page is missing, is a folder or leads outside,
    // the page itself opens with its fragment kept. Queries, empty fragments and fragments with a
    // space, a percent code, a second "#" or angle brackets are refused outright.
    const Case cases[] = {
        {page, page},
        {base + "/level-1/step01.png", base + "/level-1/step01.png"},
        {"FILE://" + pages.string() + "/level-1.html", page},
        {"file://localhost" + pages.string() + "/level-1.html", page},
        {base + "/level-1/../level-1.html", page},
        {base + "/./level-1.html", page},
        {base + "/%6Cevel-1.html", page},
        {base + "/alias.html", page},  // a link that stays inside opens as what it names
        {base + "/a%20b%25.html", base + "/a%20b%25.html"},
        {base + "/../outside.html", std::nullopt},
        {base + "/%2e%2e/outside.html", std::nullopt},
        {base + "/%2E%2E%2Foutside.html", std::nullopt},
        {base + "/escape.html", std::nullopt},
        {base + "/linked/secret.html", std::nullopt},
        {"file://" + root.string() + "/walkthroughs-old/level-1.html", std::nullopt},
        {base, std::nullopt},
        {base + "/level-1", std::nullopt},
        {base + "/missing.html", std::nullopt},
        {base + "/a b%.html", std::nullopt},
        {base + "/level-1.html?x=1", std::nullopt},
        {base + "/level-1.html#step-14", page + "#step-14"},  // no forwarding page for it
        {base + "/level-1/../level-1.html#top", page + "#top"},
        {base + "/level-1.html#step-2", base + "/level-1/step-2.html"},
        {base + "/level-1/../level-1.html#step-2", base + "/level-1/step-2.html"},
        {base + "/alias.html#step-2", base + "/level-1/step-2.html"},  // the forwarding page of what it names
        {base + "/level-1/step-2.html", base + "/level-1/step-2.html"},
        {base + "/level-1.html#step-3", page + "#step-3"},
        {base + "/level-1.html#step-4", page + "#step-4"},
        {base + "/level-1.html#step-5", page + "#step-5"},
        {base + "/level-1.html#step-2.html", page + "#step-2.html"},
        {base + "/level-1.html#..", page + "#.."},
        {base + "/linked.html#step-2", base + "/linked.html#step-2"},
        {base + "/linked/step-2.html", std::nullopt},
        {base + "/level-1.html#", std::nullopt},
        {base + "/level-1.html#step 14", std::nullopt},
        {base + "/level-1.html#step%2014", std::nullopt},
        {base + "/level-1.html#a#b", std::nullopt},
        {base + "/level-1.html#<img>", std::nullopt},
        {base + "/level-1.html?x=1#step-1", std::nullopt},
        {base + "/missing.html#step-1", std::nullopt},
        {base + "/level-1.html%00.png", std::nullopt},
        {base + "/level-1.html%0A", std::nullopt},
        {base + "/level-%zz.html", std::nullopt},
        {base + "/level-1.html%2", std::nullopt},
        {base + "/level-1.html%", std::nullopt},
        {"file://otherhost" + pages.string() + "/level-1.html", std::nullopt},
        {"file:" + pages.string() + "/level-1.html", std::nullopt},
        {"file://", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"https://example.com/level-1.html", std::nullopt},
        {pages.string() + "/level-1.html", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageAddressInFolder(c.url, pages), c.opened) << '"' << c.url << '"';
        // A trailing slash on the folder must not alter any result.
        EXPECT_EQ(pageAddressInFolder(c.url, pages.string() + "/"), c.opened) << '"' << c.url << "\" with a slash";
    }
    EXPECT_EQ(pageAddressInFolder(page, {}), std::nullopt) << "no folder opens no file";
    // The page itself exists, so the refusal comes from the folder, and it is an empty result
    // rather than an exception.
    EXPECT_EQ(pageAddressInFolder(page, root / "missing"), std::nullopt);
}

TEST_F(PageFolderTest, OpenerRefusesFilesOutsideItsFolder) {
    DebugLog log;
    SdlBrowser browser(&log, pages);
    browser.open("file://" + root.string() + "/outside.html");
    // By name this page lies in the folder, but it links to the outside file, so it is refused
    // like the direct address above.
    browser.open("file://" + pages.string() + "/escape.html");
    ASSERT_EQ(log.lines().size(), 2u);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("open url failed: ", 0), 0u) << line;
}

}  // namespace
}  // namespace platform
