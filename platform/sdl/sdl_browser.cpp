#include "platform/sdl/sdl_browser.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <system_error>

namespace platform {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
        const char lower = (t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t;
        return lower == p;
    });
}

bool isControlOrSpace(unsigned char byte) { return byte <= 0x20 || byte == 0x7f; }

bool isPlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file address, its escapes decoded; nothing for a bad escape or one that
// decodes to a control character (a NUL would cut the path short).
std::optional<std::string> decodedPath(std::string_view encoded) {
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int high = hexValue(encoded[i + 1]), low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) return std::nullopt;
            i += 2;
        }
        path += c;
    }
    return path;
}

std::string encodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        if (part->empty()) continue;  // the empty last part of a folder written with a slash
        if (f == file.end() || *f != *part) return false;
    }
    return f != file.end();
}

// The file `path` names once every "..", "." and link is resolved, if it is an existing
// file inside `folder` (itself resolved).
std::optional<std::filesystem::path> fileInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(file, error) || !isInside(file, folder)) return std::nullopt;
    return file;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    constexpr std::array<std::string_view, 2> kSchemes{"http://", "https://"};
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [&](std::string_view s) { return startsWithIgnoringCase(url, s); });
    if (scheme == kSchemes.end() || url.size() == scheme->size()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return isControlOrSpace(static_cast<unsigned char>(c)); });
}

std::optional<std::string> pageAddressInFolder(std::string_view url, const std::filesystem::path& folder) {
    if (folder.empty() || !startsWithIgnoringCase(url, "file://")) return std::nullopt;
    // A fragment names a place in the page (the walkthrough's step) and no file; it is kept
    // when it is a plain name, so that nothing but the page itself can read it.
    std::string_view fragment;
    if (const std::size_t hash = url.find('#'); hash != std::string_view::npos) {
        fragment = url.substr(hash + 1);
        url = url.substr(0, hash);
        if (fragment.empty() || !std::all_of(fragment.begin(), fragment.end(), isPlainNameChar)) return std::nullopt;
    }
    std::string_view rest = url.substr(7);
    if (startsWithIgnoringCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;  // another host, or no path
    if (std::any_of(rest.begin(), rest.end(), [](char c) {
            return isControlOrSpace(static_cast<unsigned char>(c)) || c == '?' || c == '#';
        })) {
        return std::nullopt;
    }
    const std::optional<std::string> path = decodedPath(rest);
    if (!path) return std::nullopt;

    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(folder, error);
    if (error) return std::nullopt;
    const std::optional<std::filesystem::path> file = fileInside(*path, base);
    if (!file) return std::nullopt;
    if (fragment.empty()) return "file://" + encodedPath(file->string());
    // Launchers hand a file address on as a path, without its fragment; the page's
    // forwarding page for the place carries it instead, where there is one.
    const std::filesystem::path forwarding = file->parent_path() / file->stem() / (std::string(fragment) + ".html");
    if (const std::optional<std::filesystem::path> page = fileInside(forwarding, base)) {
        return "file://" + encodedPath(page->string());
    }
    return "file://" + encodedPath(file->string()) + "#" + std::string(fragment);
}

void SdlBrowser::open(const std::string& url) {
    std::string address;
    if (isOpenableUrl(url)) {
        address = url;
    } else if (std::optional<std::string> page = pageAddressInFolder(url, pageFolder_)) {
        address = *page;
    } else {
        if (log_) log_->write("open url failed: neither an http(s) address nor a page of the game");
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        if (log_) log_->write(std::string("open url failed: ") + SDL_GetError());
    }
}

}  // namespace platform
