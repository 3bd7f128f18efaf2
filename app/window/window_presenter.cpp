#include "app/window/window_presenter.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/stage.h"

namespace app {
namespace {

// The present path. Without a renderer SDL hands out the window's own pixels (the X
// server's shared-memory image), and the whole game stays small. An OpenGL renderer on a
// machine without a GPU (a virtual machine, Xvfb) loads Mesa's llvmpipe, about 110 MB, only
// to copy one picture, and which GL driver stands behind it cannot be learned before it is
// loaded. The picture is drawn at the window's size and shown one to one, so the window's
// own pixels are the default and ESCAPE_ACCELERATED=1 asks for the GPU.
bool accelerationWanted() {
    const char* value = SDL_getenv("ESCAPE_ACCELERATED");
    return value && std::strcmp(value, "1") == 0;
}

// Vsync where the renderer offers it; a renderer that does not is taken without.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_PRESENTVSYNC)) return renderer;
    return SDL_CreateRenderer(window, -1, flags);
}

// Pixels Cairo can draw into as they are: 32 bits, red, green, blue from the top byte down.
bool cairoPixels(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000 && f->Gmask == 0x0000ff00 && f->Bmask == 0x000000ff &&
           !SDL_MUSTLOCK(surface) && surface->pitch % 4 == 0;
}

SDL_Rect sdlRect(const platform::PixelRect& r) { return {r.x0, r.y0, r.width(), r.height()}; }

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::open(int scale, std::string& error) {
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter);
    if (!presenter->create(scale, error)) return nullptr;
    return presenter;
}

bool WindowPresenter::create(int scale, std::string& error) {
    const bool accelerate = accelerationWanted();
    // On Linux SDL would otherwise open a hidden OpenGL window to decide how to back the
    // window's surface, loading the GL driver after all.
    if (!accelerate) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               platform::Stage::kWidth * scale, platform::Stage::kHeight * scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (accelerate) {
        renderer_ = createRenderer(window_);
        if (!renderer_) {
            error = std::string("cannot draw into the window: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            description_ = std::string("SDL's ") + (info.name ? info.name : "unnamed") + " renderer" +
                           ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync");
        }
    }
    if (!canvas()) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    if (!accelerate)
        description_ = direct_ ? "the window's own pixels" : "a copy into the window's pixels";
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    return true;
}

WindowPresenter::~WindowPresenter() {
    canvas_.reset();  // before the pixels it may draw into
    if (handCursor_) SDL_FreeCursor(handCursor_);
    if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

platform::CairoCanvas* WindowPresenter::canvas() {
    if (renderer_) {
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return nullptr;
        width = std::max(width, 1), height = std::max(height, 1);
        if (!canvas_ || canvas_->width() != width || canvas_->height() != height) {
            canvas_ = std::make_unique<platform::CairoCanvas>(width, height);
            fresh_ = true;
        }
        return canvas_.get();
    }
    // SDL makes the surface anew when the window changes size; the old pixels are gone then.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    if (!canvas_ || surface != surface_ || surface->pixels != surfacePixels_ || surface->w != canvas_->width() ||
        surface->h != canvas_->height()) {
        canvas_.reset();
        surface_ = surface;
        surfacePixels_ = surface->pixels;
        direct_ = cairoPixels(surface);
        if (direct_)
            canvas_ = std::make_unique<platform::CairoCanvas>(static_cast<unsigned char*>(surface->pixels), surface->w,
                                                              surface->h, surface->pitch);
        else
            canvas_ = std::make_unique<platform::CairoCanvas>(surface->w, surface->h);
        fresh_ = true;
    }
    return canvas_.get();
}

bool WindowPresenter::fitTexture(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    textureWidth_ = width, textureHeight_ = height;
    // The picture is opaque; copying it straight spares the renderer a blend.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void WindowPresenter::show(const std::vector<platform::PixelRect>& changed) {
    if (!canvas_) return;
    fresh_ = false;
    const unsigned char* pixels = canvas_->pixels();
    const int stride = canvas_->stride();
    std::vector<SDL_Rect> rects;
    for (const platform::PixelRect& r : changed) {
        if (r.x0 < 0 || r.y0 < 0 || r.x1 > canvas_->width() || r.y1 > canvas_->height() || r.width() <= 0 ||
            r.height() <= 0)
            continue;
        rects.push_back(sdlRect(r));
    }
    if (renderer_) {
        if (!fitTexture(canvas_->width(), canvas_->height())) return;
        for (const SDL_Rect& rect : rects)
            SDL_UpdateTexture(texture_, &rect, pixels + std::size_t(rect.y) * stride + std::size_t(rect.x) * 4, stride);
        // An accelerated renderer's picture is whole at each present.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    if (!direct_) {
        // Another pixel format: SDL converts what changed as it copies it in.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels), canvas_->width(),
                                                                  canvas_->height(), 32, stride,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!picture) return;
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        for (SDL_Rect rect : rects) {
            SDL_Rect to = rect;
            SDL_BlitSurface(picture, &rect, surface_, &to);
        }
        SDL_FreeSurface(picture);
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void WindowPresenter::showAgain() {
    if (!canvas_ || fresh_) return;
    show({platform::PixelRect{0, 0, canvas_->width(), canvas_->height()}});
}

bool WindowPresenter::writeShownPng(const std::string& path) {
    if (!canvas_ || fresh_) return false;
    int width = 0, height = 0;
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    } else {
        width = surface_->w, height = surface_->h;
    }
    // RGB24: the window has no alpha of its own, whatever the top byte of a pixel holds.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    bool written = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        bool read = false;
        if (renderer_) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) == 0;
            SDL_RenderPresent(renderer_);
        } else {
            read = SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                                     SDL_PIXELFORMAT_ARGB8888, data, stride) == 0;
        }
        if (read) {
            cairo_surface_mark_dirty(image);
            written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
        }
    }
    cairo_surface_destroy(image);
    return written;
}

WindowSize WindowPresenter::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void WindowPresenter::setTitleNote(const std::string& note) {
    SDL_SetWindowTitle(window_, (std::string(kTitle) + " \u2014 " + note).c_str());
}

void WindowPresenter::setHandCursor(bool hand) {
    if (hand == handShown_) return;
    SDL_Cursor* cursor = hand ? handCursor_ : arrowCursor_;
    if (!cursor) return;
    SDL_SetCursor(cursor);
    handShown_ = hand;
}

}  // namespace app
