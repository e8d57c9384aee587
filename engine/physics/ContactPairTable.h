#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Shape2D;

/// The shape pairs that touch, with the number of Box2D contacts holding each open (a shape
/// made of several shapes touches through several). A pair whose shapes are being re-made is kept
/// "dormant" at zero contacts for a step, so re-making a shape does not report an exit and an entry.
/// Storage is reserved up front and only grows when more pairs touch at once than ever before.
class ContactPairTable {
public:
    enum class Change : uint8_t { None, Began, Ended, Revived, Dormant };

    explicit ContactPairTable(size_t capacity = 4096);

    /// One more contact between a and b: Began when the pair was not touching.
    Change Add(const Shape2D* a, const Shape2D* b);
    /// One contact fewer: Ended when it was the last (Dormant instead when keepDormant).
    Change Remove(const Shape2D* a, const Shape2D* b, bool keepDormant);
    /// True when the pair is dormant; it is then forgotten.
    bool TakeDormant(const Shape2D* a, const Shape2D* b);
    size_t Size() const { return size_; }
    void Clear();

private:
    struct Slot {
        const Shape2D* a = nullptr;  // nullptr: empty
        const Shape2D* b = nullptr;
        int32_t count = 0;
        bool dormant = false;
    };
    size_t Find(const Shape2D* a, const Shape2D* b) const;
    size_t Home(const Shape2D* a, const Shape2D* b) const;
    void Erase(size_t index);
    void Grow();

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
