#pragma once
#include <cstdint>

namespace engine {

class Component;
class Object;

/// What a component is to the interface (a canvas, a rect, a graphic, a pointer handler),
/// found once per component type and kept, so the interface's frame steps look components
/// up without a dynamic_cast each time.
class UIKind {
public:
    enum Bits : uint32_t {
        Canvas = 1u << 0,
        FadeGroup = 1u << 1,
        Rect = 1u << 2,
        Graphic = 1u << 3,
        PointerDown = 1u << 4,
        PointerUp = 1u << 5,
        PointerClick = 1u << 6,
        PointerEnter = 1u << 7,
        PointerExit = 1u << 8,
        BeginDrag = 1u << 9,
        Drag = 1u << 10,
        EndDrag = 1u << 11,
        AnyHandler = PointerDown | PointerUp | PointerClick | PointerEnter | PointerExit | BeginDrag | Drag | EndDrag,
    };
    /// The bits of a component's dynamic type.
    static uint32_t Of(const Component& c);
    /// The first component of the object, not destroyed, with all these bits; nullptr if none.
    /// With `enabledOnly` disabled components are skipped.
    static Component* Find(const Object& o, uint32_t bits, bool enabledOnly);
};

}  // namespace engine
