/*
 * Decodes a whole Ogg Vorbis file into interleaved 16-bit samples, then copies them out as an
 * endless loop. Decode must succeed before Fill has anything to write. Fill changes nothing in the
 * clip, as the caller holds the position, so several voices can share one clip.
 */
#include "engine/audio/LoopClip.h"

#include <SDL_endian.h>
#include <vorbis/vorbisfile.h>

namespace engine {

bool LoopClip::Decode(const std::string& path, std::string& error) {
    samples_.clear();
    rate_ = 0;
    channels_ = 0;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return (error = "cannot read " + path + " as Ogg Vorbis", false);
    const vorbis_info* info = ov_info(&file, -1);
    bool ok = info && info->channels > 0;
    if (ok) {
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        // The total counts frames, so it is multiplied by the channels to get samples.
        if (total > 0) samples_.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels_));
    }
    // 16-bit signed samples in the machine's order, as SDL_mixer reads them for a chunk.
    char buffer[8192];
    int section = 0;
    while (ok) {
        const long got = ov_read(&file, buffer, sizeof(buffer), SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got == 0) break;
        const vorbis_info* now = ov_info(&file, section);
        // A read error, or a later section with another rate or channel count, fails the whole
        // clip, because one rate_ and channels_ describe all samples.
        if (got < 0 || !now || now->channels != channels_ || now->rate != rate_) {
            ok = false;
            break;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        // The read returns bytes, two to a sample: 4096 bytes append 2048 values.
        samples_.insert(samples_.end(), s, s + got / 2);
    }
    ov_clear(&file);
    // Drops a trailing partial frame; the divisor of 1 avoids dividing by zero when no channels
    // were found.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_ ? channels_ : 1));
    if (!ok || samples_.empty()) {
        samples_.clear();
        return (error = "cannot decode " + path, false);
    }
    samples_.shrink_to_fit();
    return true;
}

void LoopClip::Fill(size_t& at, void* out, size_t frames, int outChannels, bool floatOut) const {
    const size_t n = Frames();
    if (n == 0) return;
    const size_t in = static_cast<size_t>(channels_);
    const size_t outs = static_cast<size_t>(outChannels);
    auto* f = static_cast<float*>(out);
    auto* s = static_cast<int16_t*>(out);
    for (size_t i = 0; i < frames; ++i) {
        // Wraps before reading, so at may rest at n between calls. With n = 3 and at = 2, four
        // frames read 2, 0, 1, 2 and leave at = 3.
        if (at >= n) at = 0;
        const int16_t* frame = &samples_[at * in];
        for (size_t c = 0; c < outs; ++c) {
            const int16_t v = frame[in == 1 ? 0 : c];
            // SDL's own conversion of 16-bit samples to float.
            if (floatOut) {
                // The factor is 1/32768: 16384 becomes 0.5 and -32768 becomes -1.
                f[i * outs + c] = static_cast<float>(v) * 0.000030517578125f;
            } else {
                s[i * outs + c] = v;
            }
        }
        ++at;
    }
}

}  // namespace engine
