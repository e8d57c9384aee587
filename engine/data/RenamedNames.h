#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Names that scene data, templates and controllers used before the engine's vocabulary
/// settled (component types, fields, object keys, curve properties). A loader that meets one
/// refuses it and says the current name.
class RenamedNames {
public:
    /// The current name for an old one, or "" when the name was never renamed.
    static std::string_view Current(std::string_view old);
    /// " (now \"Body2D\")" for an old name, "" otherwise: appended to an "unknown ..." refusal.
    static std::string Hint(std::string_view old);
};

}  // namespace engine
