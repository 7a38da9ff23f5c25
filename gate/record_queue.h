// Records taken from the gate on their way to the window: one thread puts,
// another takes, neither waits for the other. Bounded: a window held back
// for longer than the queue holds loses the newest records, and the reader
// never blocks.
#pragma once

#include <atomic>
#include <cstddef>

#include "gate/gate_record.h"

// Five seconds of records 20 ms apart.
constexpr std::size_t RECORD_QUEUE_SIZE = 256;

class RecordQueue {
public:
    // False, and the record dropped, when the queue is full.
    bool Put(const GateRecord& record)
    {
        const std::size_t put = put_.load(std::memory_order_relaxed);
        if (put - taken_.load(std::memory_order_acquire) == RECORD_QUEUE_SIZE) return false;
        records_[put % RECORD_QUEUE_SIZE] = record;
        put_.store(put + 1, std::memory_order_release);
        return true;
    }
    // The oldest record put and not yet taken; false when there is none.
    bool Take(GateRecord& record)
    {
        const std::size_t taken = taken_.load(std::memory_order_relaxed);
        if (taken == put_.load(std::memory_order_acquire)) return false;
        record = records_[taken % RECORD_QUEUE_SIZE];
        taken_.store(taken + 1, std::memory_order_release);
        return true;
    }

    bool Empty() const { return taken_.load(std::memory_order_acquire) == put_.load(std::memory_order_acquire); }

private:
    GateRecord records_[RECORD_QUEUE_SIZE];
    std::atomic<std::size_t> put_{0};   // records put since the start, written by the putting thread
    std::atomic<std::size_t> taken_{0}; // records taken since the start, written by the taking thread
};
