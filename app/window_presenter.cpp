#include "app/window_presenter.h"

#include <cairo.h>

#include <cstring>

#include "platform/stage.h"

namespace app {
namespace {

// The present path. SDL's software renderer draws into the window's shared-memory image,
// and the whole game stays near 20 MB. An OpenGL renderer on a machine without a GPU
// (a virtual machine, Xvfb) loads Mesa's llvmpipe, about 110 MB, only to scale one
// 800x480 picture, and which GL driver stands behind it cannot be learned before it is
// loaded. Scaling one picture is cheap on the CPU, so software is the default and
// ESCAPE_ACCELERATED=1 asks for the GPU.
bool accelerationWanted() {
    const char* value = SDL_getenv("ESCAPE_ACCELERATED");
    return value && std::strcmp(value, "1") == 0;
}

// Vsync where the renderer offers it; a renderer that does not is taken without.
SDL_Renderer* createRenderer(SDL_Window* window, Uint32 flags) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_PRESENTVSYNC)) return renderer;
    return SDL_CreateRenderer(window, -1, flags);
}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::open(int scale, std::string& error) {
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter);
    if (!presenter->create(scale, error)) return nullptr;
    return presenter;
}

bool WindowPresenter::create(int scale, std::string& error) {
    const bool accelerate = accelerationWanted();
    // On Linux SDL would otherwise open a hidden OpenGL window to decide how to back the
    // software renderer's window surface, loading the GL driver after all.
    if (!accelerate) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               platform::Stage::kWidth * scale, platform::Stage::kHeight * scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = createRenderer(window_, accelerate ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        description_ = std::string("SDL's ") + (info.name ? info.name : "unnamed") + " renderer" +
                       ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync");
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 platform::Stage::kWidth, platform::Stage::kHeight);
    if (!texture_) {
        error = std::string("cannot create the stage texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    // The picture is opaque; copying it straight spares the renderer a blend.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    return true;
}

WindowPresenter::~WindowPresenter() {
    if (handCursor_) SDL_FreeCursor(handCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void WindowPresenter::drawTexture() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // No rectangles: the whole texture over the whole window, each axis scaled on its own.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void WindowPresenter::show(const platform::CairoCanvas& canvas) {
    SDL_UpdateTexture(texture_, nullptr, canvas.pixels(), canvas.stride());
    showAgain();
}

void WindowPresenter::showAgain() {
    drawTexture();
    SDL_RenderPresent(renderer_);
}

bool WindowPresenter::writeShownPng(const std::string& path) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    // RGB24: the window has no alpha of its own, whatever the top byte of a pixel holds.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    bool written = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        drawTexture();
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(image),
                                 cairo_image_surface_get_stride(image)) == 0) {
            cairo_surface_mark_dirty(image);
            written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
        }
        SDL_RenderPresent(renderer_);
    }
    cairo_surface_destroy(image);
    return written;
}

WindowSize WindowPresenter::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void WindowPresenter::setHandCursor(bool hand) {
    if (hand == handShown_) return;
    SDL_Cursor* cursor = hand ? handCursor_ : arrowCursor_;
    if (!cursor) return;
    SDL_SetCursor(cursor);
    handShown_ = hand;
}

}  // namespace app
