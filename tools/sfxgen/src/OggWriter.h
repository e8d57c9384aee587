#pragma once

#include "Buffer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfxgen {

/// Writes a buffer as an Ogg Vorbis file at kSampleRate (libvorbisenc, variable bit rate), the
/// form the game installs its sounds in. The stream holds exactly the buffer's frames (its last
/// granule position is the frame count), so a loop decodes to the same length and stays seamless.
class OggWriter {
public:
    /// The file's bytes at a quality from -0.1 (smallest) to 1.0 (best); empty when the encoder
    /// refuses the buffer's format.
    static std::vector<std::uint8_t> encode(const Buffer& buffer, float quality);
    /// Writes the encoded file; returns false if it cannot be encoded or written.
    static bool write(const std::filesystem::path& path, const Buffer& buffer, float quality);
};

} // namespace sfxgen
