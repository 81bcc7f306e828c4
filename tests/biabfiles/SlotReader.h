#pragma once
// A second reader of our song files, written from the byte layout alone, that reads the slot
// arrays as other readers of the format do: one element at a time (a value fills one slot,
// 0 and a count skip that many), the bar types until position 255 and each chord array until
// position 1020, then the bar count. A gap of zero positions is refused, as some readers do.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanel::test {

struct SlotSong {
    std::map<int, int> BarTypes;   // slot -> value
    std::map<int, int> ChordTypes; // slot -> chord type
    std::map<int, int> ChordRoots; // slot -> root
    int Bars = 0;
    int Choruses = 0;
};

class SlotReader {
public:
    explicit SlotReader(std::string_view file) : file_(file) {}

    SlotSong Read() {
        SlotSong song;
        if (Next() != 0x49)
            throw std::runtime_error("not a song file");
        const int titleLength = Next();
        pos_ += static_cast<std::size_t>(titleLength);
        if (titleLength < 60 && Next() == 0)
            Next();
        Next();    // style number
        Next();    // key
        pos_ += 2; // tempo
        song.BarTypes = Slots(255);
        song.ChordTypes = Slots(1020);
        song.ChordRoots = Slots(1020);
        if (Next() != 1 || Next() != 1)
            throw std::runtime_error("no 01 01 before the bar count");
        song.Bars = Next();
        song.Choruses = Next();
        return song;
    }

private:
    int Next() {
        if (pos_ >= file_.size())
            throw std::runtime_error("the file ends early");
        return static_cast<std::uint8_t>(file_[pos_++]);
    }

    std::map<int, int> Slots(int end) {
        std::map<int, int> slots;
        int slot = 0;
        while (slot < end) {
            const int value = Next();
            if (value != 0) {
                slots[slot++] = value;
                continue;
            }
            const int gap = Next();
            if (gap == 0)
                throw std::runtime_error("a gap of zero slots at slot " + std::to_string(slot));
            slot += gap;
        }
        return slots;
    }

    std::string_view file_;
    std::size_t pos_ = 0;
};

inline SlotSong ReadSlots(std::string_view file) {
    return SlotReader(file).Read();
}

} // namespace orvanel::test
