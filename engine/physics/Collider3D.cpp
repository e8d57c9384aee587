/*
 * Keeps one process-wide list of the enabled colliders, which OnEnable appends to and OnDisable
 * erases from. Enabled returns the list itself, so it changes under a caller that enables or
 * disables a collider while walking it.
 */
#include "engine/physics/Collider3D.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Collider3D*>& List() {
    static std::vector<Collider3D*> list = [] {
        std::vector<Collider3D*> l;
        l.reserve(256);
        return l;
    }();
    return list;
}
}  // namespace

const std::vector<Collider3D*>& Collider3D::Enabled() { return List(); }

void Collider3D::Describe(TypeBuilder<Collider3D>& b) {
    b.Field("center", &Collider3D::center_).Field("isTrigger", &Collider3D::isTrigger_);
}

void Collider3D::OnEnable() { List().push_back(this); }

void Collider3D::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
