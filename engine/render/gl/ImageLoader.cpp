#include "engine/render/gl/ImageLoader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/SpriteCatalog.h"

namespace engine {

ImageLoader* ImageLoader::listening_ = nullptr;

namespace {
void OnSpriteChecked(std::string_view name) {
    if (ImageLoader* loader = ImageLoader::Listening()) loader->Prefetch(name);
}
}  // namespace

ImageLoader::~ImageLoader() { Stop(); }

/// Where a worker hands the rows of a 2x picture it streams: kept for the render thread, the
/// worker waiting while kAheadBytes of them wait.
class ImageLoader::AheadSink : public DecodedImage::Rows {
public:
    AheadSink(ImageLoader& loader, AheadRows& stream) : loader_(loader), stream_(stream) {}
    void Begin(int width, int height, int levels) override {
        width_ = width;
        height_ = height;
        widths_.clear();
        for (int level = 0, w = width; level < levels; ++level, w = w > 1 ? w / 2 : 1) widths_.push_back(w);
        {
            std::lock_guard<std::mutex> lock(loader_.mutex_);
            stream_.width = width;
            stream_.height = height;
            stream_.levels = std::max(1, levels);
        }
        loader_.finished_.notify_all();
    }
    void Row(int level, int y, const uint8_t* rgba) override {
        if (level < 0 || static_cast<size_t>(level) >= widths_.size()) return;
        const size_t bytes = static_cast<size_t>(widths_[static_cast<size_t>(level)]) * 4;
        if (!chunk_.bytes.empty() && chunk_.bytes.size() + bytes > chunk_.bytes.capacity()) Send();
        if (chunk_.bytes.capacity() == 0) chunk_.bytes.reserve(std::max(kChunkBytes, bytes));
        chunk_.rows.push_back({level, y, bytes});
        chunk_.bytes.insert(chunk_.bytes.end(), rgba, rgba + bytes);
    }
    /// Hands on the rows gathered since the last time (once the picture is read, the last of them).
    void Send() {
        if (chunk_.rows.empty()) return;
        {
            std::unique_lock<std::mutex> lock(loader_.mutex_);
            loader_.drained_.wait(lock, [&] {
                return stream_.bytes < kAheadBytes || stream_.dropped || loader_.stopping_;
            });
            // Given up: the rest of the file is read for nothing, and nothing waits on it.
            if (stream_.dropped || loader_.stopping_) {
                chunk_.rows.clear();
                chunk_.bytes.clear();
                return;
            }
            stream_.bytes += chunk_.bytes.size();
            stream_.chunks.push_back(std::move(chunk_));
        }
        chunk_ = AheadRows::Chunk{};
        loader_.finished_.notify_all();
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    ImageLoader& loader_;
    AheadRows& stream_;
    AheadRows::Chunk chunk_;
    std::vector<int> widths_;
    int width_ = 0;
    int height_ = 0;
};

void ImageLoader::Start(int threads) {
    Stop();
    IMG_Init(IMG_INIT_PNG);  // once, here: its lazy start is not thread-safe
    stopping_ = false;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    listening_ = this;
    SpriteCatalog::SetCheckedHook(&OnSpriteChecked);
}

void ImageLoader::Stop() {
    if (listening_ == this) {
        listening_ = nullptr;
        SpriteCatalog::SetCheckedHook(nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        for (auto& [name, job] : ahead_) {
            if (job.stream) job.stream->dropped = true;
        }
        ahead_.clear();
    }
    wake_.notify_all();
    drained_.notify_all();
    for (auto& t : workers_) t.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    named_.clear();
}

void ImageLoader::SetHolder(HoldsFn holds, void* holder) {
    holds_ = holds;
    holder_ = holder;
}

bool ImageLoader::IsQueued(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.find(name) != jobs_.end();
}

void ImageLoader::Prefetch(std::string_view name) {
    if (!SpriteCatalog::Exists(name)) return;
    const bool held = holds_ && holds_(holder_, name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || workers_.empty()) return;
        named_.emplace_back(name);  // named all the same: the sweep keeps its texture
        if (held || jobs_.count(name)) return;
        jobs_.emplace(std::string(name), Job{});
        queue_.push_back({std::string(name), false});
    }
    wake_.notify_one();
}

void ImageLoader::PrefetchHeld(std::string_view name) {
    if (!SpriteCatalog::Exists(name)) return;
    const bool uploaded = holds_ && holds_(holder_, name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || workers_.empty()) return;
        named_.emplace_back(name);
        if (uploaded || jobs_.count(name)) return;  // its texture is up, or queued already as any sprite's
        Job job;
        job.held = true;
        jobs_.emplace(std::string(name), std::move(job));
        queue_.push_back({std::string(name), false});
    }
    wake_.notify_one();
}

void ImageLoader::PrefetchSharp(std::string_view name) {
    Prefetch(name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(name);
        if (it == jobs_.end() || it->second.sharp) return;
        Job& job = it->second;
        job.sharp = true;  // a worker decoding the 1x picture decodes the 2x one after it
        job.held = true;
        if (!job.done) return;
        job = Job{};  // the 1x picture is done: decoded again
        job.sharp = true;
        job.held = true;
        queue_.push_back({std::string(name), false});
    }
    wake_.notify_one();
}

void ImageLoader::Settle(std::string_view name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(name);
        if (it == jobs_.end() || !it->second.held) return;
        // A worker decoding it drops what it decodes (the job it finds is not begun).
        if (!it->second.sharp) {
            jobs_.erase(it);
            return;
        }
        it->second = Job{};
        queue_.push_back({std::string(name), false});
    }
    wake_.notify_one();
}

void ImageLoader::Work() {
    for (;;) {
        std::string name;
        bool sharp = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Queued next = std::move(queue_.front());
            queue_.pop_front();
            name = std::move(next.name);
            if (next.ahead) {
                auto it = ahead_.find(name);
                if (it == ahead_.end() || it->second.started) continue;
                it->second.started = true;
                const bool levels = it->second.levels;
                auto stream = std::make_shared<AheadRows>();
                it->second.stream = stream;
                lock.unlock();
                Job result;
                const std::string path = SpriteCatalog::PngPath(name);
                AheadSink sink(*this, *stream);
                DecodedImage& image = result.image;
                result.streamed = DecodedImage::StreamFile(path, levels, sink, image.opaque, image.coverage, result.error,
                                                           &image.plain, &image.white);
                if (result.streamed) {
                    sink.Send();  // the last rows
                    result.ok = true;
                    image.width = sink.Width();
                    image.height = sink.Height();
                } else if (result.error.empty()) {
                    result.ok = DecodedImage::FromFile(path, levels, image, result.error);  // not a kind that streams
                }
                lock.lock();
                // Not dropped meanwhile, nor asked again (a new job with rows of its own).
                if (auto again = ahead_.find(name); again != ahead_.end() && again->second.stream == stream) {
                    again->second.image = std::move(result.image);
                    again->second.ok = result.ok;
                    again->second.streamed = result.streamed;
                    again->second.done = true;
                }
                lock.unlock();
                finished_.notify_all();
                continue;
            }
            auto it = jobs_.find(name);
            if (it == jobs_.end() || it->second.started) continue;
            it->second.started = true;
            sharp = it->second.sharp;
        }
        Job result;
        for (;;) {
            result.path = sharp ? SpriteCatalog::PngPath(name) : SpriteCatalog::TexturePath(name);
            result.ok = DecodedImage::FromFile(result.path, false, result.image, result.error);
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = jobs_.find(name);
            // The 2x picture was asked for meanwhile.
            if (sharp || it == jobs_.end() || !it->second.sharp || stopping_) break;
            sharp = true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = jobs_.find(name);
            // Not a job given up or asked again for the other picture meanwhile (see Settle).
            const bool same = it != jobs_.end() && it->second.started && !it->second.done &&
                              it->second.sharp == sharp;
            if (same) {
                it->second.image = std::move(result.image);
                it->second.error = std::move(result.error);
                it->second.ok = result.ok;
                it->second.path = std::move(result.path);
                it->second.done = true;
            }
        }
        finished_.notify_all();
    }
}

bool ImageLoader::Take(std::string_view name, DecodedImage& out, std::string& error, bool* sharp) {
    const std::string path = SpriteCatalog::TexturePath(name);
    if (sharp) *sharp = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = jobs_.find(name);
        if (it != jobs_.end()) {
            if (it->second.started) {
                finished_.wait(lock, [&] { return it->second.done; });
                if (it->second.sharp) {
                    if (sharp) *sharp = true;
                } else if (it->second.path != path) {
                    jobs_.erase(it);  // decoded for the other art set
                    lock.unlock();
                    return DecodedImage::FromFile(path, false, out, error);
                }
                const bool ok = it->second.ok;
                out = std::move(it->second.image);
                error = std::move(it->second.error);
                jobs_.erase(it);
                return ok;
            }
            // Queued but not begun: decode it here rather than wait behind others.
            if (it->second.sharp) {
                jobs_.erase(it);
                lock.unlock();
                if (sharp) *sharp = true;
                return DecodedImage::FromFile(SpriteCatalog::PngPath(name), false, out, error);
            }
            jobs_.erase(it);
        }
    }
    return DecodedImage::FromFile(path, false, out, error);
}

void ImageLoader::DecodeSharpAhead(std::string_view name, bool levels) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || workers_.empty() || ahead_.count(name)) return;
        Job job;
        job.sharp = true;
        job.levels = levels;
        ahead_.emplace(std::string(name), std::move(job));
        queue_.push_back({std::string(name), true});
    }
    wake_.notify_one();
}

void ImageLoader::HandRows(std::unique_lock<std::mutex>& lock, AheadRows& stream, DecodedImage::Rows& into, bool waitingOnly) {
    if (stream.levels > 0 && !stream.handedBegin) {
        stream.handedBegin = true;
        const int width = stream.width;
        const int height = stream.height;
        const int levels = stream.levels;
        lock.unlock();
        into.Begin(width, height, levels);
        lock.lock();
    }
    // A chunk at a time, each counted as waiting until it is handed on: the worker never has
    // more than kAheadBytes of rows ahead of the one taking them. Those that come meanwhile are
    // handed on too, unless only what waited was asked for.
    for (size_t left = waitingOnly ? stream.chunks.size() : SIZE_MAX; left > 0 && !stream.chunks.empty(); --left) {
        AheadRows::Chunk chunk = std::move(stream.chunks.front());
        stream.chunks.pop_front();
        lock.unlock();
        const uint8_t* at = chunk.bytes.data();
        for (const AheadRows::Row& row : chunk.rows) {
            into.Row(row.level, row.y, at);
            at += row.bytes;
        }
        const size_t bytes = chunk.bytes.size();
        chunk = AheadRows::Chunk{};  // its storage goes before the worker may fill another
        lock.lock();
        stream.bytes -= std::min(stream.bytes, bytes);
        drained_.notify_all();
    }
}

bool ImageLoader::DrainSharpAhead(std::string_view name, DecodedImage::Rows& into) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = ahead_.find(name);
    if (it == ahead_.end() || !it->second.stream || (it->second.done && !it->second.streamed)) return false;
    const std::shared_ptr<AheadRows> stream = it->second.stream;  // kept while the lock is let go
    if (stream->levels == 0) return false;
    HandRows(lock, *stream, into, true);
    return true;
}

bool ImageLoader::TakeSharpAhead(std::string_view name, bool levels, DecodedImage& out, DecodedImage::Rows* into) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = ahead_.find(name);
        if (it == ahead_.end() || !it->second.started) {
            if (it != ahead_.end()) ahead_.erase(it);  // not begun: decoded by the caller
            return false;
        }
        const std::shared_ptr<AheadRows> stream = it->second.stream;  // set when a worker began it
        if (into && stream->levels > 0 && (stream->levels > 1) != levels) {
            // Its texture has the other levels: the caller decodes the picture again.
            stream->dropped = true;
            ahead_.erase(it);
            lock.unlock();
            drained_.notify_all();
            return false;
        }
        // The rows as they come, while the worker decodes the rest; every row is in before it is done.
        DecodedImage::Gather gather(out);
        DecodedImage::Rows& to = into ? *into : gather;
        const auto waiting = [&] { return !stream->chunks.empty() || (stream->levels > 0 && !stream->handedBegin); };
        for (;;) {
            if (waiting()) {
                HandRows(lock, *stream, to, false);
            } else if (it->second.done) {
                break;
            } else {
                finished_.wait(lock, [&] {
                    auto now = ahead_.find(name);
                    return now == ahead_.end() || now->second.stream != stream || now->second.done || waiting();
                });
            }
            it = ahead_.find(name);  // dropped meanwhile (the loader stopping)
            if (it == ahead_.end() || it->second.stream != stream) return false;
        }
        const bool ok = it->second.ok;
        const bool streamed = it->second.streamed;
        if (streamed) {
            DecodedImage facts = std::move(it->second.image);
            if (!into) facts.levels = std::move(out.levels);
            out = std::move(facts);
        } else {
            out = std::move(it->second.image);
        }
        ahead_.erase(it);
        if (!ok) return false;
        if (streamed && into) return (stream->levels > 1) == levels;
    }
    // Levels come from level 0 alone: added or dropped, the picture is the one the file gives.
    const bool had = out.levels.size() > 1 || (out.width <= 1 && out.height <= 1);
    if (levels && !had) DecodedImage::AddLevels(out);
    if (!levels) out.levels.resize(1);
    return true;
}

bool ImageLoader::IsStreamingAhead(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ahead_.find(name);
    return it != ahead_.end() && it->second.stream && it->second.stream->levels > 0;
}

void ImageLoader::DropSharpAhead(std::string_view name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // One being decoded is dropped as it finishes (it is no longer found).
        if (auto it = ahead_.find(name); it != ahead_.end()) {
            if (it->second.stream) it->second.stream->dropped = true;
            ahead_.erase(it);
        }
    }
    drained_.notify_all();
}

void ImageLoader::Discard(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(name);
    if (it != jobs_.end() && it->second.done) jobs_.erase(it);
}

void ImageLoader::PeekNamed(std::vector<std::string>& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    out = named_;
}

void ImageLoader::TakeNamed(std::vector<std::string>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(named_);
}

void ImageLoader::Ready(std::vector<std::string>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [name, job] : jobs_) {
        if (job.done && !job.held) out.push_back(name);
    }
}

}  // namespace engine
