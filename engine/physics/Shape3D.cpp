/*
 * Keeps the list of enabled 3D shapes that ray queries can walk; enabling appends a shape and
 * disabling removes it.
 */
#include "engine/physics/Shape3D.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Shape3D*>& List() {
    static std::vector<Shape3D*> list = [] {
        std::vector<Shape3D*> l;
        // Room for 256 shapes up front, so the list does not reallocate until it outgrows that.
        l.reserve(256);
        return l;
    }();
    return list;
}
}  // namespace

const std::vector<Shape3D*>& Shape3D::Enabled() { return List(); }

void Shape3D::Describe(TypeBuilder<Shape3D>& b) {
    b.Field("center", &Shape3D::center_).Field("isTrigger", &Shape3D::isTrigger_);
}

void Shape3D::OnEnable() { List().push_back(this); }

void Shape3D::OnDisable() {
    auto& l = List();
    // Remove-erase keeps the remaining shapes in the order they were enabled.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
