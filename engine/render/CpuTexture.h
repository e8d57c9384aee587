#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A small picture its owner fills on the CPU, as often as each frame (a lookup table, a
/// coarse field of values), for a shader to sample with linear filtering and clamped edges:
/// one or two bytes a texel, read as red (and green). Set on a material with
/// Material::SetCpuTexture (which holds it weakly: a material that outlives it samples
/// transparent black); the renderer uploads it the first time it is drawn after a change and
/// lets its GPU copy go once the owner's object is gone. No GL is needed to fill it.
class CpuTexture {
public:
    CpuTexture();

    /// Sizes it (at least 1 x 1, `channels` 1 or 2 bytes a texel) and returns its texels to
    /// fill, row 0 at the bottom, width x channels bytes a row; the old texels stay where the
    /// size is unchanged. Counts as a change.
    uint8_t* Edit(int width, int height, int channels = 1);
    int Width() const { return state_->width; }
    int Height() const { return state_->height; }
    int Channels() const { return state_->channels; }
    const std::vector<uint8_t>& Texels() const { return state_->texels; }
    /// Grows with every Edit: the renderer uploads when it differs from what it has.
    uint64_t Version() const { return state_->version; }

    /// What the renderer holds on to: alive while the owner is.
    struct State {
        int width = 1;
        int height = 1;
        int channels = 1;
        std::vector<uint8_t> texels = std::vector<uint8_t>(1, 0);
        uint64_t version = 1;
    };
    std::weak_ptr<const State> Watch() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
