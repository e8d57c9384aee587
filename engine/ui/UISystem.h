#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Object;

/// The interface's frame steps.
///  - After input: hit-tests the frame's touches (all of them, captured ones included; the
///    mouse arrives as finger 0) against the active raycast-target graphics, topmost first
///    (screen canvases before world canvases, higher sortOrder first, later in the draw
///    order first), and sends pointer events to the handlers on the hit object or the
///    nearest ancestor that has one. A touch that begins on an element with a pointer
///    handler (a button, a drag handler, an event trigger) is captured, so the world's
///    Input::Touches() does not see it. A button is pressed when its finger lifts over it.
///    Where no interface element is hit, the world object under the finger (see PickWorld)
///    gets the pointer events instead (dragging scene objects), without capturing the finger.
///  - End of frame: lays out the canvases and Placements and rebuilds the draw list, but only
///    the canvas layers where something that shapes them changed since their last layout: the
///    objects of a layer (and those above its root) are watched (Object::Watch), so a change of
///    their transform, on flag, children, components or enabled flags marks the layer; the
///    fields of its Placements, FadeGroups and Canvases and the screen size are compared with
///    the values of the last layout. An unchanged layer keeps its draw items (and the painter
///    its quads, see Layers()).
class UISystem : public System {
public:
    /// One graphic to draw and the canvas layer it belongs to.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        /// The alpha of the canvas groups above it (multiply DrawColor().a by it).
        float alpha = 1.0f;
        /// Its rectangle's corners in the canvas's space (screen pixels, or world units for a
        /// world canvas): bottom-left, top-left, top-right, bottom-right.
        Vec2 corners[4]{};
    };

    /// The running interface system, or nullptr.
    static UISystem* Current() { return current_; }

    void Start(const EngineConfig& config) override;
    void AfterInput() override;
    void EndOfFrame() override;
    void Stop() override;

    /// The graphics to draw this frame, back to front: world canvases first, then screen
    /// canvases, each group by sortOrder, each canvas in hierarchy order (a parent before its
    /// children, siblings in order). Valid from the end of the frame until the next frame
    /// begins (the renderer reads it in its render step).
    const std::vector<DrawItem>& DrawList() const { return drawList_; }
    /// One canvas layer's part of the draw list, with the version of its layout: a new
    /// version at every layout of the layer, never reused (by any layer).
    struct Layer {
        Canvas* canvas = nullptr;
        size_t first = 0;
        size_t count = 0;
        uint64_t version = 0;
    };
    /// The layers of DrawList(), in its order.
    const std::vector<Layer>& Layers() const { return layerList_; }
    /// Lays out the canvas layers that changed and rebuilds the draw list now.
    void Rebuild();
    /// Layer layouts done so far (tests: an unchanged frame lays nothing out).
    uint64_t LayersLaidOut() const { return layersLaidOut_; }
    /// The topmost raycast-target graphic's object under a screen point, or nullptr.
    Object* Pick(Vec2 screen);
    /// The world object under a screen point: the nearest 3D shape along the main camera's
    /// ray, else the first 2D shape at the camera's world point; nullptr without either.
    static Object* PickWorld(Vec2 screen);

    /// Pixels a finger must move before a drag begins (scaled with the screen's height from 10 at 960).
    float DragThreshold() const;

private:
    struct Finger {
        bool used = false;
        int id = 0;
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        Ref<Object> press;     // the object whose down/up handlers got the press
        Ref<Object> click;     // the object with the click handler pressed
        Ref<Object> drag;      // the object with the drag handler
        Ref<Object> hovered;   // the topmost element under the finger
        bool dragging = false;
        bool eligibleForClick = false;
        bool seen = false;
    };
    /// An object's placement: world = m * local + t (3 x 3 linear part, row-major).
    struct Affine {
        float m[3][3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Vec3 t{};
        Vec3 Apply(Vec3 p) const;
        Affine Then(const Affine& local) const;
        static Affine Local(const Object& o);
        static Affine World(const Object* o);
    };
    /// A Placement's, FadeGroup's or Canvas's fields as the last layout saw them.
    struct FieldState {
        const Component* component = nullptr;
        uint32_t kind = 0;
        float values[11]{};
    };
    /// What a layer's last layout made and what it read.
    struct LayerCache {
        Canvas* canvas = nullptr;
        uint64_t sequence = 0;  // the canvas object's (a new canvas at a freed one's address differs)
        uint64_t mark = 0;      // its watch bit; 0: none left, laid out every frame
        uint64_t version = 0;
        bool inUse = false;
        bool valid = false;
        int screenWidth = 0;
        int screenHeight = 0;
        std::vector<DrawItem> items;
        std::vector<FieldState> fields;
    };
    LayerCache& NewCache(Canvas& canvas);
    bool NeedsLayout(const LayerCache& cache, uint64_t changes) const;
    void LayOut(LayerCache& cache);
    void Snapshot(LayerCache& cache, const Component& c, uint32_t kind);
    static bool ReadFields(const Component& c, uint32_t kind, float (&out)[11]);
    void CollectLayer(LayerCache& cache, Object& o, float alpha, const Rect& parentRect, const Affine& parent, bool layerRoot);
    Finger* FindFinger(int id);
    void Began(Finger& f, int id, Vec2 pos);
    void Moved(Finger& f, Vec2 pos);
    void Ended(Finger& f, Vec2 pos, bool canceled);
    void Hover(Finger& f, Object* now, const PointerEvent& e);
    /// The interface element under the point, else the world object; onInterface says which.
    Object* Under(Vec2 screen, bool& onInterface);

    std::vector<DrawItem> drawList_;
    std::vector<Canvas*> layers_;
    std::vector<Layer> layerList_;
    std::vector<LayerCache*> layerCaches_;  // the caches of layers_, in its order
    std::vector<std::unique_ptr<LayerCache>> caches_;
    uint64_t freeMarks_ = ~uint64_t{0};
    uint64_t pendingChanges_ = 0;
    static inline uint64_t nextVersion_ = 1;  // versions are never reused, by any run
    uint64_t layersLaidOut_ = 0;
    std::array<Finger, 10> fingers_{};
    bool dirty_ = true;
    static UISystem* current_;
};

}  // namespace engine
