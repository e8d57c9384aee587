#include "engine/ui/UIKind.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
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
#include "engine/ui/Placement.h"

namespace engine {

namespace {
uint32_t Classify(const Component& c) {
    uint32_t k = 0;
    if (dynamic_cast<const engine::Canvas*>(&c)) k |= UIKind::Canvas;
    if (dynamic_cast<const engine::FadeGroup*>(&c)) k |= UIKind::FadeGroup;
    if (dynamic_cast<const Placement*>(&c)) k |= UIKind::Rect;
    if (dynamic_cast<const engine::Graphic*>(&c)) k |= UIKind::Graphic;
    if (dynamic_cast<const IPointerDownHandler*>(&c)) k |= UIKind::PointerDown;
    if (dynamic_cast<const IPointerUpHandler*>(&c)) k |= UIKind::PointerUp;
    if (dynamic_cast<const IPointerClickHandler*>(&c)) k |= UIKind::PointerClick;
    if (dynamic_cast<const IPointerEnterHandler*>(&c)) k |= UIKind::PointerEnter;
    if (dynamic_cast<const IPointerExitHandler*>(&c)) k |= UIKind::PointerExit;
    if (dynamic_cast<const IBeginDragHandler*>(&c)) k |= UIKind::BeginDrag;
    if (dynamic_cast<const IDragHandler*>(&c)) k |= UIKind::Drag;
    if (dynamic_cast<const IEndDragHandler*>(&c)) k |= UIKind::EndDrag;
    return k;
}
}  // namespace

uint32_t UIKind::Of(const Component& c) {
    // A registered type's description stands for its dynamic type; unregistered ones are rare
    // (code-only helpers) and are looked at each time.
    // The table is sized for every registered type at first use, so play never allocates here.
    const TypeInfo* type = c.Type();
    if (!type) return Classify(c);
    constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    static std::vector<uint32_t> known(Registry::TypeCount(), kUnknown);
    if (type->index >= known.size()) return Classify(c);  // registered after the first use (tests)
    uint32_t& k = known[type->index];
    if (k == kUnknown) k = Classify(c);
    return k;
}

Component* UIKind::Find(const Object& o, uint32_t bits, bool enabledOnly) {
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed() || (enabledOnly && !c->Enabled())) continue;
        if ((Of(*c) & bits) == bits) return c.get();
    }
    return nullptr;
}

}  // namespace engine
