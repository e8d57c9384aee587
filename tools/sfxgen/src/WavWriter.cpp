/*
 * Builds the whole WAV file in memory, header first and then the interleaved samples, and writes
 * it to disk in one go. The header's sizes are computed from the buffer beforehand, so they must
 * match what the sample loop appends.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sfxgen {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The array type admits only four-character literals; the fifth element is the terminator, which
// is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> WavWriter::encode(const Buffer& buffer)
{
    const auto channels = static_cast<std::uint32_t>(buffer.channels());
    const std::uint32_t bytesPerFrame = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.frames() * bytesPerFrame);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size leaves out the tag and this field itself, 8 of the 44 header bytes.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * bytesPerFrame);
    put16(out, bytesPerFrame);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        for (int c = 0; c < buffer.channels(); ++c) {
            const float s = std::clamp(buffer.channel(c)[i], -1.0f, 1.0f);
            // Scaling by 32767 keeps both signs symmetric: 1.0 gives 32767, -1.0 gives -32767 and
            // 0.5 gives 16384.
            const auto value = static_cast<std::int16_t>(std::lround(s * 32767.0f));
            put16(out, static_cast<std::uint16_t>(value));
        }
    }
    return out;
}

bool WavWriter::write(const std::filesystem::path& path, const Buffer& buffer)
{
    const auto bytes = encode(buffer);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace sfxgen
