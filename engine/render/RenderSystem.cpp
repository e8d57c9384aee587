#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/IEngine.h"
#include "engine/core/DormantScene.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/FontName.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/gl/RenderDevice.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_SYSTEM(RenderSystem, 900);

namespace {

/// The hidden window and device of headless runs: made on the first screenshot and kept
/// for the rest of the process, so that one test program's engines share one context.
struct Offscreen {
    GlWindow window;
    RenderDevice device;
    bool tried = false;
    bool ready = false;
    std::string error;
};

Offscreen& SharedOffscreen() {
    static Offscreen* shared = new Offscreen();  // lives until the process ends
    return *shared;
}

/// Above this many view pixels a 1x texel the first draw swaps in the 2x picture (1.41, see
/// RenderDevice::ForScale); a margin keeps a guess from the scene data on the safe side.
constexpr float kSharpAheadPixelsPerTexel = 1.6f;

/// The most a frame spends uploading pictures decoded ahead that it does not draw yet.
constexpr double kUploadSecondsPerFrame = 0.002;

/// The pictures LookAhead held for a scene's first frame, settled after it.
std::vector<std::string>& HeldAhead() {
    static std::vector<std::string> names;
    return names;
}

/// No frame was shown yet: the scenes read now start the run.
bool& BeforeFirstFrame() {
    static bool before = true;
    return before;
}

/// An object of a read scene where its data puts it: world position and scale, when no
/// object above it (nor itself) is turned.
struct Placed {
    const Object* object = nullptr;
    Vec3 position{};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool turned = false;
};

/// Calls `visit` for each object of a read scene that is on in the hierarchy, placed.
template <typename Visit>
void ForEachPlaced(const DormantScene& scene, Visit visit) {
    std::vector<Placed> stack;
    for (const auto& root : scene.built) stack.push_back({root.get(), {}, 1.0f, 1.0f, false});
    while (!stack.empty()) {
        Placed p = stack.back();
        stack.pop_back();
        const Object* o = p.object;
        if (!o->SwitchedOn()) continue;
        const Vec3 local = o->LocalPosition();
        const Vec3 scale = o->LocalScale();
        const Quat rotation = o->LocalRotation();
        p.position = {p.position.x + p.scaleX * local.x, p.position.y + p.scaleY * local.y, p.position.z + local.z};
        p.scaleX *= scale.x;
        p.scaleY *= scale.y;
        p.turned = p.turned || std::fabs(rotation.w) < 0.99999f;
        visit(p);
        for (const auto& child : o->Children()) stack.push_back({child.get(), p.position, p.scaleX, p.scaleY, p.turned});
    }
}

/// What a read scene's main camera will show: the world box and view pixels per unit (0 when
/// the scene has no camera of its own, or it is turned).
struct View {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    float pixelsPerUnit = 0.0f;
};

View MainView(const DormantScene& scene) {
    View view;
    ForEachPlaced(scene, [&](const Placed& p) {
        if (view.pixelsPerUnit > 0.0f || p.turned || p.object->Tag() != "MainCamera") return;
        for (const auto& c : p.object->Components()) {
            const auto* camera = dynamic_cast<const Camera*>(c.get());
            if (!camera || !camera->Enabled() || !(camera->orthographicSize > 0.0f) || Input::ScreenHeight() <= 0) continue;
            const float halfHeight = camera->orthographicSize;
            const float halfWidth = halfHeight * static_cast<float>(Input::ScreenWidth()) / static_cast<float>(Input::ScreenHeight());
            view = {p.position.x - halfWidth, p.position.x + halfWidth, p.position.y - halfHeight, p.position.y + halfHeight,
                    static_cast<float>(Input::ScreenHeight()) / camera->ViewHeight()};
            return;
        }
    });
    return view;
}

/// Looks ahead at a read scene, so that its first frame finds its pictures decoded: queues the
/// pictures of the interface images it may show as it starts (enabled, on objects on in the
/// hierarchy) when it starts the run, and asks for the 2x picture of a sprite in view that will stand well past the 1x
/// texels' size at its scale (as the first draw would swap it in; see RenderDevice::ForScale).
/// Both are held for that first frame: what it did not draw is given up after it (a panel its
/// creation steps hid, a sprite moved away), so the pictures kept are those kept before.
void LookAhead(const DormantScene& scene) {
    ImageLoader* loader = ImageLoader::Listening();
    if (!loader) return;
    const View view = SpriteCatalog::Density() == 1 ? MainView(scene) : View{};
    ForEachPlaced(scene, [&](const Placed& p) {
        for (const auto& c : p.object->Components()) {
            if (!c->Enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get()); image && !image->sprite.empty()) {
                // Only for the run's first frame: a scene read later, while another shows, would
                // hold its pictures decoded beside that scene's textures until it starts.
                if (BeforeFirstFrame()) {
                    loader->PrefetchHeld(image->sprite);
                    HeldAhead().push_back(image->sprite);
                }
                continue;
            }
            const auto* sprite = dynamic_cast<const Sprite*>(c.get());
            int w = 0;
            int h = 0;
            if (!sprite || p.turned || !(view.pixelsPerUnit > 0.0f) || !SpriteCatalog::PixelSize(sprite->sprite.name, w, h)) {
                continue;
            }
            // A 1x texel is 2 pixels of the 2x picture, which is drawn at kPixelsPerUnit.
            const float scale = std::min(std::fabs(p.scaleX), std::fabs(p.scaleY));
            const float pixelsPerTexel = view.pixelsPerUnit * scale * 2.0f / SpriteCatalog::kPixelsPerUnit;
            // In view, whatever its pivot: the box its picture could cover about its position.
            const float reachX = std::fabs(p.scaleX) * static_cast<float>(w) / SpriteCatalog::kPixelsPerUnit;
            const float reachY = std::fabs(p.scaleY) * static_cast<float>(h) / SpriteCatalog::kPixelsPerUnit;
            const bool inView = p.position.x + reachX > view.left && p.position.x - reachX < view.right &&
                                p.position.y + reachY > view.bottom && p.position.y - reachY < view.top;
            if (pixelsPerTexel > kSharpAheadPixelsPerTexel && inView) {
                loader->PrefetchSharp(sprite->sprite.name);
                HeldAhead().push_back(sprite->sprite.name);
            }
        }
    });
}

}  // namespace

void RenderSystem::Start(const EngineConfig& config) {
    config_ = config;
    // The game's screen is the letterboxed view, in a window and headless alike.
    const ViewRect view = GameView::Letterbox(config.width, config.height);
    Input::SetScreenSize(view.width, view.height);
    // The art set, once: by the window's pixels (the drawing size of headless runs). An engine
    // made before its window takes the size asked for, and is corrected when the window's
    // device is made (see EnsureDevice).
    int viewHeight = view.height;
    if (!config.headless && GlWindow::Current()) viewHeight = GlWindow::Current()->View().height;
    SpriteCatalog::SetDensity(SpriteCatalog::DensityForView(viewHeight));
    if (!config.headless) {
        // Window runs read pictures while scenes are built: every sprite that scene data names,
        // and the interface pictures that a scene read shows as it starts.
        loader_.Start(2);
        BeforeFirstFrame() = true;
        World::SetReadHook(&LookAhead);
        // fontconfig reads the system's font lists for some milliseconds: meanwhile, not before.
        fontCheck_ = std::async(std::launch::async, [] { return FontName::Problem(FontName::kRegular); });
    }
}

void RenderSystem::Animate() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::RealDeltaTime();
    // A snapshot: an effect may be enabled or disabled by another one's step.
    const auto& systems = ParticleSystem::Active();
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* p = systems[i];
        p->Simulate(p->useRealTime ? unscaled : scaled);
    }
}

bool RenderSystem::EnsureDevice(std::string& error) {
    if (device_) return true;
    if (failed_) return (error = failure_, false);
    if (!config_.headless && GlWindow::Current()) {
        window_ = GlWindow::Current();
        window_->MakeCurrent();
        // The window may hold more pixels than asked for (a high-density display): the set
        // chosen before it opened gives way (pictures decoded for the other set are decoded again).
        SpriteCatalog::SetDensity(SpriteCatalog::DensityForView(window_->View().height));
        ownDevice_ = std::make_unique<RenderDevice>();
        if (ownDevice_->Init(error)) {
            device_ = ownDevice_.get();
            // Pictures already uploaded are not decoded again when scene data names them.
            loader_.SetHolder([](void* device, std::string_view name) {
                return static_cast<RenderDevice*>(device)->Textures().Holds(name);
            }, device_);
            return true;
        }
        ownDevice_.reset();
    } else {
        Offscreen& off = SharedOffscreen();
        if (!off.tried) {
            off.tried = true;
            WindowOptions options;
            options.width = 64;  // drawing goes to offscreen images; the window only holds the context
            options.height = 64;
            options.visible = false;
            options.preferOffscreenDriver = true;
            off.ready = off.window.Open(options, off.error) && off.device.Init(off.error);
        }
        if (off.ready) {
            window_ = &off.window;
            device_ = &off.device;
            window_->MakeCurrent();
            return true;
        }
        error = off.error;
    }
    failed_ = true;
    failure_ = error;
    return false;
}

void RenderSystem::DrawingSize(int& width, int& height) const {
    if (!config_.headless && window_ && window_->Visible()) {
        window_->DrawableSize(width, height);
    } else {
        width = config_.width;
        height = config_.height;
    }
    width = std::max(1, width);
    height = std::max(1, height);
}

void RenderSystem::ReportFont() {
    if (!fontCheck_.valid()) return;
    const std::string font = fontCheck_.get();
    if (!font.empty()) Log::Error("render: text labels cannot be drawn: " + font);
}

bool RenderSystem::DrawNow(std::string& error) {
    ReportFont();
    if (!EnsureDevice(error)) return false;
    window_->MakeCurrent();
    device_->WaitForFrameSlot();
    // Textures live with the scenes that draw them: a switch starts a new count of what is
    // drawn, and after the new scene's first frame the old scene's pictures go.
    const World* world = World::CurrentOrNull();
    const Scene* scene = world ? world->ActiveScene() : nullptr;
    if (sweepDue_) {
        sweepDue_ = false;
        if (device_->Textures().SweepUnused()) device_->RenewGeneration();
    }
    const bool switched = scene != lastScene_;
    if (switched) {
        lastScene_ = scene;
        device_->Textures().SceneSwitched();
        // What the old scene alone drew goes now, before the new scene's pictures go up beside
        // it: everything but what live renderers and interface images show and scene data named.
        shown_.clear();
        for (const Renderer* r : Renderer::Active()) {
            if (!r->PictureName().empty()) shown_.push_back(r->PictureName());
        }
        if (UISystem* ui = UISystem::Current()) {
            for (const UISystem::DrawItem& item : ui->DrawList()) {
                const auto* image = dynamic_cast<const Image*>(item.graphic);
                if (image && !image->sprite.empty()) shown_.push_back(image->sprite);
            }
        }
        device_->Textures().SweepBeforeFirstFrame(shown_);
        device_->RenewGeneration();
        sweepDue_ = true;
        // What the first frame shows and nothing decoded yet (interface images are not decoded
        // ahead while another scene shows) is decoded by the loader's threads beside this one,
        // rather than one picture after another here; what the frame does not take is given up.
        if (ImageLoader* loader = ImageLoader::Listening()) {
            for (std::string_view name : shown_) {
                if (device_->Textures().Holds(name)) continue;
                loader->PrefetchHeld(name);
                HeldAhead().emplace_back(name);
            }
        }
    }
    // Pictures decoded ahead go up a few at a time: a scene's first frame takes only those it
    // draws (the rest would hold it back), and later frames spend at most a couple of ms each.
    if (!switched) device_->Textures().UploadReady(kUploadSecondsPerFrame);
    int width = 0;
    int height = 0;
    DrawingSize(width, height);
    const ViewRect view = GameView::Letterbox(width, height);
    device_->SetFrame(static_cast<float>(Time::GameTime()), view.width, view.height);
    lastImage_ = -1;
    const bool toWindow = !config_.headless && window_->Visible();
    const bool drawn = DrawView(view, toWindow, width, height);
    if (toWindow) BeforeFirstFrame() = false;
    if (switched) {
        if (ImageLoader* loader = ImageLoader::Listening()) {
            for (const std::string& name : HeldAhead()) loader->Settle(name);
        }
        HeldAhead().clear();
    }
    if (!drawn) return (error = "the frame could not be drawn", false);
    lastView_ = view;
    lastWidth_ = width;
    lastHeight_ = height;
    lastDrawCalls_ = device_->DrawCalls();
    lastQuads_ = device_->Quads();
    return true;
}

void RenderSystem::Render() {
    const int64_t frame = Time::FrameCount();
    bool shotDue = false;
    for (const auto& s : config_.screenshots) shotDue = shotDue || s.first == frame;
    const IEngine* engine = IEngine::Current();
    const bool shown = !config_.headless && (!engine || engine->DrawsThisFrame());
    lastRenderSeconds_ = 0.0;
    lastFrameWait_ = 0.0;
    if (!shown && !shotDue) return;

    const auto started = std::chrono::steady_clock::now();
    std::string error;
    if (!DrawNow(error)) {
        for (const auto& s : config_.screenshots) {
            if (s.first != frame) continue;
            Log::Error("screenshot " + s.second + ": cannot draw: " + error);
            ++screenshotsFailed_;
        }
        return;
    }
    for (const auto& s : config_.screenshots) {
        if (s.first != frame) continue;
        std::string why;
        const bool saved = lastInWindow_ ? Screenshot::SaveWindow(s.second, lastWidth_, lastHeight_, why)
                                         : Screenshot::Save(s.second, device_->Target(lastImage_), lastView_, lastWidth_,
                                                            lastHeight_, why);
        if (!saved) {
            Log::Error("screenshot " + s.second + ": " + why);
            ++screenshotsFailed_;
        }
    }
    if (shown) {
        Present(lastImage_, lastView_, lastWidth_, lastHeight_);
        if (!firstPresent_) firstPresent_ = std::chrono::steady_clock::now();
    }
    device_->EndFrame();
    lastFrameWait_ = device_->LastFrameWait();
    lastRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool RenderSystem::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!device_ || lastImage_ < 0) return false;
    window_->MakeCurrent();
    width = lastWidth_;
    height = lastHeight_;
    if (lastInWindow_) {
        Screenshot::ReadWindow(width, height, rgba);
        return true;
    }
    std::vector<uint8_t> view;
    Screenshot::Read(device_->Target(lastImage_), view);
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    const int top = height - lastView_.y - lastView_.height;
    for (int y = 0; y < lastView_.height; ++y) {
        for (int x = 0; x < lastView_.width; ++x) {
            const size_t s = (static_cast<size_t>(y) * static_cast<size_t>(lastView_.width) + static_cast<size_t>(x)) * 4;
            const size_t d =
                (static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(lastView_.x + x)) * 4;
            rgba[d + 0] = view[s + 0];
            rgba[d + 1] = view[s + 1];
            rgba[d + 2] = view[s + 2];
        }
    }
    return true;
}

bool RenderSystem::DrawView(const ViewRect& view, bool toWindow, int width, int height) {
    RenderDevice& device = *device_;
    Camera* camera = Camera::Main();
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    // Effects that read the camera's picture need it offscreen; without them (none, or only
    // overlays) a window run draws straight into the window: software GL pays dearly for each
    // full-screen copy, and more for reading an image drawn in the same frame.
    bool hasEffects = false;
    bool readsPicture = false;
    if (camera) {
        for (const auto& c : camera->GetObject().Components()) {
            auto* effect = dynamic_cast<IImageEffect*>(c.get());
            if (!effect || !c->IsOnAndEnabled() || !effect->DrawsThisFrame()) continue;
            hasEffects = true;
            readsPicture = readsPicture || effect->ReadsPicture();
        }
    }
    bool inWindow = toWindow && !readsPicture;
    const bool lastWorldOnly = worldOnly_;
    worldOnly_ = true;
    if (inWindow) {
        // No offscreen image this frame: the ones an earlier scene's effects made go.
        device.Target(0).Release();
        device.Target(1).Release();
        device.BeginWindow(view, width, height, &bg);
    } else {
        RenderTarget& first = device.Target(world_);
        if (!first.Resize(view.width, view.height)) {
            Log::Error("render: cannot make a " + std::to_string(view.width) + "x" + std::to_string(view.height) +
                       " offscreen image");
            return false;
        }
    }
    int image = world_;
    bool cleared = inWindow;
    auto clear = [&] {
        if (cleared) return;
        cleared = true;
        device.Target(world_).Bind();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    if (camera) {
        // 1. The world, in drawing order.
        const Vec3 eye = camera->GetObject().Position();
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * static_cast<float>(view.width) / static_cast<float>(view.height);
        DrawContext ctx;
        ctx.device = &device;
        ctx.generation = device.Generation();
        ctx.viewLeft = eye.x - halfWidth;
        ctx.viewRight = eye.x + halfWidth;
        ctx.viewBottom = eye.y - halfHeight;
        ctx.viewTop = eye.y + halfHeight;
        entries_.clear();
        const auto& renderers = Renderer::Active();
        if (entries_.capacity() < renderers.size()) entries_.reserve(renderers.size() + 64);
        for (Renderer* r : renderers) {
            if (!r->Prepare(ctx)) continue;
            entries_.push_back({r->sortingLayer, r->sortingOrder, r->GetObject().Position().z - eye.z, r->BatchTexture(),
                                r->Sequence(), r});
        }
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;  // farther first
            if (a.texture != b.texture) return a.texture < b.texture;
            return a.sequence < b.sequence;
        });
        const Matrix4 worldMatrix = Matrix4::Ortho(ctx.viewLeft, ctx.viewRight, ctx.viewBottom, ctx.viewTop);
        size_t start = 0;
        if (!toWindow || inWindow) {
            // Kept only for window frames drawn offscreen because an effect reads them: a
            // frame drawn once (a screenshot) or straight into the window gains nothing.
            backdropReady_ = false;
            device.BackdropImage().Release();
        } else if (CopyBackdrop(ctx, worldMatrix, bg, view, lastWorldOnly)) {
            cleared = true;
            start = 1;
            image = world_;
        }
        clear();
        device.Begin(worldMatrix);
        for (size_t i = start; i < entries_.size(); ++i) entries_[i].renderer->Draw(ctx);
        device.Flush();
        // World canvases stand in the world, over its sprites.
        painter_.Paint(device, UiPainter::Pass::World, worldMatrix,
                       static_cast<float>(view.height) / (2.0f * halfHeight));

        // 2. The camera's image effects, in component order; the last pass, and the overlays
        // after it, may end in the window.
        if (hasEffects) {
            chain_.Begin(device, inWindow ? -1 : world_, toWindow, view, width, height);
            for (const auto& c : camera->GetObject().Components()) {
                auto* effect = dynamic_cast<IImageEffect*>(c.get());
                if (!effect || !c->IsOnAndEnabled()) continue;
                ImageEffectContext fx(chain_);
                effect->RenderImage(fx);
            }
            // What the interface covers with opaque pixels need not be drawn by a pass into the window.
            ViewRect covered{};
            if (toWindow) painter_.OpaqueCover(device, view.width, view.height, covered);
            inWindow = chain_.Finish(covered);
            image = chain_.Image();
            // Ping-ponging passes draw into both images.
            worldOnly_ = chain_.Passes() <= (inWindow ? 1 : 0);
        }
    }
    clear();
    // 3. The screen canvases, over everything, in view pixels.
    if (!inWindow) device.Target(image).Bind();
    painter_.Paint(device, UiPainter::Pass::Screen,
                   Matrix4::Ortho(0.0f, static_cast<float>(view.width), 0.0f, static_cast<float>(view.height)), 1.0f,
                   view.width, view.height);
    painter_.EndFrame();
    lastInWindow_ = inWindow;
    lastImage_ = image;
    return true;
}

bool RenderSystem::Backdrop::operator==(const Backdrop& o) const {
    if (renderer != o.renderer || texture != o.texture || version != o.version || generation != o.generation || width != o.width ||
        height != o.height || matrix != o.matrix || background.r != o.background.r || background.g != o.background.g ||
        background.b != o.background.b) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = quad[i];
        const Vertex& b = o.quad[i];
        if (a.x != b.x || a.y != b.y || a.u != b.u || a.v != b.v || a.rgba != b.rgba) return false;
    }
    return true;
}

bool RenderSystem::CopyBackdrop(DrawContext& ctx, const Matrix4& matrix, const Color& background, const ViewRect& view,
                                bool spare) {
    // Most scenes start with a picture over the whole view that stays put (sky, desert,
    // sea): drawing it samples a texture at every pixel, the dearest thing software GL does,
    // while copying what it drew last time is a plain copy of memory. Only a sprite with the
    // standard material qualifies: its corners and texture say all that it draws.
    auto* sprite = entries_.empty() ? nullptr : dynamic_cast<Sprite*>(entries_[0].renderer);
    if (!sprite || sprite->DrawMaterial()) {
        backdropReady_ = false;
        lastBackdrop_ = Backdrop{};
        return false;
    }
    Backdrop now;
    now.renderer = sprite;
    for (int i = 0; i < 4; ++i) now.quad[i] = sprite->Quad()[i];
    now.texture = sprite->BatchTexture();
    now.version = sprite->DrawnTexture() ? sprite->DrawnTexture()->version : 0;
    now.generation = ctx.generation;
    now.background = background;
    now.width = view.width;
    now.height = view.height;
    now.matrix = matrix.m;
    RenderDevice& device = *ctx.device;
    RenderTarget& image = device.BackdropImage();
    // The copy goes into the offscreen image the last frame left alone (when it drew into one
    // only): copying into one that frame still reads would wait until it is drawn.
    auto target = [&]() -> RenderTarget* {
        if (!spare) return nullptr;
        RenderTarget& other = device.Target(world_ ^ 1);
        if (!other.Resize(view.width, view.height)) return nullptr;
        world_ ^= 1;
        return &other;
    };
    if (backdropReady_ && now == backdrop_) {
        RenderTarget* into = target();
        if (!into) return false;
        device.Copy(image, *into);
        return true;
    }
    // Kept once it has been drawn the same way two frames running: a moving one is drawn as usual.
    const bool steady = now == lastBackdrop_;
    lastBackdrop_ = now;
    backdropReady_ = false;
    if (!steady || !spare || !image.Resize(view.width, view.height)) return false;
    RenderTarget* into = target();
    if (!into) return false;
    image.Bind();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    device.Begin(matrix);
    sprite->Draw(ctx);
    device.Flush();
    backdrop_ = now;
    backdropReady_ = true;
    device.Copy(image, *into);
    return true;
}

void RenderSystem::Present(int image, const ViewRect& view, int width, int height) {
    if (!lastInWindow_) {
        device_->Present(device_->Target(image).Color(), view.x, view.y, view.width, view.height, width, height);
    }
    window_->Present();
}

int RenderSystem::OffscreenImages() const {
    if (!device_) return 0;
    return (device_->Target(0).Made() ? 1 : 0) + (device_->Target(1).Made() ? 1 : 0);
}

void RenderSystem::Stop() {
    ReportFont();
    World::SetReadHook(nullptr);
    HeldAhead().clear();
    loader_.Stop();
    loader_.SetHolder(nullptr, nullptr);
    if (device_ && window_) {
        window_->MakeCurrent();
        painter_.Release();
    }
    if (ownDevice_) {
        ownDevice_->Release();
        ownDevice_.reset();
    }
    device_ = nullptr;
    window_ = nullptr;
}

}  // namespace engine
