#include "engine/render/FontName.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/SpriteCatalog.h"

namespace engine {

std::string FontName::Folder() {
    const char* env = std::getenv("TARVELO_FONTS");
    return env && *env ? std::string(env) : std::string("/usr/share/fonts/truetype/dejavu");
}

std::string FontName::Path(std::string_view name) { return Folder() + "/" + std::string(name) + ".ttf"; }

std::string FontName::Problem(std::string_view name) {
    if (!SpriteCatalog::IsSafeName(name) || name.find('/') != std::string_view::npos) {
        return "\"" + std::string(name) + "\" is not a font name";
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Path(name), ec)) {
        return "no font \"" + std::string(name) + "\" (no " + Path(name) + "; install fonts-dejavu-core)";
    }
    return {};
}

}  // namespace engine
