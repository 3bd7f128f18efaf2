#pragma once
// The game's window: an SDL window, its renderer and one streaming texture of the stage
// picture, stretched over the whole window on both axes.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/cairo_canvas.h"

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

    // Takes a new picture into the texture and shows it.
    void show(const platform::CairoCanvas& canvas);
    // Shows the picture already in the texture again, for a window that lost its contents.
    void showAgain();
    // Writes what the window shows, at the window's own size, as a PNG.
    bool writeShownPng(const std::string& path);

    WindowSize size() const;
    void setHandCursor(bool hand);
    // Which SDL renderer draws the window, for the debug log.
    const std::string& description() const { return description_; }

private:
    WindowPresenter() = default;
    bool create(int scale, std::string& error);
    void drawTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    SDL_Cursor* handCursor_ = nullptr;
    bool handShown_ = false;
    std::string description_;
};

}  // namespace app
