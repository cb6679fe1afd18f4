#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// A first-in first-out queue over one block of storage that is reused as
/// the queue turns over. Storage grows (doubling) only when the queue is
/// full, so a queue reserved for its working size never allocates again;
/// Growths() tells a test whether it had to.
template <class T>
class RingQueue {
public:
    RingQueue() = default;
    explicit RingQueue(std::size_t capacity) { Reserve(capacity); }

    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::size_t Capacity() const { return slots_.size(); }
    /// Times the storage had to grow after the first reservation.
    int Growths() const { return growths_; }

    /// Makes room for `capacity` entries, keeping the ones held.
    void Reserve(std::size_t capacity) {
        if (capacity <= slots_.size()) return;
        std::vector<T> grown(capacity);
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
        slots_ = std::move(grown);
        head_ = 0;
    }

    T& Front() { return slots_[head_]; }
    const T& Front() const { return slots_[head_]; }
    T& Back() { return (*this)[count_ - 1]; }
    const T& Back() const { return (*this)[count_ - 1]; }
    /// The entry `i` places behind the front.
    T& operator[](std::size_t i) { return slots_[(head_ + i) % slots_.size()]; }
    const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

    void PushBack(T value) { PushBackSlot() = std::move(value); }
    void PopFront() {
        slots_[head_] = T{};
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    /// The slot behind the last entry, made an entry and returned to be assigned into: a slot that held a
    /// string keeps its room, so a queue of strings reserved at its start copies texts in without allocating.
    T& PushBackSlot() {
        if (count_ == slots_.size()) {
            Reserve(slots_.empty() ? 8 : slots_.size() * 2);
            ++growths_;
        }
        ++count_;
        return Back();
    }
    /// Takes the front entry out and leaves its slot as it is (its room kept for a later PushBackSlot).
    void DropFront() {
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    /// Takes the front entry out and returns it.
    T TakeFront() {
        T value = std::move(slots_[head_]);
        PopFront();
        return value;
    }
    void Clear() {
        while (count_ > 0) PopFront();
        head_ = 0;
    }

private:
    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    int growths_ = 0;
};
