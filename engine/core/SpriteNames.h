#pragma once
#include <string>
#include <string_view>

namespace engine {

/// How layers below the renderer (interface images) check a sprite name that scene data
/// gives: the renderer installs the check (the name's PNG under the generated art).
/// Without a renderer every name passes.
class SpriteNames {
public:
    using Check = std::string (*)(std::string_view name);
    static void Install(Check check) { check_ = check; }
    /// Why the name is refused ("" when it is fine).
    static std::string Problem(std::string_view name) { return check_ ? check_(name) : std::string(); }

private:
    static inline Check check_ = nullptr;
};

}  // namespace engine
