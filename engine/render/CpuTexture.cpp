/*
 * Holds a picture in shared state; Edit resizes it and raises its version before handing out the
 * texels.
 */
#include "engine/render/CpuTexture.h"

#include <algorithm>

namespace engine {

CpuTexture::CpuTexture() : state_(std::make_shared<State>()) {}

uint8_t* CpuTexture::Edit(int width, int height, int channels) {
    State& s = *state_;
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.channels = channels == 2 ? 2 : 1;
    s.texels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * static_cast<size_t>(s.channels));
    ++s.version;
    // A later Edit that enlarges the picture can invalidate this pointer.
    return s.texels.data();
}

}  // namespace engine
