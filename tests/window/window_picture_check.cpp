// Checks the two pictures window_smoke.sh takes of the game in a window: the stage picture
// has something drawn on it, and the window shows that picture stretched to its own size.
//
// Usage: escape-window-picture-check STAGE.png WINDOW.png SCALE
// Prints what it measured; exits 0 when both hold, 1 (with the reason) when not.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

// A PNG read by Cairo, with its pixels as plain red, green and blue.
class Picture {
public:
    explicit Picture(const char* path)
        : surface_(cairo_image_surface_create_from_png(path), cairo_surface_destroy) {}
    bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

    Rgb at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
        std::uint32_t argb;
        std::memcpy(&argb, row + 4 * x, 4);
        Rgb rgb{int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
        // Cairo keeps colour premultiplied by alpha; the file held it straight.
        int alpha = cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_ARGB32 ? int(argb >> 24) : 255;
        if (alpha != 0 && alpha != 255)
            for (int& c : rgb) c = std::min(255, (c * 255 + alpha / 2) / alpha);
        return rgb;
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
};

int fail(const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: escape-window-picture-check STAGE.png WINDOW.png SCALE");
    const int scale = std::atoi(argv[3]);
    if (scale < 1) return fail(std::string("bad scale ") + argv[3]);

    Picture stage(argv[1]);
    if (!stage.ok()) return fail(std::string(argv[1]) + " is not a PNG");
    const int sw = stage.width(), sh = stage.height();
    if (sw != 800 || sh != 480)
        return fail("the stage picture is " + std::to_string(sw) + "x" + std::to_string(sh) + ", not 800x480");
    std::map<Rgb, int> colours;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) ++colours[stage.at(x, y)];
    int most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    const double commonest = double(most) / (sw * sh);
    std::printf("stage picture: %zu colours, the commonest covers %.0f%%\n", colours.size(), commonest * 100);
    if (colours.size() < 16 || commonest > 0.99) return fail("the stage picture is (nearly) one flat colour");

    Picture window(argv[2]);
    if (!window.ok()) return fail(std::string(argv[2]) + " is not a PNG");
    if (window.width() != sw * scale || window.height() != sh * scale)
        return fail("the window shows " + std::to_string(window.width()) + "x" + std::to_string(window.height()) +
                    ", not " + std::to_string(sw * scale) + "x" + std::to_string(sh * scale));
    // Each stage pixel covers scale x scale window pixels; with linear filtering only pixels
    // along edges in the picture may differ from it.
    long total = 0, far = 0;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            Rgb shown = window.at(x * scale + scale / 2, y * scale + scale / 2), drawn = stage.at(x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(shown[c] - drawn[c]));
            total += difference;
            far += difference > 48;
        }
    }
    const double mean = double(total) / (sw * sh);
    std::printf("window against stage: mean difference %.2f, %ld pixels far off\n", mean, far);
    if (mean > 4 || far > sw * sh / 50) return fail("the window does not show the stage picture stretched over it");
    std::printf("PASS\n");
    return 0;
}
