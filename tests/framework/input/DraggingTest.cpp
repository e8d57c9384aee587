// Dragging: drop targets found under the dragged object, hovering, leaving and dropping, and the
// plain draggers that follow the pointer.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxShape2D.h"
#include "engine/ui/PointerEvent.h"
#include "framework/input/Drag.h"
#include "framework/input/Dragable.h"
#include "framework/input/DraggableObject.h"
#include "framework/input/ISceneObjectDropHandler.h"
#include "tests/support/EngineFixture.h"

namespace {

using Kestro::Inputs::DraggableObject;

std::string calls;  // what the targets and the dragged object were told, in order

void Note(const std::string& s) { calls += (calls.empty() ? "" : " ") + s; }
std::string Name(engine::Object* o) { return o ? o->Name() : "none"; }

/// A drop target that accepts or refuses, and may destroy itself when something is dropped on it.
class Target : public engine::Component, public Kestro::Inputs::ISceneObjectDropHandler {
public:
    bool accept = true;
    bool destroyOnDrop = false;
    bool OnDragHover(engine::Object* go) override {
        Note(GetObject().Name() + ".hover(" + Name(go) + ")");
        return accept;
    }
    void OnDragOut() override { Note(GetObject().Name() + ".out"); }
    void OnDrop(engine::Object* go) override {
        Note(GetObject().Name() + ".drop(" + Name(go) + ")");
        if (destroyOnDrop) engine::World::Current().Destroy(&GetObject());
    }
};

class Dragged : public DraggableObject {
public:
    void OnHoverEnter(engine::Object* go) override { Note("enter(" + Name(go) + ")"); }
    void OnHoverExit(engine::Object* go) override { Note("exit(" + Name(go) + ")"); }
    void OnReleased(engine::Object* go) override { Note("released(" + Name(go) + ")"); }
};

class DraggingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        engine::Object* cam = World().CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera_ = cam->AttachComponent<engine::Camera>();
        dragged_ = World().CreateObject("Bottle")->AttachComponent<Dragged>();
    }
    /// A 1 x 1 target box centred at (x, y), nearer the camera for lower z.
    Target* MakeTarget(const char* name, float x, float y, float z, bool accept) {
        engine::Object* o = World().CreateObject(name);
        o->SetPosition({x, y, z});
        o->AttachComponent<engine::BoxShape2D>();
        auto* t = o->AttachComponent<Target>();
        t->accept = accept;
        return t;
    }
    /// Drags to the screen point over world (x, y) and returns what was told.
    std::string DragTo(float x, float y) {
        calls.clear();
        engine::PointerEvent e;
        e.position = camera_->WorldToScreen({x, y, 0}).xy();
        dragged_->OnDrag(e);
        return calls;
    }
    std::string Release() {
        calls.clear();
        dragged_->OnEndDrag(engine::PointerEvent{});
        return calls;
    }
    engine::Camera* camera_ = nullptr;
    Dragged* dragged_ = nullptr;
};

TEST_F(DraggingTest, HoversLeavesAndDrops) {
    MakeTarget("Refuses", 0, 0, -1, false);  // nearer: asked first
    MakeTarget("Bin", 0, 0, 1, true);
    MakeTarget("Crate", 3, 0, 0, true);
    Frames(1);

    EXPECT_EQ(DragTo(0, 0), "Refuses.hover(Bottle) Bin.hover(Bottle) enter(Bin)");
    // The object sits 10 units beyond the near plane, under the pointer.
    EXPECT_NEAR(dragged_->GetObject().Position().z, -10.0f + camera_->nearClipPlane + 10.0f, 1e-4f);
    EXPECT_EQ(DragTo(0.2f, 0.1f), "Refuses.hover(Bottle) Bin.hover(Bottle)") << "entered once";
    EXPECT_EQ(DragTo(3, 0), "Crate.hover(Bottle) Bin.out exit(Bin) enter(Crate)");
    EXPECT_EQ(DragTo(-3, 0), "Crate.out exit(Crate)");
    EXPECT_EQ(dragged_->CurrentTarget(), nullptr);
    EXPECT_EQ(Release(), "released(none)");

    EXPECT_EQ(DragTo(3, 0), "Crate.hover(Bottle) enter(Crate)");
    EXPECT_EQ(Release(), "Crate.drop(Bottle) Crate.out released(Crate)");
    // The target is kept after the drop: the next drag leaves it once more.
    EXPECT_EQ(DragTo(-3, 0), "Crate.out exit(Crate)");
}

TEST_F(DraggingTest, ATargetDestroyedByItsDropGetsNoFurtherCalls) {
    Target* crate = MakeTarget("Crate", 3, 0, 0, true);
    crate->destroyOnDrop = true;
    Frames(1);
    EXPECT_EQ(DragTo(3, 0), "Crate.hover(Bottle) enter(Crate)");
    EXPECT_EQ(Release(), "Crate.drop(Bottle) Crate.out released(Crate)");
    // Before and after the end of the frame that destroys it.
    EXPECT_EQ(DragTo(-3, 0), "");
    Frames(1);
    EXPECT_EQ(DragTo(-3, 0), "");
    EXPECT_EQ(DragTo(3, 0), "");
    EXPECT_EQ(Release(), "released(none)");
}

TEST_F(DraggingTest, DragAndDragableFollowThePointer) {
    auto* drag = World().CreateObject("Chip")->AttachComponent<Kestro::Inputs::Drag>();
    auto* dragable = World().CreateObject("Ball")->AttachComponent<Dragable>();
    engine::PointerEvent e;
    e.position = {100, 200};
    drag->OnDrag(e);
    EXPECT_EQ(drag->GetObject().Position(), (engine::Vec3{100, 200, 0}));

    struct Fingers : engine::InputSource {
        int count = 1;
        void Feed(int64_t) override {
            for (int i = 0; i < count; ++i) engine::Input::FingerDown(i, {270, 480});
        }
    } fingers;
    Engine().AddInputSource(&fingers);
    Frames(1);
    e.position = camera_->WorldToScreen({1, 2, 0}).xy();
    dragable->OnDrag(e);
    const engine::Vec3 at = dragable->GetObject().Position();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);  // 10 in front of the camera at z -10
    // A second finger down: ignored.
    fingers.count = 2;
    Frames(1);
    e.position = camera_->WorldToScreen({-1, -2, 0}).xy();
    dragable->OnDrag(e);
    EXPECT_EQ(dragable->GetObject().Position(), at);
    Engine().RemoveInputSource(&fingers);
}

}  // namespace
