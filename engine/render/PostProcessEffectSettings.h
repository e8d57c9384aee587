#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/render/PostProcessParameter.h"

namespace engine {

class PostProcessEffectRendererBase;

/// Where an effect runs in a camera's PostProcessStack: before its material passes or
/// after them (the screen effects run after the rest of the stack).
enum class PostProcessEvent : uint8_t { BeforeStack, AfterStack };

/// The base of a post-processing effect's settings: the parameters (FloatParameter,
/// TextureParameter) its renderer reads, with the defaults its constructor sets. Settings
/// live in a camera's PostProcessStack, written in scene data as
/// `{"type": "Kestro.Shaders.SineWave", "enabled": true, "Amplitude": {"overrideState": true, "value": 2}}`.
/// Each settings type is registered with ENGINE_REGISTER_POST_EFFECT, which names its renderer.
class PostProcessEffectSettings : public Asset {
public:
    /// Off: the effect does not run (and costs nothing).
    bool enabled = true;
};

/// What the facility knows of a registered effect.
struct PostProcessEffectInfo {
    std::type_index settings = typeid(void);
    /// The effect's name in the editor's menu ("Custom/SineWave").
    std::string menuName;
    PostProcessEvent event = PostProcessEvent::AfterStack;
    /// The shader its renderer finds by name; a scene whose shader file is missing is refused.
    std::string shader;
    std::function<std::unique_ptr<PostProcessEffectRendererBase>()> createRenderer;
};

/// The registered effects.
class PostProcessEffects {
public:
    static void Add(PostProcessEffectInfo info);
    /// The effect of a settings type, or nullptr.
    static const PostProcessEffectInfo* Find(std::type_index settings);
    static const PostProcessEffectInfo* FindMenuName(std::string_view menuName);
};

/// A list entry of effect settings read from an object with a "type" naming a registered
/// settings type; its fields are read like a component's and checked, and its shader must exist.
template <>
struct FieldCodec<std::unique_ptr<PostProcessEffectSettings>> {
    static const char* TypeName() { return "effect settings"; }
    static bool Read(const Value& v, std::unique_ptr<PostProcessEffectSettings>& out, LoadContext& ctx,
                     std::string& err);
};

template <typename Settings, typename RendererType>
struct PostProcessEffectRegistrar {
    PostProcessEffectRegistrar(const char* typeName, const char* menuName, PostProcessEvent event, const char* shader)
        : asset(typeName, TypeKind::Asset) {
        PostProcessEffects::Add({std::type_index(typeid(Settings)), menuName, event, shader,
                                 [] { return std::unique_ptr<PostProcessEffectRendererBase>(new RendererType()); }});
    }
    Registrar<Settings> asset;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PostProcessEvent, "BeforeStack", "AfterStack");

/// Registers effect settings under their scene-data type name, with their renderer, their
/// menu name, where they run and their shader:
/// ENGINE_REGISTER_POST_EFFECT(SineWave, SineWaveRenderer, "Kestro.Shaders.SineWave", "Custom/SineWave",
///                             engine::PostProcessEvent::AfterStack, "Kestro/Shaders/SineWave");
#define ENGINE_REGISTER_POST_EFFECT(Settings, RendererType, TypeName, MenuName, Event, Shader)               \
    static ::engine::PostProcessEffectRegistrar<Settings, RendererType> ENGINE_CONCAT(enginePostEffect_, \
                                                                                      __LINE__){TypeName, MenuName, Event, Shader}
