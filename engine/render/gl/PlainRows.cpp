#include "engine/render/gl/PlainRows.h"

#include "engine/render/gl/QuadTrim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

uint32_t TexelAt(const uint8_t* rgba, int x) {
    uint32_t t = 0;
    std::memcpy(&t, rgba + static_cast<size_t>(x) * 4, 4);
    return t;
}

int Channel(uint32_t rgba, int c) { return static_cast<int>((rgba >> (8 * c)) & 0xffu); }

/// The farthest row b after row a (among the rows that count) such that the straight line
/// from row a's colour to row b's passes within the tolerance of every counting row between:
/// the slopes each row allows narrow as the line grows; a row ends a line when the slope to
/// it is still allowed. -1 when row a is the last.
int FarthestFit(const std::vector<uint32_t>& colour, const std::vector<int>& rows, size_t a) {
    const int from = rows[a];
    float lo[3] = {-1e30f, -1e30f, -1e30f};
    float hi[3] = {1e30f, 1e30f, 1e30f};
    int best = -1;
    for (size_t i = a + 1; i < rows.size(); ++i) {
        const int r = rows[i];
        const float run = static_cast<float>(r - from);
        bool ends = true;
        bool open = true;
        for (int c = 0; c < 3; ++c) {
            const float start = static_cast<float>(Channel(colour[static_cast<size_t>(from)], c));
            const float here = static_cast<float>(Channel(colour[static_cast<size_t>(r)], c));
            const float slope = (here - start) / run;
            ends = ends && slope >= lo[c] && slope <= hi[c];
            lo[c] = std::max(lo[c], (here - PlainRows::kTolerance - start) / run);
            hi[c] = std::min(hi[c], (here + PlainRows::kTolerance - start) / run);
            open = open && lo[c] <= hi[c];
        }
        if (ends) best = static_cast<int>(i);
        if (!open) break;
    }
    return best;
}

}  // namespace

void PlainRows::Builder::Begin(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    columns_ = (width_ + kBlock - 1) / kBlock;
    opaque_ = true;
    colour_.assign(static_cast<size_t>(height_), 0u);
    plain_.assign(static_cast<size_t>(height_) * static_cast<size_t>(columns_), 0u);
}

void PlainRows::Builder::Row(int y, const uint8_t* rgba) {
    if (y < 0 || y >= height_ || !rgba || !opaque_) return;
    // The row's colour: the one most of its texels have (a majority vote, checked below).
    uint32_t candidate = 0;
    int votes = 0;
    for (int x = 0; x < width_; ++x) {
        const uint32_t t = TexelAt(rgba, x);
        if ((t >> 24) != 0xffu) {
            opaque_ = false;
            return;
        }
        if (votes == 0) candidate = t;
        votes += t == candidate ? 1 : -1;
    }
    colour_[static_cast<size_t>(y)] = candidate;
    // A block across is plain on this row when it and a texel each side have the colour.
    uint8_t* plain = &plain_[static_cast<size_t>(y) * static_cast<size_t>(columns_)];
    for (int bx = 0; bx < columns_; ++bx) {
        const int x0 = std::max(0, bx * kBlock - 1);
        const int x1 = std::min(width_, (bx + 1) * kBlock + 1);
        bool same = true;
        for (int x = x0; x < x1 && same; ++x) same = TexelAt(rgba, x) == candidate;
        plain[bx] = same ? 1 : 0;
    }
}

std::shared_ptr<const PlainRows> PlainRows::Builder::Finish() {
    if (!opaque_ || width_ < 4 * kBlock || height_ < 4 * kBlock) return nullptr;
    const int up = (height_ + kBlock - 1) / kBlock;
    // A block is plain when its rows and the rows just above and below it are.
    std::vector<uint8_t> block(static_cast<size_t>(up) * static_cast<size_t>(columns_), 0u);
    std::vector<uint8_t> counts(static_cast<size_t>(height_), 0u);
    size_t plainTexels = 0;
    for (int by = 0; by < up; ++by) {
        const int r0 = std::max(0, by * kBlock - 1);
        const int r1 = std::min(height_, (by + 1) * kBlock + 1);
        for (int bx = 0; bx < columns_; ++bx) {
            bool plain = true;
            for (int r = r0; r < r1 && plain; ++r) plain = plain_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(bx)] != 0;
            if (!plain) continue;
            block[static_cast<size_t>(by) * static_cast<size_t>(columns_) + static_cast<size_t>(bx)] = 1;
            for (int r = r0; r < r1; ++r) counts[static_cast<size_t>(r)] = 1;
            const int w = std::min(width_, (bx + 1) * kBlock) - bx * kBlock;
            const int h = std::min(height_, (by + 1) * kBlock) - by * kBlock;
            plainTexels += static_cast<size_t>(w) * static_cast<size_t>(h);
        }
    }
    const float share = static_cast<float>(plainTexels) / (static_cast<float>(width_) * static_cast<float>(height_));
    if (share < kLeastPlain) return nullptr;

    auto out = std::make_shared<PlainRows>();
    out->width_ = width_;
    out->height_ = height_;
    out->plainShare_ = share;
    // Bands: from each knot as far up as one straight line fits every row that counts.
    std::vector<int> rows;
    for (int r = 0; r < height_; ++r) {
        if (counts[static_cast<size_t>(r)]) rows.push_back(r);
    }
    auto knot = [&](int r) {
        out->knots_.push_back({(static_cast<float>(r) + 0.5f) / static_cast<float>(height_), colour_[static_cast<size_t>(r)]});
    };
    size_t a = 0;
    knot(rows[a]);
    for (int b = FarthestFit(colour_, rows, a); b > 0; b = FarthestFit(colour_, rows, a)) {
        a = static_cast<size_t>(b);
        knot(rows[a]);
    }
    // Details: runs of blocks that are not plain along each row of blocks, a run that goes on
    // with the same columns in the row above grown up instead of started again.
    std::vector<size_t> open;  // details_ entries that end at the current row of blocks
    for (int by = 0; by < up; ++by) {
        std::vector<size_t> next;
        const int y0 = by * kBlock;
        const int y1 = std::min(height_, (by + 1) * kBlock);
        for (int bx = 0; bx < columns_;) {
            if (block[static_cast<size_t>(by) * static_cast<size_t>(columns_) + static_cast<size_t>(bx)]) {
                ++bx;
                continue;
            }
            int end = bx;
            while (end < columns_ && !block[static_cast<size_t>(by) * static_cast<size_t>(columns_) + static_cast<size_t>(end)]) ++end;
            const int x0 = bx * kBlock;
            const int x1 = std::min(width_, end * kBlock);
            bool grown = false;
            for (size_t i : open) {
                TexelRect& d = out->details_[i];
                if (d.x0 == x0 && d.x1 == x1 && d.y1 == y0) {
                    d.y1 = y1;
                    next.push_back(i);
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                next.push_back(out->details_.size());
                out->details_.push_back({x0, y0, x1, y1});
            }
            bx = end;
        }
        open.swap(next);
    }
    // The atlas: the details with their rings on shelves as wide as the picture and a ring.
    const int shelfWidth = width_ + 2;
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const TexelRect& d : out->details_) {
        const int w = d.Width() + 2;
        const int h = d.Height() + 2;
        if (x + w > shelfWidth) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        out->places_.push_back({x + 1, y + 1});
        out->atlasWidth_ = std::max(out->atlasWidth_, x + w);
        x += w;
        shelf = std::max(shelf, h);
    }
    out->atlasHeight_ = std::max(1, y + shelf);
    return out;
}

void PlainRows::FillAtlas(const uint8_t* picture, std::vector<uint8_t>& atlas) const {
    atlas.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_) * 4, 0);
    for (size_t i = 0; i < details_.size(); ++i) {
        const TexelRect& d = details_[i];
        const Place& p = places_[i];
        for (int sy = d.y0 - 1; sy <= d.y1; ++sy) {
            const int from = std::clamp(sy, 0, height_ - 1);
            uint8_t* row = &atlas[(static_cast<size_t>(p.y + sy - d.y0) * static_cast<size_t>(atlasWidth_)) * 4];
            for (int sx = d.x0 - 1; sx <= d.x1; ++sx) {
                const int fx = std::clamp(sx, 0, width_ - 1);
                std::memcpy(row + static_cast<size_t>(p.x + sx - d.x0) * 4,
                            picture + (static_cast<size_t>(from) * static_cast<size_t>(width_) + static_cast<size_t>(fx)) * 4, 4);
            }
        }
    }
}

bool PlainRows::Cut(const Vertex* q, const ClipBox& box, std::vector<Vertex>& bands, std::vector<Vertex>& details,
                    bool atlas) const {
    bands.clear();
    details.clear();
    if (knots_.empty() || !AlignedOneColour(q)) return false;
    const float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[2].y;
    const float u0 = q[0].u, u1 = q[1].u, v0 = q[0].v, v1 = q[2].v;
    const uint32_t tint = q[0].rgba;
    auto xAt = [&](float u) { return u == u0 ? x0 : u == u1 ? x1 : x0 + (x1 - x0) * (u - u0) / (u1 - u0); };
    auto yAt = [&](float v) { return v == v0 ? y0 : v == v1 ? y1 : y0 + (y1 - y0) * (v - v0) / (v1 - v0); };
    // The row colour where a sample at v reads it, times the tint.
    auto colourAt = [&](float v) {
        float c[4];
        const Knot* below = &knots_.front();
        const Knot* above = &knots_.front();
        float t = 0.0f;
        if (v >= knots_.back().v) {
            below = above = &knots_.back();
        } else if (v > knots_.front().v) {
            const auto it = std::upper_bound(knots_.begin(), knots_.end(), v, [](float x, const Knot& k) { return x < k.v; });
            above = &*it;
            below = &*(it - 1);
            t = (v - below->v) / (above->v - below->v);
        }
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(Channel(below->rgba, i));
            const float b = static_cast<float>(Channel(above->rgba, i));
            c[i] = (a + (b - a) * t) * static_cast<float>(Channel(tint, i)) / (255.0f * 255.0f);
        }
        return Vertex::Pack({c[0], c[1], c[2], c[3]});
    };
    const float lowV = std::min(v0, v1);
    const float highV = std::max(v0, v1);
    const float lowU = std::min(u0, u1);
    const float highU = std::max(u0, u1);
    const float boxLowX = box.left, boxHighX = box.right;
    auto inBox = [&](float xa, float xb, float ya, float yb) {
        return std::max(xa, xb) > boxLowX && std::min(xa, xb) < boxHighX && std::max(ya, yb) > box.bottom &&
               std::min(ya, yb) < box.top;
    };
    auto add = [](std::vector<Vertex>& to, float xa, float xb, float ya, float yb, float ua, float ub, float va, float vb,
                  uint32_t below, uint32_t above) {
        to.push_back({xa, ya, ua, va, below});
        to.push_back({xb, ya, ub, va, below});
        to.push_back({xa, yb, ua, vb, above});
        to.push_back({xb, yb, ub, vb, above});
    };
    // Bands: from the quad's lower edge to its upper one, a cut at every knot between.
    float from = lowV;
    uint32_t fromColour = colourAt(from);
    auto band = [&](float to) {
        const uint32_t toColour = colourAt(to);
        const float ya = yAt(from);
        const float yb = yAt(to);
        if (inBox(x0, x1, ya, yb)) add(bands, x0, x1, ya, yb, u0, u1, from, to, fromColour, toColour);
        from = to;
        fromColour = toColour;
    };
    for (const Knot& k : knots_) {
        if (k.v > lowV && k.v < highV) band(k.v);
    }
    band(highV);
    // Details, where they lie in the quad.
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    const float aw = static_cast<float>(atlasWidth_);
    const float ah = static_cast<float>(atlasHeight_);
    for (size_t i = 0; i < details_.size(); ++i) {
        const TexelRect& d = details_[i];
        const float ua = std::max(lowU, static_cast<float>(d.x0) / w);
        const float ub = std::min(highU, static_cast<float>(d.x1) / w);
        const float va = std::max(lowV, static_cast<float>(d.y0) / h);
        const float vb = std::min(highV, static_cast<float>(d.y1) / h);
        if (!(ub > ua) || !(vb > va)) continue;
        const float xa = xAt(ua), xb = xAt(ub), ya = yAt(va), yb = yAt(vb);
        if (!inBox(xa, xb, ya, yb)) continue;
        if (!atlas) {
            add(details, xa, xb, ya, yb, ua, ub, va, vb, tint, tint);
            continue;
        }
        // The same texels where the atlas holds them.
        const Place& p = places_[i];
        auto atU = [&](float u) { return (static_cast<float>(p.x) + u * w - static_cast<float>(d.x0)) / aw; };
        auto atV = [&](float v) { return (static_cast<float>(p.y) + v * h - static_cast<float>(d.y0)) / ah; };
        add(details, xa, xb, ya, yb, atU(ua), atU(ub), atV(va), atV(vb), tint, tint);
    }
    return true;
}

}  // namespace engine
