#pragma once
// The game's window. Its picture is drawn at the window's own resolution and shown one to
// one: straight into the window's own pixels where SDL keeps them in memory (its software
// path, the default), or on a canvas copied through a streaming texture by an accelerated
// renderer (ESCAPE_ACCELERATED=1).
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cairo/cairo_canvas.h"
#include "platform/render/window_mapping.h"

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
};

class WindowPresenter {
public:
    static constexpr const char* kTitle = "Tarnwick Escape";

    // Opens a resizable window of 800*scale by 480*scale; null with `error` set on failure.
    static std::unique_ptr<WindowPresenter> open(int scale, std::string& error);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The canvas the window's picture is drawn on, as large as the window's pixels; made
    // anew when the window changes size, null when SDL has no pixels to give.
    platform::CairoCanvas* canvas();
    // Whether canvas() holds no picture yet (it is new), so the next must be drawn whole.
    bool canvasFresh() { return canvas() == nullptr || fresh_; }
    // Shows the given pixels of the picture drawn on canvas(); the rest of the window keeps
    // showing the last picture.
    void show(const std::vector<platform::PixelRect>& changed);
    // Shows the whole picture again, for a window that lost its contents.
    void showAgain();
    // Writes what the window shows, at the window's own size, as a PNG.
    bool writeShownPng(const std::string& path);

    WindowSize size() const;
    void setHandCursor(bool hand);
    // Shows `note` in the window's title after the game's name, for what the player must
    // know at once (a recording that stopped).
    void setTitleNote(const std::string& note);
    // How the window is drawn, for the debug log.
    const std::string& description() const { return description_; }

private:
    WindowPresenter() = default;
    bool create(int scale, std::string& error);
    bool fitTexture(int width, int height);

    SDL_Window* window_ = nullptr;
    // Accelerated only: the renderer and its texture of the picture.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    // Software: the window's surface, drawn into directly when its pixels are Cairo's.
    SDL_Surface* surface_ = nullptr;
    void* surfacePixels_ = nullptr;
    std::unique_ptr<platform::CairoCanvas> canvas_;
    bool direct_ = false;
    bool fresh_ = true;
    SDL_Cursor* arrowCursor_ = nullptr;
    SDL_Cursor* handCursor_ = nullptr;
    bool handShown_ = false;
    std::string description_;
};

}  // namespace app
