#include "engine/render/FontName.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/render/SpriteCatalog.h"

namespace engine {

namespace {

/// The file of a font as fontconfig lists it: the first font file named `<name>.ttf` among the
/// system's fonts; "" when none is. Asked once a name, kept for the run; from any thread (the
/// renderer checks the font on a thread of its own at start-up).
std::string FontconfigFile(std::string_view name) {
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    static std::map<std::string, std::string, std::less<>> found;
    if (auto it = found.find(name); it != found.end()) return it->second;
    const std::string wanted = std::string(name) + ".ttf";
    std::string file;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* any = FcPatternCreate();
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* fonts = FcFontList(config, any, fields)) {
            for (int i = 0; i < fonts->nfont && file.empty(); ++i) {
                FcChar8* path = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
                const std::filesystem::path p(reinterpret_cast<const char*>(path));
                if (p.filename() == wanted) file = p.string();
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(any);
        FcConfigDestroy(config);
    }
    found.emplace(std::string(name), file);
    return file;
}

}  // namespace

std::string FontName::Folder() {
    const char* env = std::getenv("TARVELO_FONTS");
    return env && *env ? std::string(env) : std::string();
}

std::string FontName::Path(std::string_view name) {
    const std::string folder = Folder();
    if (!folder.empty()) return folder + "/" + std::string(name) + ".ttf";
    return FontconfigFile(name);
}

std::string FontName::Problem(std::string_view name) {
    if (!SpriteCatalog::IsSafeName(name) || name.find('/') != std::string_view::npos) {
        return "\"" + std::string(name) + "\" is not a font name";
    }
    const std::string path = Path(name);
    std::error_code ec;
    if (path.empty()) {
        return "no font \"" + std::string(name) + "\" (fontconfig lists no " + std::string(name) +
               ".ttf; install fonts-dejavu-core, or set TARVELO_FONTS to a folder holding it)";
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        return "no font \"" + std::string(name) + "\" (no " + path + "; install fonts-dejavu-core)";
    }
    return {};
}

}  // namespace engine
