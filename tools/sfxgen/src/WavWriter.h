#pragma once

#include "Buffer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfxgen {

/// Writes a buffer as a canonical 44-byte-header PCM WAV file, 16-bit, at kSampleRate.
class WavWriter {
public:
    /// The file's bytes: samples clamped to +-1, rounded to nearest, interleaved.
    static std::vector<std::uint8_t> encode(const Buffer& buffer);
    /// Writes the encoded file; returns false if it cannot be written.
    static bool write(const std::filesystem::path& path, const Buffer& buffer);
};

} // namespace sfxgen
