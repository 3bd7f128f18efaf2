// The compiled content: it reads back exactly what the JSON loader made, a damaged, foreign
// or stale file is refused whole, and the start falls back to the JSON where it is at hand.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/runtime/compiled_content.h"
#include "platform/runtime/content_loading.h"
#include "test_support.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Every kind of shape, paint, child and keyframe property, none left at its default.
constexpr const char* kEveryFeature = R"({
  "frameRate": 24,
  "symbols": {
    "Dot": {"autoplay": false, "frames": 3, "labels": {"lit": 3, "off": 1},
            "shapes": [{"circle": [0, 0, 5], "fill": "#ff000080", "hit": false, "frames": [2, 3]}]},
    "Door": {
      "frames": 10, "labels": {"open": 6, "closed": 1},
      "shapes": [
        {"path": "M 0 0 L 10 0 Q 10 10 0 10 C 1 2 3 4 5 6 Z", "fill": {"linear": [0, 0, 0, 10], "stops": [[0, "#fff"], [0.5, "#123"], [1, "#000"]]}},
        {"rect": [1, 2, 30, 40], "radius": 4, "stroke": "#0f0", "lineWidth": 3},
        {"ellipse": [5, 6, 7, 8], "fill": "#abc"},
        {"poly": [0, 0, 4, 0, 4, 4], "fill": "#def"},
        {"line": [0, 0, 9, 9], "stroke": {"linear": [0, 0, 9, 9], "stops": [[0, "#f00"], [1, "#00f"]]}},
        {"text": "Exit", "at": [5, 5], "size": 12, "bold": true, "align": "right", "fill": "#fff", "frames": [6, 10]}],
      "children": [
        {"name": "knob", "symbol": "Dot", "frames": [1, 5], "x": 3, "y": 4, "scaleX": 2, "scaleY": 0.5, "rotation": 30,
         "alpha": 0.75, "visible": false, "mask": [0, 0, 20, 10],
         "glow": {"color": "#ff0", "alpha": 0.5, "blurX": 3, "blurY": 4, "strength": 1.5, "inner": true},
         "keys": [{"frame": 1, "x": 0, "scale": 1}, {"frame": 3, "rotation": 90, "alpha": 0.2, "ease": "inout"},
                  {"frame": 5, "x": 8, "y": 2, "scaleY": 3, "ease": "in"}]},
        {"name": "caption", "textfield": {"text": "0", "width": 80, "size": 18, "bold": true, "align": "center",
                                          "color": "#010203"}}]
    }
  }
})";

// loadText needs resolve called after it before the library is compared or compiled;
// loadDirectory, used further down, is called without that step.
Library fromJson(const std::string& text) {
    Library library;
    library.loadText(text, "every.json");
    library.resolve();
    return library;
}

// Compiles the text with 7 as the digest of its sources. Any number serves as long as the reading
// side expects the same one; the tests of stale files use real digests.
std::string compiled(const std::string& json) { return CompiledContent::write(fromJson(json), 7); }

// A compiled file's body sealed with a header of its own, as the writer would seal it: for
// the faults only a broken writer or a crafted file could hold.
std::string sealed(const std::string& body) { return CompiledContent::seal(body, 7); }

// The part after the header. Offsets into it start at 0: bytes 4 to 7 hold the symbol count, which
// tests below overwrite.
std::string bodyOf(const std::string& file) { return file.substr(CompiledContent::kHeaderSize); }

// Makes the folders on the way and replaces a file that is there. The stream is a temporary, so
// the bytes are flushed and the file closed before this returns.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CompiledContentTest, ReadsBackWhatTheJsonLoaderMade) {
    const Library json = fromJson(kEveryFeature);
    const std::string file = CompiledContent::write(json, 7);
    Library read;
    CompiledContent::read(read, file, "every.content", 7);
    // Equal libraries show that reading lost nothing. Equal bytes on the next line show that the
    // same content is written the same way, whether it came from JSON or from a compiled file.
    EXPECT_TRUE(read == json);
    EXPECT_EQ(CompiledContent::write(read, 7), file);
    EXPECT_EQ(read.frameRate(), 24);
    EXPECT_FALSE(fromJson(R"({"symbols": {"Dot": {"frames": 2}}})") == fromJson(R"({"symbols": {"Dot": {}}})"))
        << "the comparison sees a field's change";
}

// What the build compiled is the game's content as its JSON loads, and current.
TEST(CompiledContentTest, TheBuildsFileIsTheGamesContent) {
    Library library;
    // No value back means no fallback note: the compiled file was taken. The sources are given
    // too, so it was also found current against them.
    EXPECT_EQ(loadContent(library, {ESCAPE_COMPILED_CONTENT, ESCAPE_ASSETS_DIR}), std::nullopt);
    EXPECT_TRUE(library == test_support::gameLibrary());
}

TEST(CompiledContentTest, ADamagedOrForeignFileIsRefusedWhole) {
    const std::string good = compiled(kEveryFeature);
    const std::size_t header = CompiledContent::kHeaderSize;
    struct Case {
        const char* what;
        std::function<std::string()> file;
        const char* expected;
    };
    // XOR with 0x5a changes the byte whatever it was. On the format number's low byte, 1 becomes
    // 0x5b, which is the 91 in the expected message.
    auto flipped = [&](std::size_t at) {
        std::string f = good;
        f[at] = char(f[at] ^ 0x5a);
        return f;
    };
    // Faults made without sealed leave the header at odds with the file. Those passed through
    // sealed get a header that fits, so the reader has to find them in the body. There the count
    // ff ff 00 00, low byte first, is 65535. In a body whose one symbol is named A, the frame
    // count is at bytes 13 to 16, after 8 bytes ahead of the symbol and 5 for its name. Lengths
    // are given with these literals because a zero byte would otherwise end them.
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "not a compiled content file"},
        {"cut in its header", [&] { return good.substr(0, header - 1); }, "not a compiled content file"},
        {"a JSON file", [&] { return std::string(kEveryFeature); }, "not a compiled content file"},
        {"its mark changed", [&] { return flipped(0); }, "not a compiled content file"},
        {"another format", [&] { return flipped(8); }, "compiled in format 91, this build reads format 1"},
        {"no content", [&] { return good.substr(0, header); }, "damaged: truncated, 0 bytes of content"},
        {"cut by a byte", [&] { return good.substr(0, good.size() - 1); }, "damaged: truncated"},
        {"cut in half", [&] { return good.substr(0, good.size() / 2); }, "damaged: truncated"},
        {"a byte added", [&] { return good + "x"; }, "damaged: longer than written"},
        {"its size changed", [&] { return flipped(24); }, "damaged: "},
        {"its checksum changed", [&] { return flipped(32); }, "damaged: its content does not match its checksum"},
        {"a byte of content changed", [&] { return flipped(header + 100); }, "does not match its checksum"},
        {"its last byte changed", [&] { return flipped(good.size() - 1); }, "does not match its checksum"},
        {"more symbols than it holds", [&] { return sealed(bodyOf(good).replace(4, 4, "\xff\xff\x00\x00", 4)); },
         "damaged at byte 48: a count of 65535 that the file cannot hold"},
        {"a symbol without frames",
         [&] { return sealed(bodyOf(compiled(R"({"symbols": {"A": {}}})")).replace(13, 4, "\0\0\0\0", 4)); },
         "symbol \"A\": no frames"},
        {"bytes after its symbols", [&] { return sealed(bodyOf(good) + "more"); }, "bytes after the last symbol"},
        {"its padding not zero", [&] { return flipped(12); }, "damaged: its header's padding (bytes 12 to 15) is not zero"},
        {"no symbols", [&] { return sealed(bodyOf(good).substr(0, 4) + std::string(4, '\0')); }, "holds no symbols"},
    };
    for (const Case& c : cases) {
        // Starts with a symbol of its own, so a reader that cleared or filled the library before
        // refusing the file is caught below.
        Library library = fromJson(R"({"symbols": {"Old": {}}})");
        try {
            CompiledContent::read(library, c.file(), "game.content", 7);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            // rfind with position 0 can match only at the start: the message has to open with the
            // name given to read.
            EXPECT_EQ(std::string(e.what()).rfind("game.content: ", 0), 0u) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_TRUE(library == fromJson(R"({"symbols": {"Old": {}}})")) << c.what << ": the library was changed";
    }
}

// A writer's fault or a crafted file passes the checksum: every cut and every changed byte
// of a sealed body is read to its end or refused, and what is read is sound enough to be
// written and read again.
TEST(CompiledContentTest, EveryCutOrChangedByteOfASealedBodyIsReadOrRefused) {
    const std::string body = bodyOf(compiled(kEveryFeature));
    // Takes either outcome for a damaged body. A refusal must call the file damaged and leave the
    // library empty. A library that was accepted must survive being written and read once more,
    // where a throw is not caught and fails the test.
    auto readOrRefuse = [](const std::string& damaged, const std::string& what) {
        Library library;
        try {
            // sealed works out the checksum over the damaged bytes, so it fits and cannot be what
            // refuses them. No digest is passed either; the body alone decides.
            CompiledContent::read(library, sealed(damaged), "game.content");
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("game.content: damaged", 0), 0u) << what << ": " << e.what();
            EXPECT_EQ(library.size(), 0u) << what;
            return;
        }
        Library again;
        CompiledContent::read(again, CompiledContent::write(library, 0), "again.content");
        EXPECT_TRUE(again == library) << what;
    };
    // Stops one short of the whole body. Each shorter one must throw, though its header is made
    // for the cut length, so it is the parsing that has to notice something is missing.
    for (std::size_t n = 0; n < body.size(); ++n) {
        Library library;
        EXPECT_THROW(CompiledContent::read(library, sealed(body.substr(0, n)), "game.content"), ContentError)
            << "cut at " << n;
    }
    // One byte at a time, each from a fresh copy, with its lowest bit, its highest bit and then
    // all its bits turned: 02 becomes 03, 82 and fd. A small count so goes one off or very large.
    for (std::size_t i = 0; i < body.size(); ++i)
        for (char change : {'\x01', '\x80', '\xff'}) {
            std::string damaged = body;
            damaged[i] = char(damaged[i] ^ change);
            readOrRefuse(damaged, "byte " + std::to_string(i));
        }
}

// The start's choice: the compiled file when it is sound and current, else the JSON with a
// note where the JSON is at hand, else the content error.
TEST(CompiledContentTest, TheStartFallsBackToTheJsonWithANoteOrStops) {
    struct Case {
        const char* what;
        // Runs after the file is compiled from the sources, so what it does to either is what the
        // start then finds.
        std::function<void(const fs::path& sources, const fs::path& file)> change;
        bool sourcesAtHand;
        const char* note;  // null: the compiled file loads; with no sources, the error
    };
    // A source moved with its bytes unchanged makes the file stale too, so the digest takes in
    // where a source lies. The FIFO is a case of its own because a plain open for reading waits
    // until something opens it to write, and the start would hang.
    const Case cases[] = {
        {"nothing changed", [](const fs::path&, const fs::path&) {}, true, nullptr},
        {"no sources, as in the browser", [](const fs::path&, const fs::path&) {}, false, nullptr},
        {"a source changed", [](const fs::path& s, const fs::path&) { writeFile(s / "a.json", R"({"symbols": {"B": {}}})"); },
         true, "stale: built from other sources than there are now; loaded the content from "},
        {"a source added", [](const fs::path& s, const fs::path&) { writeFile(s / "c.json", R"({"symbols": {"C": {}}})"); },
         true, "stale"},
        {"a source moved", [](const fs::path& s, const fs::path&) { fs::create_directory(s / "sub"), fs::rename(s / "a.json", s / "sub" / "a.json"); },
         true, "stale"},
        {"the file damaged", [](const fs::path&, const fs::path& f) { writeFile(f, readFile(f).substr(0, 50)); }, true,
         "damaged: truncated"},
        {"the file missing", [](const fs::path&, const fs::path& f) { fs::remove(f); }, true, "cannot be read"},
        {"the file damaged, no sources", [](const fs::path&, const fs::path& f) { writeFile(f, readFile(f) + "x"); },
         false, "damaged: longer than written"},
        {"the file missing, no sources", [](const fs::path&, const fs::path& f) { fs::remove(f); }, false,
         "cannot be read: No such file or directory"},
        // A sound file of nothing is no content: the JSON has what the game needs.
        {"the file holds no symbols",
         [](const fs::path& s, const fs::path& f) {
             // Sealed with the digest of the present sources, so the file is current and its
             // checksum fits; the symbol count of zero is what is left to refuse. The four bytes
             // before the count are kept.
             writeFile(f, CompiledContent::seal(bodyOf(readFile(f)).substr(0, 4) + std::string(4, '\0'),
                                                CompiledContent::digestOf(s)));
         },
         true, "holds no symbols; loaded the content from "},
        {"the file a directory", [](const fs::path&, const fs::path& f) { fs::remove(f), fs::create_directory(f); },
         true, "is a directory"},
        {"the file a FIFO, which is not waited on",
         [](const fs::path&, const fs::path& f) { fs::remove(f), mkfifo(f.c_str(), 0600); }, true,
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        const fs::path dir = test_support::freshDataDir("compiled_content");
        const fs::path sources = dir / "assets", file = dir / "build" / "game.content";
        writeFile(sources / "a.json", R"({"symbols": {"A": {"frames": 2}}})");
        Library original;
        original.loadDirectory(sources);
        fs::create_directories(file.parent_path());
        writeCompiledContent(original, CompiledContent::digestOf(sources), file);
        c.change(sources, file);
        // The folder gone is never made, so the start has no sources to compare with or fall back
        // on.
        const fs::path at = c.sourcesAtHand ? sources : dir / "gone";
        Library library;
        // Also covers the case without sources, where a sound file loads with nothing to compare
        // it with.
        if (!c.note) {
            EXPECT_EQ(loadContent(library, {file, at}), std::nullopt) << c.what;
            EXPECT_TRUE(library == original) << c.what;
        } else if (c.sourcesAtHand) {
            auto note = loadContent(library, {file, at});
            ASSERT_TRUE(note) << c.what;
            EXPECT_EQ(note->rfind(file.string() + ": ", 0), 0u) << c.what << ": " << *note;
            EXPECT_NE(note->find(c.note), std::string::npos) << c.what << ": " << *note;
            // Loaded after the change, so for the changed source the fallback must hold B and not
            // the A that was compiled.
            Library json;
            json.loadDirectory(sources);
            EXPECT_TRUE(library == json) << c.what << ": the JSON as it is now";
        } else {
            try {
                loadContent(library, {file, at});
                ADD_FAILURE() << c.what << ": loaded";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(c.note), std::string::npos) << c.what << ": " << e.what();
            }
        }
        EXPECT_FALSE(fs::exists(file.string() + ".part")) << c.what;
        fs::remove_all(dir);
    }
}

// The build step is the game's start with its checks: content the game cannot play is not
// compiled, and no file is left behind.
TEST(CompiledContentTest, TheBuildStepChecksTheContentAsTheStartDoes) {
    struct Case {
        const char* what;
        std::string options;
        int status;
        const char* output;  // the start of what it prints
    };
    const std::string fixtures = std::string(ESCAPE_TEST_FIXTURES) + "/runtime";
    const fs::path dir = test_support::freshDataDir("compiled_content");
    writeFile(dir / "broken" / "a.json", R"({"symbols": {"A": {"frames": 0}}})");
    // The same fixtures pass with --bare and fail without it: they are a sound runtime library but
    // not content the game can play. A symbol with 0 frames fails even the bare load.
    const Case cases[] = {
        {"a runtime library, bare", "--bare --assets '" + fixtures + "'", 0, ""},
        {"content the game cannot play", "--assets '" + fixtures + "'", 1,
         "escape-room: content error: "},
        {"content that does not load", "--bare --assets '" + (dir / "broken").string() + "'", 1,
         "escape-room: content error: "},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / "game.content";
        const std::string command = std::string("'") + ESCAPE_ROOM_EXE + "' " + c.options + " --compile-content '" +
                                    out.string() + "' 2>&1";
        // The command joins errors to the output, so the pipe carries both. It is read to its end
        // before pclose, which would otherwise close it on a game still printing.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        int status = pclose(pipe);
        // pclose gives a wait status, not an exit code; the code can be taken from it only after a
        // normal exit.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what << ": " << text;
        EXPECT_EQ(text.rfind(c.output, 0), 0u) << c.what << ": " << text;
        EXPECT_EQ(fs::exists(out), c.status == 0) << c.what;
        if (c.status == 0) {
            Library json, read;
            json.loadDirectory(fixtures);
            // Given the digest of the same folder, this also refuses a file that the build step
            // sealed with another one.
            CompiledContent::read(read, CompiledContent::readFile(out), out.string(),
                                  CompiledContent::digestOf(fixtures));
            EXPECT_TRUE(read == json) << c.what;
        }
        // The first case writes the file; left there, it would make the later ones look as if they
        // had written it.
        fs::remove(out);
    }
    fs::remove_all(dir);
}

// The build step where it cannot or must not write: a full disk, and a target that is not a
// file of its own. It says why, exits non-zero, leaves no .part behind and replaces nothing
// that is not a compiled file.
TEST(CompiledContentTest, TheBuildStepSaysWhyItCannotWriteAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& out)> before;
        // Shell commands before the game starts: a file size limit of 0 fails every write as a
        // full disk does, with the signal it would raise ignored so that the write reports it.
        const char* shell;
        int status;
        std::string output;  // after "escape-room: <out>"
        // Says whether the target is afterwards what it should be: the obstacle still of its kind,
        // nothing at all after a failed write, or a regular file where the build succeeded.
        std::function<bool(const fs::path& out)> targetKept;
    };
    // symlink_status looks at a link itself and not at what it points to. With status, a link to a
    // FIFO would count as a FIFO, isLink could not be true, and absent would miss a link that
    // points nowhere.
    auto isFifo = [](const fs::path& out) { return fs::is_fifo(fs::symlink_status(out)); };
    auto isDirectory = [](const fs::path& out) { return fs::is_directory(fs::symlink_status(out)); };
    auto isLink = [](const fs::path& out) { return fs::is_symlink(fs::symlink_status(out)); };
    auto absent = [](const fs::path& out) { return !fs::exists(fs::symlink_status(out)); };
    // Hides the function of the same name within this test. It checks the kind of file alone; the
    // content is compared at the end of the loop.
    auto compiled = [](const fs::path& out) { return fs::is_regular_file(fs::symlink_status(out)); };
    const Case cases[] = {
        {"a full disk", [](const fs::path&) {}, "ulimit -f 0; trap '' XFSZ; ", 1, ": cannot be written: File too large",
         absent},
        {"a FIFO in its place", [](const fs::path& out) { mkfifo(out.c_str(), 0600); }, "", 1,
         ": not written: it is not a regular file", isFifo},
        {"a link to a FIFO in its place",
         [](const fs::path& out) {
             // The FIFO lies beside the target, which is only a link to it. The refusal has to
             // come from what the link leads to, and the link itself has to stay.
             mkfifo((out.string() + ".fifo").c_str(), 0600);
             fs::create_symlink(out.string() + ".fifo", out);
         },
         "", 1, ": not written: it is not a regular file", isLink},
        {"a directory in its place", [](const fs::path& out) { fs::create_directory(out); }, "", 1,
         ": not written: it is a directory", isDirectory},
        {"a .part left by a build that was stopped",
         [](const fs::path& out) { writeFile(out.string() + ".part", "half a file"); }, "", 0, "", compiled},
    };
    const std::string fixtures = std::string(ESCAPE_TEST_FIXTURES) + "/runtime";
    for (const Case& c : cases) {
        const fs::path dir = test_support::freshDataDir("compiled_content");
        const fs::path out = dir / "game.content";
        c.before(out);
        // exec puts the game in the shell's place, so the size limit and the ignored signal carry
        // over to it and the status from pclose is its own.
        const std::string command = std::string(c.shell) + "exec '" + ESCAPE_ROOM_EXE + "' --bare --assets '" +
                                    fixtures + "' --compile-content '" + out.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what << ": " << text;
        if (c.status != 0) {
            // The whole text is compared, so a failure prints this one line and nothing else.
            EXPECT_EQ(text, "escape-room: " + out.string() + c.output + "\n") << c.what;
        }
        EXPECT_TRUE(c.targetKept(out)) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(out.string() + ".part"))) << c.what;
        if (c.status == 0) {
            Library json, read;
            json.loadDirectory(fixtures);
            CompiledContent::read(read, CompiledContent::readFile(out), out.string(), CompiledContent::digestOf(fixtures));
            EXPECT_TRUE(read == json) << c.what;
        }
        fs::remove_all(dir);
    }
}

}  // namespace
