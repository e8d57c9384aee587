/*
 * Blits the camera's picture through one material, and issues no blit while that pointer is null.
 */
#include "effects/CameraEffect.h"

ENGINE_REGISTER_COMPONENT(CameraEffect, "CameraEffect");

void CameraEffect::Describe(engine::TypeBuilder<CameraEffect>& b) { b.Field("material", &CameraEffect::material).Required(); }

void CameraEffect::RenderImage(engine::ImageEffectContext& ctx) {
    if (material) ctx.Blit(*material);
}
