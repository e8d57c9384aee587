#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/gl/DecodedImage.h"

namespace engine {

/// Decodes sprite pictures on worker threads, so that a window run's scenes have their
/// PNGs read while they are built: each sprite named by scene data is queued when the
/// scene is checked, and the render thread takes the decoded picture when it first draws
/// it (decoding it there if it was never queued). Pictures are decoded at their full size
/// only: smaller levels are made when one is drawn smaller (TextureCache::AddMipLevels).
class ImageLoader {
public:
    ImageLoader() = default;
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    /// Starts the workers and listens for sprite names checked by scene data.
    void Start(int threads);
    /// Stops listening, drops what is queued and joins the workers.
    void Stop();

    /// Queues a sprite's picture (once per name), unless the holder set says it has it: a
    /// scene loaded again, or one sharing pictures with the scene before, names pictures
    /// whose textures are uploaded already, and decoding them again only to drop them put
    /// a whole scene's pictures in memory a second time.
    void Prefetch(std::string_view name);
    /// What tells the loader which sprites are uploaded already (asked on the thread that
    /// loads scenes and draws them), or nullptr.
    using HoldsFn = bool (*)(void* holder, std::string_view name);
    void SetHolder(HoldsFn holds, void* holder);
    /// Whether a sprite's picture is queued, being decoded or decoded and not yet taken.
    bool IsQueued(std::string_view name);
    /// Queues a picture a scene about to start shows in its first frame: held for that frame
    /// (not offered by Ready) until it is taken or Settle gives it up.
    void PrefetchHeld(std::string_view name);
    /// Asks for the 2x picture of a sprite in place of the 1x one (a scene about to start will
    /// draw it larger than the 1x texels show), held like PrefetchHeld's; queues it when it
    /// is not, and decodes it again when its 1x picture is done or being decoded.
    void PrefetchSharp(std::string_view name);
    /// After the first frame of the scene a held picture was for, if it was not taken: one
    /// for an interface image is dropped (read when first drawn), a sprite's 2x one is
    /// decoded again at 1x as any sprite's (offered by Ready).
    void Settle(std::string_view name);
    /// The decoded picture of a sprite, waiting for its worker if it is being decoded;
    /// false with the reason. `sharp` tells whether it is the 2x picture (PrefetchSharp).
    bool Take(std::string_view name, DecodedImage& out, std::string& error, bool* sharp = nullptr);
    /// Starts decoding the 2x picture of a sprite whose texture is uploaded already (it is
    /// drawn larger and larger, and will soon need it), with its levels if asked; once per name
    /// until taken or dropped. A picture that streams is handed on as rows (DrainSharpAhead,
    /// TakeSharpAhead), at most kAheadBytes of them waiting at a time (the worker waits for
    /// them to be taken): it is never held whole beside the texture it goes into.
    void DecodeSharpAhead(std::string_view name, bool levels);
    static constexpr size_t kAheadBytes = 2 * 1024 * 1024;
    /// Rows are handed over in chunks of about this size (the last of a picture smaller).
    static constexpr size_t kChunkBytes = 256 * 1024;
    /// Hands the rows of the 2x picture DecodeSharpAhead started that are decoded so far to
    /// `into` (Begin first, once); false when it is not streaming (not begun, decoded whole,
    /// failed or dropped).
    bool DrainSharpAhead(std::string_view name, DecodedImage::Rows& into);
    /// The 2x picture DecodeSharpAhead started, waiting for it if it is being decoded, with
    /// its levels or without as asked; false when none was started (or it failed).
    /// With `into`, the rows of a picture that streamed and were not drained yet go to it (the
    /// rest went by DrainSharpAhead) and `out` gets only what was found of the picture (its
    /// size, opaque, white, coverage and plain rows; no levels); false too when it streamed
    /// with levels and was taken without, or the other way round. A picture decoded whole
    /// comes in `out`. Without `into`, streamed rows are gathered into `out`.
    bool TakeSharpAhead(std::string_view name, bool levels, DecodedImage& out, DecodedImage::Rows* into = nullptr);
    /// Whether the 2x picture DecodeSharpAhead started is handing on its rows (its worker has
    /// read its size and it was not given up).
    bool IsStreamingAhead(std::string_view name) const;
    /// Drops a sprite's 2x picture decoded ahead and not taken (its texture went).
    void DropSharpAhead(std::string_view name);
    /// Drops a sprite's decoded picture (it was uploaded already, from an earlier decode).
    void Discard(std::string_view name);
    /// Copies out the names TakeNamed would give, leaving them.
    void PeekNamed(std::vector<std::string>& out) const;
    /// Moves out the sprite names scene data named since the last call (each once): the
    /// pictures a scene being loaded, or just switched to, may show.
    void TakeNamed(std::vector<std::string>& out);
    /// Names decoded and not yet taken (the render thread uploads them when it has time).
    void Ready(std::vector<std::string>& out);

    /// The loader that sprite names feed, or nullptr.
    static ImageLoader* Listening() { return listening_; }

private:
    /// The rows of a 2x picture decoded ahead that streams, waiting to be handed on (under mutex_).
    struct AheadRows {
        struct Row {
            int level = 0;
            int y = 0;
            size_t bytes = 0;  // its width at its level, times 4
        };
        /// Rows in the order they came, their bytes one after another in a chunk large enough
        /// to be given back to the system when freed (not kept in a worker's heap).
        struct Chunk {
            std::vector<Row> rows;
            std::vector<uint8_t> bytes;
        };
        int width = 0;
        int height = 0;
        int levels = 0;  // 0 until its size is known
        bool handedBegin = false;
        bool dropped = false;  // nobody will take them: the worker stops waiting
        std::deque<Chunk> chunks;  // full ones, waiting
        size_t bytes = 0;
    };
    class AheadSink;
    /// Hands the rows waiting in `stream` to `into`, letting go of the lock meanwhile; with
    /// `waitingOnly`, not those that come while it does.
    void HandRows(std::unique_lock<std::mutex>& lock, AheadRows& stream, DecodedImage::Rows& into, bool waitingOnly);
    struct Job {
        bool started = false;
        bool done = false;
        bool ok = false;
        bool sharp = false;  // the 2x picture
        bool levels = false;  // with its smaller levels
        bool held = false;    // for a scene's first frame: not offered by Ready
        DecodedImage image;
        std::string error;
        std::string path;  // the file decoded (the art set may change before it is taken)
        std::shared_ptr<AheadRows> stream;  // a 2x picture decoded ahead: its rows
        bool streamed = false;  // its rows went by `stream`; `image` has no levels
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;  // a job is done, or streamed rows came
    std::condition_variable drained_;   // streamed rows were handed on
    struct Queued {
        std::string name;
        bool ahead = false;  // a job of ahead_
    };
    std::deque<Queued> queue_;
    std::map<std::string, Job, std::less<>> ahead_;  // 2x pictures of uploaded sprites
    std::vector<std::string> named_;
    std::map<std::string, Job, std::less<>> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    HoldsFn holds_ = nullptr;
    void* holder_ = nullptr;
    static ImageLoader* listening_;
};

}  // namespace engine
