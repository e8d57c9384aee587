/*
 * Lays out the interface, joins it into one draw list and routes touches to pointer handlers.
 * Rebuild sorts the live layer canvases, lays out those whose cache is stale and strings their
 * items together in draw order; Pick walks that list backwards to find the topmost element.
 * AfterInput matches touches to finger slots and passes them to Began, Moved and Ended, which find
 * handlers by climbing from the picked object. Both halves share dirty_: input handling sets it,
 * and the next Pick rebuilds before it searches.
 */
#include "engine/ui/UISystem.h"

#include <exception>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/RayHit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIKind.h"
#include "engine/ui/Placement.h"

namespace engine {

// Before the systems that move things: the interface takes its touches first.
ENGINE_SYSTEM(UISystem, 10);

UISystem* UISystem::current_ = nullptr;

namespace {

bool Live(const Component& c) { return !c.IsDestroyed() && c.IsOnAndEnabled(); }

/// The object itself or its nearest ancestor with an active handler of one of these kinds.
Object* FindHandler(Object* o, uint32_t kinds) {
    for (; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // One matching bit is enough here, while UIKind::Find wants all of them.
            if (Live(*c) && (UIKind::Of(*c) & kinds)) return o;
        }
    }
    return nullptr;
}

/// Calls every active handler of that kind on the object; an exception is logged at this boundary.
template <typename H, typename F>
void Send(Object* o, uint32_t kind, const char* what, F&& call) {
    if (!o) return;
    // Indexed, with the size read at every turn, because a handler may add components to the
    // object while it runs.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (!Live(*c) || !(UIKind::Of(*c) & kind)) continue;
        // Component and the handler interfaces are separate bases, so only a dynamic_cast crosses
        // from one to the other.
        H* h = dynamic_cast<H*>(c);
        if (!h) continue;
        // Caught inside the loop, so a handler that throws does not keep the event from the
        // handlers after it.
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::CountException();
            Log::Error("exception in " + o->Path() + " " + std::string(c->TypeName()) + "." + what + ": " + e.what());
        }
    }
}

// With `of` null the answer is false, which lets Hover climb to the very top when a finger leaves
// everything.
bool IsAncestorOrSelf(const Object* a, const Object* of) {
    for (const Object* o = of; o; o = o->Parent()) {
        if (o == a) return true;
    }
    return false;
}

/// Sort key of a canvas layer: world canvases first, then by sortOrder, then load order.
bool DrawsBefore(const Canvas& a, const Canvas& b) {
    // The mode outweighs sortOrder: a screen canvas with sortOrder -5 still draws over a world
    // canvas with sortOrder 100.
    const int wa = a.renderMode == CanvasRenderMode::WorldSpace ? 0 : 1;
    const int wb = b.renderMode == CanvasRenderMode::WorldSpace ? 0 : 1;
    if (wa != wb) return wa < wb;
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.GetObject().Sequence() < b.GetObject().Sequence();
}

}  // namespace

void UISystem::Start(const EngineConfig&) {
    current_ = this;
    drawList_.reserve(256);
    layers_.reserve(16);
    layerList_.reserve(16);
    layerCaches_.reserve(16);
    caches_.clear();
    // All 64 watch bits start free; LayOut takes one for each cache.
    freeMarks_ = ~uint64_t{0};
    pendingChanges_ = 0;
    fingers_ = {};
    dirty_ = true;
}

void UISystem::Stop() {
    // If another instance has started since, its pointer stays.
    if (current_ == this) current_ = nullptr;
    drawList_.clear();
    layers_.clear();
    layerList_.clear();
    layerCaches_.clear();
    caches_.clear();
}

// Scales with the screen height: 10 pixels at 960, 20 at 1920. A height of 0 or less counts as
// 960.
float UISystem::DragThreshold() const {
    const int h = Input::ScreenHeight();
    return 10.0f * static_cast<float>(h > 0 ? h : 960) / 960.0f;
}

// Does not test dirty_ itself; that is up to the caller. layerCaches_ stays parallel to layers_:
// entry i of one belongs to entry i of the other.
void UISystem::Rebuild() {
    layers_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!Live(*c) || !c->IsLayer()) continue;
        // Insertion sort: a handful of canvases, and no allocation.
        layers_.push_back(c);
        for (size_t i = layers_.size() - 1; i > 0 && DrawsBefore(*layers_[i], *layers_[i - 1]); --i) {
            std::swap(layers_[i], layers_[i - 1]);
        }
    }
    // Each layer takes its cache of the last frame; the caches left over are forgotten (their watch
    // bits go back) before new layers take one.
    for (auto& cache : caches_) cache->inUse = false;
    layerCaches_.clear();
    for (Canvas* layer : layers_) {
        LayerCache* found = nullptr;
        for (auto& cache : caches_) {
            // The sequence is compared too, since a new canvas may sit at the address of a
            // destroyed one. The cached pointer is only compared, never followed, as its canvas
            // may be gone.
            if (cache->canvas == layer && cache->sequence == layer->GetObject().Sequence() && !cache->inUse) {
                found = cache.get();
                break;
            }
        }
        if (found) found->inUse = true;
        layerCaches_.push_back(found);
    }
    for (auto& cache : caches_) {
        if (cache->inUse || !cache->canvas) continue;
        freeMarks_ |= cache->mark;
        cache->mark = 0;
        // A null canvas tells NewCache that the entry can be taken again; its vectors keep their
        // capacity.
        cache->canvas = nullptr;
        cache->valid = false;
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layerCaches_[i]) layerCaches_[i] = &NewCache(*layers_[i]);
    }

    // Lay out the layers marked or changed. A layout moves the objects it places: what it moves
    // in its own layer is its result, what it moves in another layer (the objects above a layer
    // inside it) marks that one, laid out again in the next round.
    uint64_t changes = pendingChanges_ | Object::TakeChanges();
    // The limit ends the work when layers keep moving each other's objects; what is left over goes
    // to pendingChanges_.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        bool any = false;
        for (LayerCache* cache : layerCaches_) {
            // The first round also compares fields and screen size; later rounds go by marks
            // alone, so a cache without a mark is laid out once per rebuild.
            if (round == 0 ? !NeedsLayout(*cache, changes) : !(changes & cache->mark)) continue;
            changes &= ~cache->mark;
            LayOut(*cache);
            // The layer's own bit is dropped, or placing its own children would call for another
            // layout every round. Say layer A moves an object watched by layer B with bit 2:
            // `changes` then holds 2, and B is laid out in this round if it comes after A,
            // otherwise in the next.
            changes |= Object::TakeChanges() & ~cache->mark;
            any = true;
        }
        if (!any) break;
    }
    pendingChanges_ = 0;
    // Bits that no current layer owns are dropped here.
    for (LayerCache* cache : layerCaches_) pendingChanges_ |= changes & cache->mark;  // past the rounds: next time

    // The draw list again only when a layer was laid out, came, went or moved in the order.
    bool same = layerList_.size() == layerCaches_.size();
    for (size_t i = 0; same && i < layerCaches_.size(); ++i) {
        // LayOut takes a new number from nextVersion_ each time, so the same canvas and version at
        // every place mean the joined items still hold.
        same = layerList_[i].canvas == layerCaches_[i]->canvas && layerList_[i].version == layerCaches_[i]->version;
    }
    if (!same) {
        drawList_.clear();
        layerList_.clear();
        for (LayerCache* cache : layerCaches_) {
            // The start is read before the insert below, so an entry gives its layer's range in
            // drawList_: layers of 3 and 5 items start at 0 and 3.
            layerList_.push_back({cache->canvas, drawList_.size(), cache->items.size(), cache->version});
            drawList_.insert(drawList_.end(), cache->items.begin(), cache->items.end());
        }
    }
    dirty_ = false;
}

// Reuses an entry without a canvas or adds one. It leaves `valid` false and the mark empty, which
// makes NeedsLayout ask for the first layout, where LayOut fills both in.
UISystem::LayerCache& UISystem::NewCache(Canvas& canvas) {
    LayerCache* free = nullptr;
    for (auto& cache : caches_) {
        if (!cache->canvas) {
            free = cache.get();
            break;
        }
    }
    if (!free) {
        // Held by pointer, so the addresses in layerCaches_ stay good when caches_ grows.
        caches_.push_back(std::make_unique<LayerCache>());
        free = caches_.back().get();
        free->items.reserve(64);
        free->fields.reserve(64);
    }
    free->canvas = &canvas;
    free->sequence = canvas.GetObject().Sequence();
    free->inUse = true;
    free->valid = false;
    free->mark = 0;
    return *free;
}

// Copies the values that shape a layout into v, with slot 0 for Enabled. A rect fills slots 1 to
// 10, a fade group slot 1, a canvas slots 1 to 7; the rest is left untouched, so NeedsLayout,
// which compares all slots of the last two, depends on both arrays starting out equal there.
// Returns false for other kinds.
bool UISystem::ReadFields(const Component& c, uint32_t kind, float (&v)[11]) {
    v[0] = c.Enabled() ? 1.0f : 0.0f;
    if (kind & UIKind::Rect) {
        const auto& r = static_cast<const Placement&>(c);
        const Vec2 f[5] = {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
        for (int i = 0; i < 5; ++i) {
            // Pairs of x and y: anchorMin (i = 0) lands in slots 1 and 2, sizeDelta (i = 4) in 9
            // and 10.
            v[1 + 2 * i] = f[i].x;
            v[2 + 2 * i] = f[i].y;
        }
        return true;
    }
    if (kind & UIKind::FadeGroup) {
        v[1] = static_cast<const FadeGroup&>(c).alpha;
        return true;
    }
    if (kind & UIKind::Canvas) {
        const auto& k = static_cast<const Canvas&>(c);
        v[1] = k.overrideSorting ? 1.0f : 0.0f;
        v[2] = static_cast<float>(k.renderMode);
        v[3] = k.referenceResolution.x;
        v[4] = k.referenceResolution.y;
        v[5] = k.matchWidthOrHeight;
        v[6] = k.worldSize.x;
        v[7] = k.worldSize.y;
        return true;
    }
    return false;
}

// Records a component as the layout saw it, by raw pointer. A kind that ReadFields does not know,
// such as a plain graphic, adds nothing.
void UISystem::Snapshot(LayerCache& cache, const Component& c, uint32_t kind) {
    FieldState f;
    f.component = &c;
    f.kind = kind;
    if (ReadFields(c, kind, f.values)) cache.fields.push_back(f);
}

// This first test must stay ahead of the field loop, which follows the stored component pointers.
// It also catches a cache that was never laid out or got no watch bit.
bool UISystem::NeedsLayout(const LayerCache& cache, uint64_t changes) const {
    if (!cache.valid || !cache.mark || (changes & cache.mark)) return true;
    if (cache.screenWidth != Input::ScreenWidth() || cache.screenHeight != Input::ScreenHeight()) return true;
    // Unmarked: every component read is alive (a destruction marks its layer).
    for (const FieldState& f : cache.fields) {
        const float* v = f.values;
        if ((v[0] != 0.0f) != f.component->Enabled()) return true;
        // Compared as floats: a NaN never equals, which costs a needless layout, never a missed one.
        if (f.kind & UIKind::Rect) {
            const auto& r = static_cast<const Placement&>(*f.component);
            // The slots must match ReadFields: a rect field added there has to be compared here as
            // well.
            if (!(r.anchorMin.x == v[1] && r.anchorMin.y == v[2] && r.anchorMax.x == v[3] && r.anchorMax.y == v[4] &&
                  r.pivot.x == v[5] && r.pivot.y == v[6] && r.anchoredPosition.x == v[7] && r.anchoredPosition.y == v[8] &&
                  r.sizeDelta.x == v[9] && r.sizeDelta.y == v[10])) {
                return true;
            }
        } else {
            float now[11]{};
            ReadFields(*f.component, f.kind, now);
            // Slot 0, Enabled, was compared above.
            for (int i = 1; i < 11; ++i) {
                if (!(now[i] == v[i])) return true;
            }
        }
    }
    return false;
}

// Fills the cache from scratch. The mark has to be chosen before the first Watch call, because
// Watch passes it to the objects.
void UISystem::LayOut(LayerCache& cache) {
    Canvas& layer = *cache.canvas;
    if (!cache.mark && freeMarks_) {
        // With free bits 1100 this gives 0100, and the next line leaves 1000. A 65th layer finds
        // no bit and keeps mark 0.
        cache.mark = freeMarks_ & (~freeMarks_ + 1);  // the lowest free bit (none left: laid out every frame)
        freeMarks_ &= ~cache.mark;
    }
    cache.items.clear();
    cache.fields.clear();
    cache.screenWidth = Input::ScreenWidth();
    cache.screenHeight = Input::ScreenHeight();
    Object& root = layer.GetObject();
    // What lies above the root shapes the layer too: its groups' alpha, its transforms, its canvases.
    for (Object* p = root.Parent(); p; p = p->Parent()) {
        p->Watch(cache.mark);
        for (const auto& c : p->Components()) {
            if (!c->IsDestroyed()) Snapshot(cache, *c, UIKind::Of(*c));
        }
    }
    float alpha = 1.0f;
    // CollectLayer starts at the root and multiplies the root's own group in itself, so only the
    // groups above it are folded in here.
    if (root.Parent()) alpha = FadeGroup::AlphaOf(*root.Parent());  // groups above a nested layer
    CollectLayer(cache, root, alpha, {}, Affine::World(root.Parent()), true);
    cache.version = nextVersion_++;
    cache.valid = true;
    ++layersLaidOut_;
}

UISystem::Affine UISystem::Affine::Local(const Object& o) {
    const Quat q = o.LocalRotation();
    const Vec3 s = o.LocalScale();
    Affine a;
    a.t = o.LocalPosition();
    // With x, y and z at zero there is no turn, whatever the sign of w, and the scale alone goes
    // on the diagonal.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {  // most elements are not turned
        a.m[0][0] = s.x;
        a.m[1][1] = s.y;
        a.m[2][2] = s.z;
        return a;
    }
    // Each axis, scaled and then turned, becomes a column: m[i][j] is what component j of a point
    // adds to component i of the result.
    const Vec3 x = q.Rotate({s.x, 0.0f, 0.0f});
    const Vec3 y = q.Rotate({0.0f, s.y, 0.0f});
    const Vec3 z = q.Rotate({0.0f, 0.0f, s.z});
    a.m[0][0] = x.x, a.m[0][1] = y.x, a.m[0][2] = z.x;
    a.m[1][0] = x.y, a.m[1][1] = y.y, a.m[1][2] = z.y;
    a.m[2][0] = x.z, a.m[2][1] = y.z, a.m[2][2] = z.z;
    return a;
}

// Climbs to the top and combines on the way back, outermost first. LayOut calls it once per
// layout; below the root, CollectLayer hands the product down instead of climbing again for each
// object.
UISystem::Affine UISystem::Affine::World(const Object* o) {
    if (!o) return {};
    return World(o->Parent()).Then(Local(*o));
}

Vec3 UISystem::Affine::Apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

// Combines two transforms so that `local` acts first and this one second. With a parent scaled by
// 2 at x = 10, a child at x = 3 ends up at 2 * 3 + 10 = 16.
UISystem::Affine UISystem::Affine::Then(const Affine& local) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * local.m[0][j] + m[i][1] * local.m[1][j] + m[i][2] * local.m[2][j];
    }
    r.t = Apply(local.t);
    return r;
}

// Adds the items of an object and then those of its children, depth first, so children draw over
// their parent and later siblings over earlier ones. Alpha, rectangle and transform come from the
// parent and go on to the children with the object's own share worked in.
void UISystem::CollectLayer(LayerCache& cache, Object& o, float alpha, const Rect& parentRect, const Affine& parent,
                            bool layerRoot) {
    Canvas& layer = *cache.canvas;
    o.Watch(cache.mark);  // switching it on, or any other change, marks the layer
    if (!o.IsOn()) return;
    uint32_t present = 0;
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        const uint32_t k = UIKind::Of(*c);
        present |= k;
        // Taken before the return below, so a disabled canvas that hides its subtree is still
        // compared and its return is noticed.
        if (k & (UIKind::Canvas | UIKind::FadeGroup)) Snapshot(cache, *c, k);
        if ((k & UIKind::Canvas) && c.get() != &layer) {
            // A disabled canvas hides what it holds; one with its own sorting is a layer of its own.
            const auto& canvas = static_cast<const Canvas&>(*c);
            if (!canvas.Enabled() || canvas.overrideSorting) return;
        }
        if ((k & UIKind::FadeGroup) && c->Enabled()) {
            const float a = static_cast<const FadeGroup&>(*c).alpha;
            // Each group is clamped to 0..1 and then multiplied: 0.5 inside 0.5 gives 0.25, and
            // 1.7 counts as 1.
            alpha *= a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
        }
    }
    // The object's rectangle, from its parent's: what Placement::LocalRectOf finds, without climbing.
    Rect rect = parentRect;
    // LayOut passes an empty parentRect for the root, so the rectangle cannot be derived from it:
    // the canvas or placement lays itself out first, and LocalRectOf then reads the result.
    if (layerRoot) {
        if (layer.IsRoot()) {
            layer.Layout();
        } else if (Component* r = UIKind::Find(o, UIKind::Rect, false)) {
            static_cast<Placement*>(r)->Layout();
        }
        rect = Placement::LocalRectOf(o);
    } else if (present & UIKind::Rect) {
        // Disabled placements count too. An object without a placement passes its parent's
        // rectangle on unchanged.
        if (auto* r = static_cast<Placement*>(UIKind::Find(o, UIKind::Rect, false))) {
            r->LayoutIn(parentRect);
            rect = r->LocalRectIn(parentRect.Size());
        }
    }
    if (present & UIKind::Rect) {
        // After the layout: a move it took in is in anchoredPosition now.
        for (const auto& c : o.Components()) {
            if (!c->IsDestroyed() && (UIKind::Of(*c) & UIKind::Rect)) Snapshot(cache, *c, UIKind::Rect);
        }
    }
    // Read after the layout, which may just have moved the object.
    const Affine placed = parent.Then(Affine::Local(o));
    if (present & UIKind::Graphic) {
        // The corners go round the outline: bottom left, top left, top right, bottom right, in the
        // element's own units.
        const Vec3 local[4] = {{rect.min.x, rect.min.y, 0.0f}, {rect.min.x, rect.max.y, 0.0f},
                               {rect.max.x, rect.max.y, 0.0f}, {rect.max.x, rect.min.y, 0.0f}};
        DrawItem item;
        item.canvas = &layer;
        item.alpha = alpha;
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = placed.Apply(local[i]);
            // Depth is dropped; what covers what is decided by list order alone.
            item.corners[i] = {w.x, w.y};
        }
        for (const auto& c : o.Components()) {
            if (!Live(*c) || !(UIKind::Of(*c) & UIKind::Graphic)) continue;
            item.graphic = static_cast<Graphic*>(c.get());
            cache.items.push_back(item);
        }
    }
    for (const auto& child : o.Children()) CollectLayer(cache, *child, alpha, rect, placed, false);
}

// Returns the object of the topmost graphic that takes raycasts, contains the point and is not let
// through by its groups. Handlers play no part, so a plain picture with raycastTarget set covers a
// button beneath it.
Object* UISystem::Pick(Vec2 screen) {
    if (dirty_) Rebuild();
    const Camera* camera = nullptr;
    bool cameraLooked = false;
    for (size_t i = drawList_.size(); i-- > 0;) {
        const DrawItem& item = drawList_[i];
        Graphic* g = item.graphic;
        if (!g->raycastTarget || !Live(*g)) continue;
        Vec2 p = screen;
        if (item.canvas->renderMode == CanvasRenderMode::WorldSpace) {
            // The camera is looked up at most once per pick, and only when a world canvas is
            // reached. Without a camera, world items cannot be hit.
            if (!cameraLooked) {
                camera = Camera::Main();
                cameraLooked = true;
            }
            if (!camera) continue;
            const Vec3 w = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
            p = {w.x, w.y};
        }
        if (!Graphic::QuadContains(item.corners, p)) continue;
        if (!FadeGroup::BlocksRaycasts(g->GetObject())) continue;
        return &g->GetObject();
    }
    return nullptr;
}

// A 3D hit wins over a 2D shape at the same point, whatever their depths; 2D is asked only when
// the ray finds no object.
Object* UISystem::PickWorld(Vec2 screen) {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    RayHit hit;
    if (Physics3D::Raycast(camera->RayThrough(screen), hit) && hit.object) return hit.object;
    const Vec3 w = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
    if (Shape2D* c = Physics2D::OverlapPoint({w.x, w.y})) return &c->GetObject();
    return nullptr;
}

// The world is searched only where no interface element was hit. onInterface is always written,
// and Began uses it to decide on capturing the finger.
Object* UISystem::Under(Vec2 screen, bool& onInterface) {
    Object* hit = Pick(screen);
    onInterface = hit != nullptr;
    return hit ? hit : PickWorld(screen);
}

UISystem::Finger* UISystem::FindFinger(int id) {
    for (Finger& f : fingers_) {
        // A free slot's id means nothing, so `used` has to be tested with it.
        if (f.used && f.id == id) return &f;
    }
    return nullptr;
}

void UISystem::AfterInput() {
    dirty_ = true;  // the game may have changed the interface since the last layout
    // Touches still down set this again below; a used slot that stays unseen has lost its touch
    // and is ended after the loop.
    for (Finger& f : fingers_) f.seen = false;
    const std::vector<Touch>& touches = Input::AllTouches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        Finger* f = FindFinger(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                // A second Began for a held finger means its end never arrived. The old press is
                // closed as cancelled, so no click comes of it, before a slot is taken anew.
                if (f) Ended(*f, f->lastPosition, true);
                f = nullptr;
                for (Finger& free : fingers_) {
                    if (!free.used) {
                        f = &free;
                        break;
                    }
                }
                if (!f) break;  // more fingers than anyone has: the rest are the world's
                Began(*f, t.fingerId, t.position);
                f->seen = true;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!f) break;
                f->seen = true;
                // The position decides, not the phase: a Moved touch at the same place sends
                // nothing.
                if (t.position != f->lastPosition) Moved(*f, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Ended frees the slot, so the loop below does not end it a second time.
                if (f) Ended(*f, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // A finger the input forgot (a reset) ends as cancelled.
    for (Finger& f : fingers_) {
        if (f.used && !f.seen) Ended(f, f.lastPosition, true);
    }
}

// Moves the hover to `now`, which may be null. Going from button A to button B in one panel sends
// exit to A and enter to B; the panel holds both, so both loops stop before it and it hears
// nothing.
void UISystem::Hover(Finger& f, Object* now, const PointerEvent& e) {
    Object* before = f.hovered.get();
    if (before == now) return;
    // Leave what is no longer under the finger, from the element up to the shared ancestor.
    for (Object* o = before; o && !IsAncestorOrSelf(o, now); o = o->Parent()) {
        Send<IPointerExitHandler>(o, UIKind::PointerExit, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    for (Object* o = now; o && !IsAncestorOrSelf(o, before); o = o->Parent()) {
        Send<IPointerEnterHandler>(o, UIKind::PointerEnter, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
    f.hovered = now ? Ref<Object>(now) : Ref<Object>();
    dirty_ = true;
}

void UISystem::Began(Finger& f, int id, Vec2 pos) {
    // This clears `seen` as well, which is why AfterInput sets it after the call.
    f = Finger{};
    f.used = true;
    f.id = id;
    f.pressPosition = pos;
    f.lastPosition = pos;
    bool onInterface = false;
    Object* hit = Under(pos, onInterface);
    // The slot stays in use even over nothing, so later moves of this finger can still hover
    // elements.
    if (!hit) return;
    PointerEvent e{id, pos, pos, {}, hit, false};
    // Captured only when the element or an ancestor handles some pointer event; a press on a plain
    // picture or on a world object is not.
    if (onInterface && FindHandler(hit, UIKind::AnyHandler)) Input::CaptureFinger(id);
    Object* down = FindHandler(hit, UIKind::PointerDown);
    Object* click = FindHandler(hit, UIKind::PointerClick);
    // The search is for Drag alone: begin and end of a drag reach an object only if it, too, has a
    // drag handler.
    Object* drag = FindHandler(hit, UIKind::Drag);
    // `press` is who gets OnPointerUp: the down handler or, without one, the click handler. The
    // two may be different objects on the way up.
    if (down || click) f.press = Ref<Object>(down ? down : click);
    if (click) f.click = Ref<Object>(click);
    if (drag) f.drag = Ref<Object>(drag);
    f.eligibleForClick = click != nullptr;
    Hover(f, hit, e);
    Send<IPointerDownHandler>(down, UIKind::PointerDown, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    dirty_ = true;
}

void UISystem::Moved(Finger& f, Vec2 pos) {
    bool onInterface = false;
    Object* hit = Under(pos, onInterface);
    // Must be built before lastPosition is overwritten, or delta would be zero.
    PointerEvent e{f.id, pos, f.pressPosition, pos - f.lastPosition, hit, f.dragging};
    f.lastPosition = pos;
    Hover(f, hit, e);
    Object* drag = f.drag.get();
    if (!drag) return;
    // Measured from the press, so small moves add up: with a threshold of 10, two moves of 6 the
    // same way start the drag at the second. Coming back does not end it.
    if (!f.dragging && Vec2::Distance(pos, f.pressPosition) >= DragThreshold()) {
        f.dragging = true;
        e.dragging = true;
        Send<IBeginDragHandler>(drag, UIKind::BeginDrag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something else than what was pressed lifts the press: no click follows.
        if (Object* press = f.press.get(); press && press != drag) {
            Send<IPointerUpHandler>(press, UIKind::PointerUp, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Emptied so that Ended sends no second OnPointerUp. When the pressed object is itself
            // the dragged one, the press stays and a click can still follow.
            f.press.reset();
            f.eligibleForClick = false;
        }
    }
    if (f.dragging) {
        // The move that begins a drag also sends the first OnDrag. The reference is read again
        // because the handlers called above may have changed what it gives.
        if (Object* d = f.drag.get()) Send<IDragHandler>(d, UIKind::Drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    }
    dirty_ = true;
}

// Sends up, click, end of drag and exit in that order, then frees the slot. A cancelled finger
// misses only the click; up and end of drag still go out, so whatever they began gets its end.
void UISystem::Ended(Finger& f, Vec2 pos, bool canceled) {
    bool onInterface = false;
    Object* hit = f.press || f.click || f.drag || f.hovered ? Under(pos, onInterface) : nullptr;
    PointerEvent e{f.id, pos, f.pressPosition, pos - f.lastPosition, hit, f.dragging};
    if (Object* press = f.press.get()) {
        Send<IPointerUpHandler>(press, UIKind::PointerUp, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    }
    // The release must lead, by the same climb as the press, to the same click handler: letting go
    // over another child of the button counts, letting go beside it does not.
    if (Object* click = f.click.get(); click && !canceled && f.eligibleForClick && FindHandler(hit, UIKind::PointerClick) == click) {
        Send<IPointerClickHandler>(click, UIKind::PointerClick, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (Object* drag = f.drag.get(); drag && f.dragging) {
        Send<IEndDragHandler>(drag, UIKind::EndDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    Hover(f, nullptr, e);  // a lifted finger is over nothing
    f = Finger{};
    dirty_ = true;
}

// Runs whatever dirty_ says, so changes made after the last pick still reach the draw list. Layers
// that did not change cost only the comparison.
void UISystem::EndOfFrame() { Rebuild(); }

}  // namespace engine
