#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Shape3D.h"

namespace Tarvelo::Valvebash {

/// Load-time checks shared by the touchable pieces of the leak-repair game (thieves tagged "Enemy",
/// breaches tagged "Breach"): the manager finds what a touch hit by its tag and then takes the
/// component from that very object, so tag, component and ray body must sit together.
class TouchTargetCheck {
public:
    /// Refuses a component of type T whose object lacks the tag or a 3D shape, and any object of
    /// the same tree (scene object or template) that carries the tag without a T.
    template <typename T>
    static void Check(const T& component, std::string_view tag, std::string_view typeName,
                      engine::ValidationReport& report) {
        const engine::Object& o = component.GetObject();
        if (o.Tag() != tag) {
            report.Fail("", "the object carries " + std::string(typeName) + " but is tagged \"" + o.Tag() +
                                "\"; touches reach it only when it is tagged \"" + std::string(tag) + "\"");
        }
        if (!o.template FindComponent<engine::Shape3D>()) {
            report.Fail("", "the object carries " + std::string(typeName) +
                                " but no BoxShape3D or SphereShape3D for the touch ray to hit");
        }
        const engine::Object* root = &o;
        while (root->Parent()) root = root->Parent();
        CheckTree<T>(*root, tag, typeName, report);
    }

    /// The check of a whole scene holding the leak-repair manager (registered with the loader): every
    /// object tagged "Enemy" carries a Huachicolero and every object tagged "Breach" a Breach. Other
    /// scenes use these tags for their own pieces and are left alone. "" or the refusal.
    static std::string CheckUnit(const std::vector<std::unique_ptr<engine::Object>>& roots);

private:
    template <typename T>
    static void CheckTree(const engine::Object& o, std::string_view tag, std::string_view typeName,
                          engine::ValidationReport& report) {
        if (o.Tag() == tag && !o.template FindComponent<T>()) {
            report.Fail("", "object \"" + o.Path() + "\" is tagged \"" + std::string(tag) + "\" but carries no " +
                                std::string(typeName) + "; a touch on it would find nothing to hit");
        }
        for (const auto& child : o.Children()) CheckTree<T>(*child, tag, typeName, report);
    }
};

}  // namespace Tarvelo::Valvebash
