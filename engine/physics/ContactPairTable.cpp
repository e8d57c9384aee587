/*
 * Counts the open contacts of each shape pair in a hash table with linear probing. Add and Remove
 * turn counts into changes of state, so a caller hears only of the first and last contact of a
 * pair. Pairs are ordered by address first, so (a, b) and (b, a) share an entry. The table stays
 * at most half full, which leaves the empty slots that end each probe.
 */
#include "engine/physics/ContactPairTable.h"

#include <utility>

namespace engine {

namespace {
// The size must be a power of two for mask_ to wrap indices: 16 stays 16, 17 becomes 32.
size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 16;
    while (p < n) p <<= 1;
    return p;
}
void Order(const Shape2D*& a, const Shape2D*& b) {
    if (b < a) std::swap(a, b);
}
}  // namespace

ContactPairTable::ContactPairTable(size_t capacity) {
    slots_.resize(PowerOfTwoAtLeast(capacity * 2));
    mask_ = slots_.size() - 1;
}

size_t ContactPairTable::Home(const Shape2D* a, const Shape2D* b) const {
    uint64_t h = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(b) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    return static_cast<size_t>(h) & mask_;
}

size_t ContactPairTable::Find(const Shape2D* a, const Shape2D* b) const {
    for (size_t i = Home(a, b);; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (!s.a) return static_cast<size_t>(-1);
        if (s.a == a && s.b == b) return i;
    }
}

void ContactPairTable::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    // Homes depend on the mask, so it changes before the entries are placed again.
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.a) continue;
        size_t i = Home(s.a, s.b);
        while (slots_[i].a) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

void ContactPairTable::Erase(size_t index) {
    // Backward-shift deletion keeps probe chains whole without tombstones.
    size_t hole = index;
    for (size_t i = (index + 1) & mask_; slots_[i].a; i = (i + 1) & mask_) {
        // With the hole at 5 and an entry at 7, a home of 6 may stay, but a home of 4 or 5 must
        // move back, or its probe would stop at the hole.
        const size_t home = Home(slots_[i].a, slots_[i].b);
        // Move the entry into the hole when its home is not between the hole and its slot.
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!between) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot{};
    --size_;
}

ContactPairTable::Change ContactPairTable::Add(const Shape2D* a, const Shape2D* b) {
    Order(a, b);
    const size_t found = Find(a, b);
    if (found != static_cast<size_t>(-1)) {
        Slot& s = slots_[found];
        ++s.count;
        if (s.dormant) {
            s.dormant = false;
            return Change::Revived;
        }
        return Change::None;
    }
    // With 16 slots the eighth pair still fits and the ninth doubles the table. Growing comes
    // before Home, which needs the new mask.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(a, b);
    while (slots_[i].a) i = (i + 1) & mask_;
    slots_[i] = Slot{a, b, 1, false};
    ++size_;
    return Change::Began;
}

ContactPairTable::Change ContactPairTable::Remove(const Shape2D* a, const Shape2D* b, bool keepDormant) {
    Order(a, b);
    const size_t found = Find(a, b);
    if (found == static_cast<size_t>(-1)) return Change::None;
    Slot& s = slots_[found];
    if (s.count > 0) --s.count;
    if (s.count > 0) return Change::None;
    if (keepDormant) {
        const bool was = s.dormant;
        s.dormant = true;
        // A pair that was dormant already reports None, so one lapse is announced once.
        return was ? Change::None : Change::Dormant;
    }
    Erase(found);
    return Change::Ended;
}

bool ContactPairTable::TakeDormant(const Shape2D* a, const Shape2D* b) {
    Order(a, b);
    const size_t found = Find(a, b);
    if (found == static_cast<size_t>(-1) || !slots_[found].dormant) return false;
    Erase(found);
    return true;
}

void ContactPairTable::Clear() {
    for (Slot& s : slots_) s = Slot{};
    size_ = 0;
}

}  // namespace engine
