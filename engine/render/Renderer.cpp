/*
 * Keeps the shared list of enabled renderers and gives a renderer its own material copy when one
 * is asked for. OnEnable records the slot a renderer takes; OnDisable and the destructor both give
 * it up through Unlist, which does nothing the second time.
 */
#include "engine/render/Renderer.h"

#include "engine/data/Log.h"

namespace engine {

std::vector<Renderer*> Renderer::active_;

void Renderer::Describe(TypeBuilder<Renderer>& b) {
    b.Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
}

Material& Renderer::GetMaterial() {
    if (!instance_) {
        if (material) {
            instance_ = material->Clone();
        } else {
            std::string error;
            instance_ = Material::ForShader(ShaderName::kDefault, error);
            if (!instance_) {
                // Drawing falls back on the device's standard material; keep a plain one.
                Log::Error("render: " + error);
                instance_ = std::make_unique<Material>();
            }
        }
    }
    return *instance_;
}

void Renderer::SetSharedMaterial(Material* m) {
    material = m;
    // The next GetMaterial clones the new shared material. References it returned earlier end
    // here.
    instance_.reset();
}

void Renderer::OnEnable() {
    if (listed_) return;
    if (active_.capacity() < 256) active_.reserve(256);
    activeIndex_ = active_.size();
    active_.push_back(this);
    listed_ = true;
}

Renderer::~Renderer() { Unlist(); }

void Renderer::OnDisable() { Unlist(); }

void Renderer::Unlist() {
    if (!listed_) return;
    // Swap-remove: the list has no order (drawing sorts it).
    Renderer* last = active_.back();
    // With three listed and slot 0 leaving, the renderer from slot 2 moves to slot 0 and its index
    // follows.
    active_[activeIndex_] = last;
    last->activeIndex_ = activeIndex_;
    active_.pop_back();
    listed_ = false;
}

}  // namespace engine
