#pragma once
#include "core/JuceIncludes.h"
#include <atomic>
#include <memory>
#include <type_traits>

// A bounded queue of plain values between any number of threads. Its cells are allocated once;
// a push or a pop never locks, waits or allocates, so the audio thread may use it.
template <typename Item>
class LockFreeRing
{
    static_assert (std::is_trivially_copyable_v<Item>, "items are copied in and out of the cells");

public:
    explicit LockFreeRing (size_t minimumCapacity)
    {
        size_t capacity = 2;
        while (capacity < minimumCapacity)
            capacity <<= 1;
        cells.reset (new Cell[capacity]);
        mask = capacity - 1;
        for (size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    // False when the ring is full.
    bool push (const Item& item) noexcept
    {
        // A cell's sequence equal to a position: free for the pusher that claims that position;
        // one more: it holds that position's item.
        size_t position = enqueuePosition.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto difference = (std::ptrdiff_t) cell.sequence.load (std::memory_order_acquire) - (std::ptrdiff_t) position;
            if (difference == 0)
            {
                if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.item = item;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
                return false;
            else
                position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }

    // False when the ring is empty.
    bool pop (Item& item) noexcept
    {
        size_t position = dequeuePosition.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto difference = (std::ptrdiff_t) cell.sequence.load (std::memory_order_acquire) - (std::ptrdiff_t) (position + 1);
            if (difference == 0)
            {
                if (dequeuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    item = cell.item;
                    cell.sequence.store (position + mask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
                return false;
            else
                position = dequeuePosition.load (std::memory_order_relaxed);
        }
    }

    size_t capacity() const noexcept { return mask + 1; }
    // A look from outside (not a reason to pop): nothing pushed or being pushed that has not
    // been taken. An item pushed while this looks may be missed.
    bool isEmpty() const noexcept
    {
        const auto pushed = enqueuePosition.load (std::memory_order_acquire);
        return dequeuePosition.load (std::memory_order_acquire) >= pushed;
    }

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Item item {};
    };

    std::unique_ptr<Cell[]> cells;
    size_t mask = 0;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) std::atomic<size_t> dequeuePosition { 0 };

    JUCE_DECLARE_NON_COPYABLE (LockFreeRing)
};
