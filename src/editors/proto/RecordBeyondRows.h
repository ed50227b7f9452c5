#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What a Damages or Scripts record holds that the rows of its editor cannot
// show: mask bits past the last row, payload entries past those the rows
// took, and the element size the file gives. An edit to the rows writes them
// back as the file holds them, after the rows' entries, since the entries are
// packed in ascending bit order.
template <class Entry, std::size_t Capacity> class RecordBeyondRows {
public:
    // rows: how many rows the editor has; shown: how many payload entries
    // its rows took. A record the file does not hold has nothing beyond them.
    template <class Record>
    void take(const Record& record, const std::array<Entry, Capacity>& payload, int rows, std::size_t shown)
    {
        *this = {};
        held = record.present != 0;
        if (!held)
            return;
        elementSize = record.elementSize;
        mask = ((std::uint64_t(record.maskHigh) << 32) | record.maskLow) & ~((std::uint64_t(1) << rows) - 1);
        for (std::size_t i = shown; i < record.count && i < Capacity; ++i)
            entries.push_back(payload[i]);
    }

    // The record holds Capacity entries at most, those kept here among them:
    // a row check box that would add one too many cannot be checked.
    template <class Checks> void limitRows(const Checks& checks) const
    {
        std::size_t checked = 0;
        for (const auto* check : checks)
            checked += check->isChecked() ? 1 : 0;
        for (auto* check : checks)
            check->setEnabled(check->isChecked() || checked + entries.size() < Capacity);
    }

    // Completes a record whose rows wrote count entries and the bits of
    // rowMask. Entries that would not fit are never written past the payload;
    // limitRows keeps the rows few enough that none is dropped.
    template <class Record>
    void put(Record& record, std::array<Entry, Capacity>& payload, std::uint64_t rowMask, std::uint32_t count,
        std::uint32_t newElementSize) const
    {
        for (std::size_t i = 0; i < entries.size() && count < Capacity; ++i)
            payload[count++] = entries[i];
        const std::uint64_t full = rowMask | mask;
        record.maskLow = std::uint32_t(full);
        record.maskHigh = std::uint32_t(full >> 32);
        record.count = count;
        // A record the editor creates gets the size the format gives it.
        record.elementSize = held ? elementSize : newElementSize;
    }

private:
    // The file holds the record.
    bool held = false;
    std::uint64_t mask = 0;
    std::vector<Entry> entries;
    std::uint32_t elementSize = 0;
};
