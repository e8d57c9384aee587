#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

/// A sound clip: an Ogg Vorbis file under the generated assets, `<generated>/sounds/<name>.ogg`
/// (the sound tool writes them at build time and lists them in sounds/clips.txt), or a PCM WAV
/// file `<name>.wav` where no Ogg file of the name is. Found by name; the header is read once and the clip is kept for the whole run (the mixer loads
/// the samples when it first plays it, or streams them from the file when the clip is long).
class AudioClip {
public:
    const std::string& Name() const { return name_; }
    /// The file it was read from.
    const std::string& Path() const { return path_; }
    /// Seconds of sound at its own sample rate.
    double Length() const { return length_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    /// The clip of that name, read on first use; nullptr with a reason naming the file when
    /// it is missing or neither Ogg Vorbis nor PCM WAV. Names are plain file names (no folders).
    static const AudioClip* Find(std::string_view name, std::string& error);

private:
    std::string name_;
    std::string path_;
    double length_ = 0.0;
    int sampleRate_ = 0;
    int channels_ = 0;
};

/// A clip field in scene data is its name ("Splash"); a missing clip refuses the scene.
template <>
struct FieldCodec<const AudioClip*> {
    static const char* TypeName() { return "sound clip"; }
    static bool Read(const Value& v, const AudioClip*& out, LoadContext&, std::string& err) {
        if (v.IsNull()) return (out = nullptr, true);
        if (!v.IsString()) return (err = std::string("expected a sound clip name, found ") + v.KindName(), false);
        out = AudioClip::Find(v.AsString(), err);
        return out != nullptr;
    }
};

}  // namespace engine
