#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Placement.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kMostTiles = 4096;
// Interface art is drawn at twice the reference canvas: two pixels per canvas unit.
constexpr float kInterfacePixelsPerUnit = 2.0f;

/// Where an image's unit square lands: origin + ex * u + ey * v.
struct Frame {
    Vec2 origin{};
    Vec2 ex{};
    Vec2 ey{};
    Vec2 At(float u, float v) const { return origin + ex * u + ey * v; }
};

/// The point where a ray from c (inside or on the unit square) leaves the square.
Vec2 Exit(Vec2 c, float degrees) {
    const float dx = std::cos(degrees * kPi / 180.0f);
    const float dy = std::sin(degrees * kPi / 180.0f);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.0f - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0.0f;
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

/// Adds the pieces of one image to the draw list: parts of its frame with the parts of its
/// texture they show.
struct ImagePieces {
    std::vector<UiPainter::Quad>& out;
    const Texture& tex;
    const Material& mat;
    Frame f;
    uint32_t rgba = 0;

    /// The frame's part (u0, v0)..(u1, v1) showing the texture's part (tu0, tv0)..(tu1, tv1).
    void Quad(float u0, float v0, float u1, float v1, float tu0, float tv0, float tu1, float tv1) const {
        const Vec2 a = f.At(u0, v0);
        const Vec2 b = f.At(u1, v0);
        const Vec2 d = f.At(u0, v1);
        const Vec2 e = f.At(u1, v1);
        out.push_back({&tex, &mat, {{a.x, a.y, tu0, tv0, rgba}, {b.x, b.y, tu1, tv0, rgba}, {d.x, d.y, tu0, tv1, rgba},
                                    {e.x, e.y, tu1, tv1, rgba}}});
    }
    void Whole() const { Quad(0, 0, 1, 1, 0, 0, 1, 1); }
    /// A triangle of the unit square, showing the same part of the texture.
    void Triangle(const Vec2 (&t)[3]) const {
        const Vec2 a = f.At(t[0].x, t[0].y);
        const Vec2 b = f.At(t[1].x, t[1].y);
        const Vec2 d = f.At(t[2].x, t[2].y);
        // A triangle is a quad whose last corner repeats the third.
        out.push_back({&tex, &mat, {{a.x, a.y, t[0].x, t[0].y, rgba}, {b.x, b.y, t[1].x, t[1].y, rgba},
                                    {d.x, d.y, t[2].x, t[2].y, rgba}, {d.x, d.y, t[2].x, t[2].y, rgba}}});
    }
};

/// Fits a picture of sw x sh pixels inside the frame at its own shape, centred.
void PreserveAspect(Frame& f, int sw, int sh) {
    const float w = f.ex.Length();
    const float h = f.ey.Length();
    const float aspect = static_cast<float>(sw) / static_cast<float>(sh);
    if (w > 0.0f && h > 0.0f) {
        if (w / h > aspect) {
            const float k = h * aspect / w;
            f.origin = f.origin + f.ex * ((1.0f - k) * 0.5f);
            f.ex = f.ex * k;
        } else {
            const float k = w / aspect / h;
            f.origin = f.origin + f.ey * ((1.0f - k) * 0.5f);
            f.ey = f.ey * k;
        }
    }
}

/// Tiles a picture of sw x sh pixels at its own size over a rectangle of `own` canvas units,
/// from the bottom-left; the last tiles are cut. Without a size it stretches whole.
void DrawTiled(const ImagePieces& pieces, Vec2 own, int sw, int sh) {
    if (sw <= 0 || sh <= 0 || own.x <= 0.0f || own.y <= 0.0f) {
        pieces.Whole();
        return;
    }
    const float tu = static_cast<float>(sw) / kInterfacePixelsPerUnit / own.x;
    const float tv = static_cast<float>(sh) / kInterfacePixelsPerUnit / own.y;
    const int nu = std::min(kMostTiles, static_cast<int>(std::ceil(1.0f / tu - 1e-4f)));
    const int nv = std::min(kMostTiles / std::max(1, nu), static_cast<int>(std::ceil(1.0f / tv - 1e-4f)));
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const float u0 = static_cast<float>(i) * tu;
            const float v0 = static_cast<float>(j) * tv;
            const float u1 = std::min(1.0f, u0 + tu);
            const float v1 = std::min(1.0f, v0 + tv);
            pieces.Quad(u0, v0, u1, v1, 0, 0, (u1 - u0) / tu, (v1 - v0) / tv);
        }
    }
}

/// The radial fills: the part `amount` (0..1) of a quarter, half or full turn around a corner,
/// an edge's middle or the centre, as a fan of triangles.
void DrawRadialFill(const ImagePieces& pieces, const Image& image, float amount) {
    const bool cw = image.fillClockwise;
    Vec2 center{0.5f, 0.5f};
    float inward = 90.0f;  // the direction into the picture from the origin
    float span = 360.0f;
    const int origin = std::clamp(image.fillOrigin, 0, 3);
    if (image.fillMethod == FillMethod::Radial90) {
        static constexpr Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        center = kCorners[origin];
        inward = kInward[origin];
        span = 90.0f;
    } else {
        static constexpr Vec2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        inward = kInward[origin];
        if (image.fillMethod == FillMethod::Radial180) {
            center = kEdges[origin];
            span = 180.0f;
        }
    }
    // A fill of part of the span starts at one side of the origin and turns
    // through the picture; a full turn starts facing the origin's edge.
    float start = 0.0f;
    if (image.fillMethod == FillMethod::Radial360) {
        start = inward + 180.0f;
    } else {
        start = inward + (cw ? span * 0.5f : -span * 0.5f);
    }
    Vec2 fan[8][3];
    const int n = UiPainter::RadialFan(center, start, (cw ? -span : span) * amount, fan);
    for (int i = 0; i < n; ++i) pieces.Triangle(fan[i]);
}

/// A filled image: nothing, the whole, or the part FillAmount() by its fill method and origin.
void DrawFilled(const ImagePieces& pieces, const Image& image) {
    const float amount = image.FillAmount();
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        pieces.Whole();
        return;
    }
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            if (image.fillOrigin == Image::Right) {
                pieces.Quad(1 - amount, 0, 1, 1, 1 - amount, 0, 1, 1);
            } else {
                pieces.Quad(0, 0, amount, 1, 0, 0, amount, 1);
            }
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin == Image::Top) {
                pieces.Quad(0, 1 - amount, 1, 1, 0, 1 - amount, 1, 1);
            } else {
                pieces.Quad(0, 0, 1, amount, 0, 0, 1, amount);
            }
            break;
        case FillMethod::Radial90:
        case FillMethod::Radial180:
        case FillMethod::Radial360:
            DrawRadialFill(pieces, image, amount);
            break;
    }
}

}  // namespace

int UiPainter::RadialFan(Vec2 center, float startDegrees, float sweepDegrees, Vec2 (&out)[8][3]) {
    const float sweep = std::clamp(std::fabs(sweepDegrees), 0.0f, 360.0f);
    if (sweep <= 0.0f) return 0;
    const float sign = sweepDegrees < 0.0f ? -1.0f : 1.0f;
    // The boundary points in sweep order: the start, the corners passed, the end.
    float offsets[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int count = 0;
    offsets[count++] = 0.0f;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2& k : corners) {
        const Vec2 d = k - center;
        if (d.Length() < 1e-6f) continue;
        const float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        const float off = Wrap360((a - startDegrees) * sign);
        if (off > 1e-4f && off < sweep - 1e-4f) {
            // Insert in order (at most four corners).
            int i = count++;
            while (i > 1 && offsets[i - 1] > off) {
                offsets[i] = offsets[i - 1];
                --i;
            }
            offsets[i] = off;
        }
    }
    offsets[count++] = sweep;
    int triangles = 0;
    for (int i = 0; i + 1 < count && triangles < 8; ++i) {
        out[triangles][0] = center;
        out[triangles][1] = Exit(center, startDegrees + sign * offsets[i]);
        out[triangles][2] = Exit(center, startDegrees + sign * offsets[i + 1]);
        ++triangles;
    }
    return triangles;
}

UiPainter::LayerQuads& UiPainter::CacheFor(const void* canvas) {
    LayerQuads* free = nullptr;
    for (auto& c : caches_) {
        if (c->canvas == canvas) return *c;
        if (!free && !c->canvas) free = c.get();
    }
    if (!free) {
        caches_.push_back(std::make_unique<LayerQuads>());
        free = caches_.back().get();
        free->looks.reserve(64);
        free->quads.reserve(64);
    }
    free->canvas = canvas;
    free->version = 0;  // never a layout's
    return *free;
}

namespace {
uint64_t NameHash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ s.size();
}
}  // namespace

void UiPainter::Prepare(RenderDevice& device, Pass pass, float pixelsPerUnit) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    const std::vector<UISystem::DrawItem>& items = ui->DrawList();
    for (const UISystem::Layer& layer : ui->Layers()) {
        if (!layer.canvas) continue;
        const bool world = layer.canvas->renderMode == CanvasRenderMode::WorldSpace;
        if (world != (pass == Pass::World)) continue;
        const float ppu = world ? pixelsPerUnit : 1.0f;
        // The looks of the layer's graphics now.
        scratchLooks_.clear();
        for (size_t i = layer.first; i < layer.first + layer.count && i < items.size(); ++i) {
            const UISystem::DrawItem& item = items[i];
            Look look;
            look.graphic = item.graphic;
            if (item.graphic) {
                look.color = item.graphic->DrawColor();
                look.color.a *= item.alpha;
                if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                    look.key = NameHash(image->sprite);
                    look.fill = image->FillAmount();
                    look.bits = 1u | static_cast<uint32_t>(image->type) << 1 | static_cast<uint32_t>(image->fillMethod) << 4 |
                                static_cast<uint32_t>(image->fillOrigin & 0xFF) << 8 | (image->preserveAspect ? 1u << 16 : 0u) |
                                (image->fillClockwise ? 1u << 17 : 0u);
                } else if (const auto* label = dynamic_cast<const engine::Text*>(item.graphic)) {
                    look.key = label->Revision();
                    look.bits = 2u;
                }
            }
            scratchLooks_.push_back(look);
        }
        LayerQuads& cache = CacheFor(layer.canvas);
        cache.used = true;
        bool same = cache.version == layer.version && cache.pixelsPerUnit == ppu && cache.generation == device.Generation() &&
                    cache.looks == scratchLooks_;
        if (same) {
            // A label's texture is asked for again (it stays alive, and is the one the quad was made with).
            for (Quad& q : cache.quads) {
                if (q.label && text_.Get(*q.label, q.pixelSize, q.wrap, q.align) != q.texture) {
                    same = false;
                    break;
                }
            }
        }
        if (!same) {
            cache.quads.clear();
            recording_ = &cache.quads;
            for (size_t i = layer.first; i < layer.first + layer.count && i < items.size(); ++i) {
                const UISystem::DrawItem& item = items[i];
                if (!item.graphic || !item.canvas) continue;
                Color c = item.graphic->DrawColor();
                c.a *= item.alpha;
                if (c.a <= 0.0f) continue;
                const uint32_t rgba = Vertex::Pack(c);
                if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                    DrawImage(device, *image, item.corners, rgba);
                } else if (const auto* label = dynamic_cast<const engine::Text*>(item.graphic)) {
                    DrawText(device, *label, item.corners, rgba, ppu);
                }
            }
            recording_ = nullptr;
            cache.looks.swap(scratchLooks_);
            cache.version = layer.version;
            cache.pixelsPerUnit = ppu;
            cache.generation = device.Generation();
            ++layersPainted_;
        }
    }
}

void UiPainter::Paint(RenderDevice& device, Pass pass, const Matrix4& matrix, float pixelsPerUnit, int viewWidth,
                      int viewHeight) {
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    Prepare(device, pass, pixelsPerUnit);
    // What the interface draws under an opaque panel never shows (a shade over the whole view
    // under the tutorial's panel: half its blended pixels): it is left out.
    ViewRect hole{};
    const Quad* cover = nullptr;
    if (pass == Pass::Screen && viewWidth > 0 && viewHeight > 0) FindCover(device, viewWidth, viewHeight, hole, &cover);
    bool beneath = cover != nullptr;
    device.Begin(matrix);
    for (const UISystem::Layer& layer : ui->Layers()) {
        if (!layer.canvas) continue;
        const bool world = layer.canvas->renderMode == CanvasRenderMode::WorldSpace;
        if (world != (pass == Pass::World)) continue;
        for (const Quad& q : CacheFor(layer.canvas).quads) {
            if (&q == cover) beneath = false;
            if (beneath && !q.label) {
                AddAround(device, q, hole);
            } else {
                device.AddQuad(*q.texture, *q.material, q.v);
            }
        }
    }
    device.Flush();
}

void UiPainter::AddAround(RenderDevice& device, const Quad& q, const ViewRect& hole) {
    QuadPieces pieces;
    if (!CutAround(q.v, static_cast<float>(hole.x), static_cast<float>(hole.y), static_cast<float>(hole.x + hole.width),
                   static_cast<float>(hole.y + hole.height), pieces)) {
        device.AddQuad(*q.texture, *q.material, q.v);
        return;
    }
    for (int i = 0; i < pieces.count; ++i) device.AddQuad(*q.texture, *q.material, pieces.quads[i]);
}

bool UiPainter::OpaqueCover(RenderDevice& device, int viewWidth, int viewHeight, ViewRect& out) {
    UISystem* ui = UISystem::Current();
    if (!ui) return false;
    Prepare(device, Pass::Screen, 1.0f);
    return FindCover(device, viewWidth, viewHeight, out, nullptr);
}

bool UiPainter::FindCover(RenderDevice& device, int viewWidth, int viewHeight, ViewRect& out, const Quad** cover) {
    UISystem* ui = UISystem::Current();
    if (!ui) return false;
    if (cover) *cover = nullptr;
    // An unturned quad of the standard material, untinted and unfaded, whose picture is opaque
    // or drawn at about a view pixel a texel (level 0 alone is sampled, and no sharper picture
    // is swapped in): the pixels well inside its opaque texels show those texels whatever was
    // under them.
    constexpr int kMargin = 2;  // view pixels kept clear of the opaque texels' edge (filtering)
    long best = 0;
    for (const UISystem::Layer& layer : ui->Layers()) {
        if (!layer.canvas || layer.canvas->renderMode == CanvasRenderMode::WorldSpace) continue;
        for (const Quad& q : CacheFor(layer.canvas).quads) {
            const Texture& t = *q.texture;
            if (q.label || q.material != &device.DefaultMaterial() || (!t.opaque && !t.coverage.measured) ||
                t.width <= 0 || t.height <= 0) {
                continue;
            }
            const Vertex* v = q.v;
            if ((v[0].rgba >> 24) != 0xff || (v[1].rgba >> 24) != 0xff || (v[2].rgba >> 24) != 0xff ||
                (v[3].rgba >> 24) != 0xff) {
                continue;
            }
            if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x || v[0].v != v[1].v ||
                v[2].v != v[3].v || v[0].u != v[2].u || v[1].u != v[3].u) {
                continue;
            }
            const float dx = v[1].x - v[0].x;
            const float dy = v[2].y - v[0].y;
            const float du = v[1].u - v[0].u;
            const float dv = v[2].v - v[0].v;
            if (!(dx > 0.0f) || !(dy > 0.0f) || du == 0.0f || dv == 0.0f) continue;
            // An opaque picture is opaque at every level and scale.
            const float ppx = dx / std::fabs(du * static_cast<float>(t.width));
            const float ppy = dy / std::fabs(dv * static_cast<float>(t.height));
            if (!t.opaque && (ppx < 0.75f || ppy < 0.75f || ppx > 1.41f || ppy > 1.41f)) continue;
            const UvRect solid = t.opaque ? UvRect{0.0f, 0.0f, 1.0f, 1.0f} : t.coverage.SolidAt(0, t.width, t.height);
            if (solid.Empty()) continue;
            // The solid texels' box in view pixels.
            auto xAt = [&](float u) { return v[0].x + (u - v[0].u) / du * dx; };
            auto yAt = [&](float w) { return v[0].y + (w - v[0].v) / dv * dy; };
            const float xa = xAt(solid.u0), xb = xAt(solid.u1);
            const float ya = yAt(solid.v0), yb = yAt(solid.v1);
            const float left = std::max(std::min(xa, xb), v[0].x), right = std::min(std::max(xa, xb), v[1].x);
            const float bottom = std::max(std::min(ya, yb), v[0].y), top = std::min(std::max(ya, yb), v[2].y);
            const int x0 = std::max(0, static_cast<int>(std::ceil(left)) + kMargin);
            const int y0 = std::max(0, static_cast<int>(std::ceil(bottom)) + kMargin);
            const int x1 = std::min(viewWidth, static_cast<int>(std::floor(right)) - kMargin);
            const int y1 = std::min(viewHeight, static_cast<int>(std::floor(top)) - kMargin);
            const long area = static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0);
            if (x1 > x0 && y1 > y0 && area > best) {
                best = area;
                out = ViewRect{x0, y0, x1 - x0, y1 - y0};
                if (cover) *cover = &q;
            }
        }
    }
    return best > 0;
}

void UiPainter::EndFrame() {
    text_.EndFrame();
    // Layers not drawn this frame give their room back (kept for the next layer that comes).
    for (auto& c : caches_) {
        if (!c->used) c->canvas = nullptr;
        c->used = false;
    }
}

void UiPainter::DrawImage(RenderDevice& device, const Image& image, const Vec2 (&c)[4], uint32_t rgba) {
    Frame f{c[0], c[3] - c[0], c[1] - c[0]};
    const bool hasSprite = !image.sprite.empty();
    const Texture& tex = hasSprite ? device.Textures().Sprite(image.sprite) : device.Textures().White();
    int sw = 0;
    int sh = 0;
    if (hasSprite) SpriteCatalog::PixelSize(image.sprite, sw, sh);
    if (image.preserveAspect && sw > 0 && sh > 0 && (image.type == ImageType::Simple || image.type == ImageType::Filled)) {
        PreserveAspect(f, sw, sh);
    }
    const ImagePieces pieces{*recording_, tex, device.DefaultMaterial(), f, rgba};

    switch (image.type) {
        case ImageType::Simple:
        case ImageType::Sliced:  // sprites carry no borders: a sliced image stretches whole
            pieces.Whole();
            break;
        case ImageType::Tiled:
            DrawTiled(pieces, Placement::SizeOf(image.GetObject()), sw, sh);
            break;
        case ImageType::Filled:
            DrawFilled(pieces, image);
            break;
    }
}

void UiPainter::DrawText(RenderDevice& device, const engine::Text& label, const Vec2 (&c)[4], uint32_t rgba,
                         float pixelsPerUnit) {
    if (label.GetText().empty()) return;
    const Vec2 own = Placement::SizeOf(label.GetObject());
    if (own.x <= 0.0f || own.y <= 0.0f) return;
    Frame f{c[0], c[3] - c[0], c[1] - c[0]};
    // View pixels per unit of the label's own rectangle.
    const float ppu = f.ex.Length() / own.x * pixelsPerUnit;
    if (!(ppu > 0.0f)) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.FontSize()) * ppu)));
    const int wrap = std::max(1, static_cast<int>(std::floor(own.x * ppu)));
    const int a = static_cast<int>(label.Alignment());
    const int h = a % 3;  // left, centre, right
    const int v = a / 3;  // upper, middle, lower
    const Texture* tex = text_.Get(label, pixelSize, wrap, h);
    if (!tex) return;
    const float tw = static_cast<float>(tex->width) / ppu / own.x;
    const float th = static_cast<float>(tex->height) / ppu / own.y;
    const float u0 = h == 0 ? 0.0f : (h == 1 ? (1.0f - tw) * 0.5f : 1.0f - tw);
    const float v0 = v == 0 ? 1.0f - th : (v == 1 ? (1.0f - th) * 0.5f : 0.0f);
    Vec2 p[4] = {f.At(u0, v0), f.At(u0 + tw, v0), f.At(u0, v0 + th), f.At(u0 + tw, v0 + th)};
    if (pixelsPerUnit == 1.0f && std::fabs(f.ex.y) < 1e-4f && std::fabs(f.ey.x) < 1e-4f) {
        // Unturned screen text: whole pixels keep the glyphs sharp.
        const Vec2 snap{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
        for (Vec2& q : p) q = q + snap;
    }
    recording_->push_back({tex, &device.DefaultMaterial(),
                           {{p[0].x, p[0].y, 0, 0, rgba}, {p[1].x, p[1].y, 1, 0, rgba}, {p[2].x, p[2].y, 0, 1, rgba},
                            {p[3].x, p[3].y, 1, 1, rgba}},
                           &label, pixelSize, wrap, h});
}

}  // namespace engine
