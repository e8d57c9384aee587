#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

/// On a camera's object: once the camera's picture is drawn, draws it through `material`
/// (one full-screen pass). Registered as "CameraEffect".
class CameraEffect : public engine::Component, public engine::IImageEffect {
public:
    /// The material the picture is drawn through (an asset, required).
    engine::Material* material = nullptr;

    void RenderImage(engine::ImageEffectContext& ctx) override;
    static void Describe(engine::TypeBuilder<CameraEffect>& b);
};
