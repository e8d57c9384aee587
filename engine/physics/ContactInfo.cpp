/*
 * Answers name and tag from the live object if there is one, else from the kept strings, else from
 * one static empty string that is safe to return by reference.
 */
#include "engine/physics/ContactInfo.h"

#include "engine/core/Object.h"

namespace engine {

namespace {
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& ContactInfo::OtherName() const {
    if (otherObject) return otherObject->Name();
    return goneName ? *goneName : Empty();
}

const std::string& ContactInfo::OtherTag() const {
    if (otherObject) return otherObject->Tag();
    return goneTag ? *goneTag : Empty();
}

}  // namespace engine
