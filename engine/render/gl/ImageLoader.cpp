#include "engine/render/gl/ImageLoader.h"

#include <SDL_image.h>

#include "engine/render/SpriteCatalog.h"

namespace engine {

ImageLoader* ImageLoader::listening_ = nullptr;

namespace {
void OnSpriteChecked(std::string_view name) {
    if (ImageLoader* loader = ImageLoader::Listening()) loader->Prefetch(name);
}
}  // namespace

ImageLoader::~ImageLoader() { Stop(); }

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
        ahead_.clear();
    }
    wake_.notify_all();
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
                lock.unlock();
                Job result;
                result.ok = DecodedImage::FromFile(SpriteCatalog::PngPath(name), levels, result.image, result.error);
                lock.lock();
                if (auto again = ahead_.find(name); again != ahead_.end() && again->second.started) {
                    again->second.image = std::move(result.image);
                    again->second.ok = result.ok;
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

bool ImageLoader::TakeSharpAhead(std::string_view name, bool levels, DecodedImage& out) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = ahead_.find(name);
        if (it == ahead_.end() || !it->second.started) {
            if (it != ahead_.end()) ahead_.erase(it);  // not begun: decoded by the caller
            return false;
        }
        finished_.wait(lock, [&] { return it->second.done; });
        const bool ok = it->second.ok;
        out = std::move(it->second.image);
        ahead_.erase(it);
        if (!ok) return false;
    }
    // Levels come from level 0 alone: added or dropped, the picture is the one the file gives.
    const bool had = out.levels.size() > 1 || (out.width <= 1 && out.height <= 1);
    if (levels && !had) DecodedImage::AddLevels(out);
    if (!levels) out.levels.resize(1);
    return true;
}

void ImageLoader::DropSharpAhead(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // One being decoded is dropped as it finishes (it is no longer found).
    if (auto it = ahead_.find(name); it != ahead_.end()) ahead_.erase(it);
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
