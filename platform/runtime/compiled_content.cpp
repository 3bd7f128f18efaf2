#include "platform/runtime/compiled_content.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/runtime/file_reading.h"

namespace platform {
namespace {

// Numbers are written as the machine holds them; both builds (native and wasm) are
// little-endian, and a file is only ever read by the build that wrote it.
static_assert(std::endian::native == std::endian::little, "the compiled form is little-endian");

constexpr char kMark[8] = {'E', 'S', 'C', 'C', 'L', 'I', 'P', 'S'};

// One walk over the content model serves writing and reading alike (a Writer over const
// symbols, a Reader over fresh ones), so the fields are listed once.
template <class T, class U>
concept Either = std::same_as<std::remove_const_t<T>, U>;

// Numbers take the shortest of a few forms that give the very same double back: most are
// small whole numbers, coordinates or colour channels (a byte over 255), so the file is a
// third of the size it would be with eight bytes for each.
namespace number_form {
constexpr int kSmallLeast = -64;                          // tags 0..239: a whole number from -64
constexpr unsigned char kWhole16 = 240, kChannel = 241, kSingle = 242, kDouble = 243;
}  // namespace number_form

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Writer {
public:
    std::string bytes;

    void value(double v) {
        using namespace number_form;
        if (v >= kSmallLeast && v < kSmallLeast + kWhole16 && sameBits(v, double(int(v)))) {
            bytes.push_back(char(int(v) - kSmallLeast));
        } else if (v >= -32768 && v <= 32767 && sameBits(v, double(std::int16_t(v)))) {
            tagged(kWhole16, std::int16_t(v));
        } else if (v >= 0 && v <= 1 && sameBits(v, std::lround(v * 255) / 255.0)) {
            tagged(kChannel, std::uint8_t(std::lround(v * 255)));
        } else if (sameBits(v, double(float(v)))) {
            tagged(kSingle, float(v));
        } else {
            tagged(kDouble, v);
        }
    }
    void value(int v) { raw32(std::int32_t(v)); }
    void value(bool v) { bytes.push_back(char(v ? 1 : 0)); }
    void value(const std::string& s) {
        raw32(std::int32_t(s.size()));
        bytes.append(s);
    }
    template <class E>
    void enumeration(const E& e, E) {
        bytes.push_back(char(static_cast<unsigned char>(e)));
    }
    template <class T, class Each>
    void list(const std::vector<T>& items, std::size_t, Each each) {
        raw32(std::int32_t(items.size()));
        for (const T& item : items) each(item);
    }
    template <class T, class Each>
    void optional(const std::optional<T>& o, Each each) {
        value(o.has_value());
        if (o) each(*o);
    }

private:
    void raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
    void raw32(std::int32_t v) { raw(&v, sizeof v); }
    template <class T>
    void tagged(unsigned char tag, T v) {
        bytes.push_back(char(tag));
        raw(&v, sizeof v);
    }
};

// Reads what a Writer wrote, checking every read against the bytes left: a damaged file
// fails at the byte where it stops making sense.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t offset, const std::string& name)
        : first_(bytes.data()), at_(bytes.data() + offset), end_(bytes.data() + bytes.size()), name_(name) {}

    [[noreturn]] void fail(const std::string& problem) const {
        throw ContentError(name_ + ": damaged at byte " + std::to_string(at_ - first_) + ": " + problem);
    }
    bool atEnd() const { return at_ == end_; }

    void value(double& v) {
        using namespace number_form;
        unsigned char tag;
        raw(&tag, 1);
        if (tag < kWhole16) {
            v = tag + kSmallLeast;
            return;
        }
        switch (tag) {
            case kWhole16: v = read<std::int16_t>(); return;
            case kChannel: v = read<std::uint8_t>() / 255.0; return;
            case kSingle: v = read<float>(); break;
            case kDouble: v = read<double>(); break;
            default: fail("an unknown form of number " + std::to_string(tag));
        }
        if (!std::isfinite(v)) fail("a number that is not finite");
    }
    void value(int& v) {
        std::int32_t n;
        raw(&n, sizeof n);
        v = n;
    }
    void value(bool& v) {
        unsigned char b;
        raw(&b, 1);
        if (b > 1) fail("expected true or false");
        v = b == 1;
    }
    void value(std::string& s) {
        std::size_t n = count(1);
        s.assign(at_, n);
        at_ += n;
    }
    template <class E>
    void enumeration(E& e, E last) {
        unsigned char b;
        raw(&b, 1);
        if (b > static_cast<unsigned char>(last)) fail("an unknown kind " + std::to_string(b));
        e = static_cast<E>(b);
    }
    // A list whose elements take at least `leastBytes` each, so that no count can promise
    // more than the file holds.
    template <class T, class Each>
    void list(std::vector<T>& items, std::size_t leastBytes, Each each) {
        items.resize(count(leastBytes));
        for (T& item : items) each(item);
    }
    template <class T, class Each>
    void optional(std::optional<T>& o, Each each) {
        bool present;
        value(present);
        if (present) each(o.emplace());
        else o.reset();
    }
    // A count of items of at least `leastBytes` each.
    std::size_t count(std::size_t leastBytes) {
        std::int32_t n;
        raw(&n, sizeof n);
        if (n < 0 || std::size_t(n) > std::size_t(end_ - at_) / leastBytes)
            fail("a count of " + std::to_string(n) + " that the file cannot hold");
        return std::size_t(n);
    }

private:
    template <class T>
    T read() {
        T v;
        raw(&v, sizeof v);
        return v;
    }
    void raw(void* out, std::size_t n) {
        if (std::size_t(end_ - at_) < n) fail("the file ends early");
        std::memcpy(out, at_, n);
        at_ += n;
    }

    const char* first_;
    const char* at_;
    const char* end_;
    const std::string& name_;
};

template <class IO, Either<Color> C>
void walk(IO& io, C& c) {
    io.value(c.r), io.value(c.g), io.value(c.b), io.value(c.a);
}

template <class IO, Either<Rect> R>
void walk(IO& io, R& r) {
    io.value(r.x), io.value(r.y), io.value(r.w), io.value(r.h);
}

template <class IO, Either<FrameSpan> S>
void walk(IO& io, S& s) {
    io.value(s.first), io.value(s.last);
}

template <class IO, Either<Paint> P>
void walk(IO& io, P& p) {
    walk(io, p.color);
    io.value(p.gradient);
    io.value(p.x0), io.value(p.y0), io.value(p.x1), io.value(p.y1);
    io.list(p.stops, 5, [&](auto& stop) {
        io.value(stop.offset);
        walk(io, stop.color);
    });
}

template <class IO, Either<TextStyle> T>
void walk(IO& io, T& t) {
    io.value(t.size), io.value(t.bold);
    io.enumeration(t.align, TextAlign::Right);
    walk(io, t.color);
}

template <class IO, Either<PathCommand> C>
void walk(IO& io, C& c) {
    // Only a curve has control points, and a close has no end point.
    io.enumeration(c.op, PathCommand::Op::Close);
    if (c.op == PathCommand::Op::Curve) io.value(c.x1), io.value(c.y1), io.value(c.x2), io.value(c.y2);
    if (c.op != PathCommand::Op::Close) io.value(c.x), io.value(c.y);
}

template <class IO, Either<Shape> S>
void walk(IO& io, S& s) {
    io.enumeration(s.kind, Shape::Kind::Text);
    walk(io, s.frames);
    io.value(s.x), io.value(s.y), io.value(s.w), io.value(s.h), io.value(s.radius);
    io.list(s.path, 1, [&](auto& c) { walk(io, c); });
    io.value(s.closed);
    io.optional(s.fill, [&](auto& p) { walk(io, p); });
    io.optional(s.stroke, [&](auto& p) { walk(io, p); });
    io.value(s.lineWidth);
    io.value(s.text);
    walk(io, s.textStyle);
    io.value(s.hit);
    walk(io, s.bounds);
}

template <class IO, class T>
void walkOptional(IO& io, T& o) {
    io.optional(o, [&](auto& v) { io.value(v); });
}

template <class IO, Either<Keyframe> K>
void walk(IO& io, K& k) {
    io.value(k.frame);
    walkOptional(io, k.x), walkOptional(io, k.y), walkOptional(io, k.scaleX), walkOptional(io, k.scaleY);
    walkOptional(io, k.rotation), walkOptional(io, k.alpha);
    io.enumeration(k.ease, Easing::SineInOut);
}

template <class IO, Either<TransformState> T>
void walk(IO& io, T& t) {
    io.value(t.x), io.value(t.y), io.value(t.scaleX), io.value(t.scaleY), io.value(t.rotation), io.value(t.alpha);
}

template <class IO, Either<Glow> G>
void walk(IO& io, G& g) {
    walk(io, g.color);
    io.value(g.alpha), io.value(g.blurX), io.value(g.blurY), io.value(g.strength), io.value(g.inner);
}

template <class IO, Either<TextField> T>
void walk(IO& io, T& t) {
    io.value(t.text), io.value(t.width);
    walk(io, t.style);
}

template <class IO, Either<Placement> P>
void walk(IO& io, P& p) {
    io.value(p.name), io.value(p.symbol);
    walk(io, p.frames);
    walk(io, p.base);
    io.list(p.keys, 8, [&](auto& k) { walk(io, k); });
    io.value(p.visible);
    io.optional(p.mask, [&](auto& r) { walk(io, r); });
    io.optional(p.glow, [&](auto& g) { walk(io, g); });
    io.optional(p.textField, [&](auto& t) { walk(io, t); });
    io.value(p.source);
}

template <class IO, Either<Symbol> S>
void walk(IO& io, S& s) {
    io.value(s.id);
    io.value(s.frameCount);
    io.value(s.autoplay);
    io.list(s.labels, 8, [&](auto& l) {
        io.value(l.name);
        io.value(l.frame);
    });
    io.list(s.shapes, 32, [&](auto& shape) { walk(io, shape); });
    io.list(s.children, 32, [&](auto& child) { walk(io, child); });
    io.value(s.source);
}

// What the loader guarantees of every symbol and the runtime relies on: frames, spans and
// labels within the symbol's frames, keyframes in order inside their span, a child that is
// either a symbol or a text field, gradients with stops, outlines that start with a move.
void checkSymbol(const Symbol& s, const Reader& in) {
    auto fail = [&](const std::string& problem) { in.fail("symbol \"" + s.id + "\": " + problem); };
    if (s.frameCount < 1) fail("no frames");
    auto checkSpan = [&](const FrameSpan& span) {
        if (span.first < 1 || span.last < span.first || span.last > s.frameCount) fail("a span outside its frames");
    };
    int lastLabel = 1;
    for (const FrameLabel& l : s.labels) {
        if (l.frame < lastLabel || l.frame > s.frameCount) fail("label \"" + l.name + "\" out of order or range");
        lastLabel = l.frame;
    }
    auto checkPaint = [&](const std::optional<Paint>& p) {
        if (p && p->gradient && p->stops.size() < 2) fail("a gradient without two stops");
    };
    for (const Shape& shape : s.shapes) {
        checkSpan(shape.frames);
        checkPaint(shape.fill), checkPaint(shape.stroke);
        if (shape.kind == Shape::Kind::Path && (shape.path.empty() || shape.path.front().op != PathCommand::Op::Move))
            fail("an outline that does not start with a move");
    }
    for (const Placement& p : s.children) {
        checkSpan(p.frames);
        if (p.symbol.empty() == !p.textField) fail("a child that is neither a symbol nor a text field");
        int lastKey = p.frames.first - 1;
        for (const Keyframe& k : p.keys) {
            if (k.frame <= lastKey || k.frame > p.frames.last) fail("keyframes out of order or outside their span");
            lastKey = k.frame;
        }
    }
}

struct Header {
    std::uint32_t format = 0;
    std::uint64_t digest = 0, size = 0, checksum = 0;
};

std::string readWhole(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::string problem;
    std::optional<std::string> bytes = readRegularFile(file, maxBytes, problem);
    if (!bytes) throw ContentError(file.string() + ": " + problem);
    return std::move(*bytes);
}

template <class T>
T at(std::string_view bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

}  // namespace

std::uint64_t CompiledContent::checksum(std::string_view bytes, std::uint64_t seed) {
    // Eight bytes at a time, each word mixed in by multiply and rotate: quick enough to run
    // over the whole content at every start, and a change of any byte changes the result.
    // Four lanes at once keep the multiplier busy.
    constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
    auto mix = [&](std::uint64_t h, std::uint64_t word) { return std::rotl(h ^ (word * k2), 31) * k1; };
    std::uint64_t lane[4] = {seed ^ (bytes.size() * k1), seed + k1, seed + k2, seed - k1};
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32)
        for (int l = 0; l < 4; ++l) lane[l] = mix(lane[l], at<std::uint64_t>(bytes, i + 8 * l));
    std::uint64_t h = lane[0];
    for (int l = 1; l < 4; ++l) h = mix(h, lane[l]);
    for (; i + 8 <= bytes.size(); i += 8) h = mix(h, at<std::uint64_t>(bytes, i));
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    h = mix(h, tail);
    h ^= h >> 33, h *= k2, h ^= h >> 29;
    return h;
}

std::string CompiledContent::readFile(const std::filesystem::path& file) {
    return readWhole(file, kMaxFileBytes);
}

std::uint64_t CompiledContent::digestOf(const std::filesystem::path& directory) {
    std::uint64_t digest = kFormat;
    for (const auto& file : Library::contentFiles(directory)) {
        const std::string bytes = readWhole(file, Library::kMaxFileBytes);
        // The name counts too: a file moved to another folder loads in another order.
        digest = checksum(file.lexically_relative(directory).generic_string(), digest);
        digest = checksum(bytes, digest);
    }
    return digest;
}

std::string CompiledContent::write(const Library& library, std::uint64_t digest) {
    Writer body;
    body.value(library.frameRate_);
    body.value(int(library.symbols_.size()));
    for (const auto& [id, symbol] : library.symbols_) walk(body, std::as_const(*symbol));
    return seal(body.bytes, digest);
}

std::string CompiledContent::seal(std::string_view body, std::uint64_t digest) {
    std::string out(kMark, sizeof kMark);
    auto put = [&](auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(kFormat);
    put(std::uint32_t(0));  // padding, which the reader requires to be zero
    put(digest);
    put(std::uint64_t(body.size()));
    put(checksum(body));
    out += body;
    return out;
}

void CompiledContent::read(Library& library, std::string_view bytes, const std::string& name,
                           std::optional<std::uint64_t> digest) {
    auto refuse = [&](const std::string& problem) { throw ContentError(name + ": " + problem); };
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0)
        refuse("not a compiled content file");
    Header h{at<std::uint32_t>(bytes, 8), at<std::uint64_t>(bytes, 16), at<std::uint64_t>(bytes, 24),
             at<std::uint64_t>(bytes, 32)};
    if (h.format != kFormat)
        refuse("compiled in format " + std::to_string(h.format) + ", this build reads format " +
               std::to_string(kFormat));
    // Four bytes keep the numbers after them aligned; they are written as zeros, and anything
    // else there is damage that the checksum, which covers only the content, would not see.
    if (at<std::uint32_t>(bytes, 12) != 0) refuse("damaged: its header's padding (bytes 12 to 15) is not zero");
    const std::uint64_t held = bytes.size() - kHeaderSize;
    if (h.size != held)
        refuse("damaged: " + std::string(h.size > held ? "truncated, " : "longer than written, ") +
               std::to_string(held) + " bytes of content where the header says " + std::to_string(h.size));
    if (checksum(bytes.substr(kHeaderSize)) != h.checksum) refuse("damaged: its content does not match its checksum");
    if (digest && *digest != h.digest) refuse("stale: built from other sources than there are now");

    // Everything is read into a library of its own and moved in only once it is whole.
    Library loaded;
    Reader in(bytes, kHeaderSize, name);
    in.value(loaded.frameRate_);
    if (loaded.frameRate_ < 1 || loaded.frameRate_ > 240) in.fail("a frame rate outside 1-240");
    const std::size_t symbols = in.count(25);
    // A library of nothing is no content the game could start with, however sound the file.
    if (symbols == 0) refuse("holds no symbols");
    for (std::size_t i = 0; i < symbols; ++i) {
        auto symbol = std::make_unique<Symbol>();
        walk(in, *symbol);
        checkSymbol(*symbol, in);
        // Written in the library's order, so each goes at the end; one out of order or twice
        // is damage.
        if (!loaded.symbols_.empty() && !(loaded.symbols_.rbegin()->first < symbol->id))
            in.fail("symbol \"" + symbol->id + "\" out of order");
        std::string id = symbol->id;
        loaded.symbols_.emplace_hint(loaded.symbols_.end(), std::move(id), std::move(symbol));
    }
    if (!in.atEnd()) in.fail("bytes after the last symbol");
    try {
        loaded.resolve();
    } catch (const ContentError& e) {
        refuse(std::string("damaged: ") + e.what());
    }
    library = std::move(loaded);
}

}  // namespace platform
