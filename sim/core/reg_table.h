#pragma once
// Growable 1-based registration tables.
//
// Element 0 always exists: it is the placeholder record that unregistered ids resolve to.
// Elements live in fixed-size chunks, so their addresses never move when the table grows:
// lamps, gauges, thermal fans and pressure lines keep plain pointers into circuit elements
// and air volumes that later registrations must not invalidate.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

template <class T>
class RegTable {
 public:
  static constexpr std::size_t kChunkBits = 9;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

  RegTable() { Resize(1); }
  RegTable(const RegTable&) = delete;
  RegTable& operator=(const RegTable&) = delete;

  T& operator[](std::size_t i) {
    assert(i < size_);
    return chunks_[i >> kChunkBits][i & (kChunkSize - 1)];
  }
  const T& operator[](std::size_t i) const {
    assert(i < size_);
    return chunks_[i >> kChunkBits][i & (kChunkSize - 1)];
  }
  std::size_t size() const { return size_; }

  // Appends one value-initialised element and returns it.
  T& Append() {
    Resize(size_ + 1);
    return (*this)[size_ - 1];
  }

  // Back to the placeholder alone, itself value-initialised again: a write through an
  // unregistered id (which lands in element 0) does not outlive a reset of the table.
  void Clear() {
    size_ = 0;
    Resize(1);
  }

  // Grows with value-initialised elements or shrinks; chunks are kept for reuse.
  void Resize(std::size_t n) {
    while (chunks_.size() * kChunkSize < n) chunks_.push_back(std::make_unique<T[]>(kChunkSize));
    for (std::size_t i = size_; i < n; ++i) chunks_[i >> kChunkBits][i & (kChunkSize - 1)] = T{};
    size_ = n;
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

// A registration that a table cannot take (fixed array full, count type exhausted, id outside
// its map) is refused with this message on standard error; nothing is written.
void ReportRefusedRegistration(std::string_view what);

// True when a table holding count elements can take one more (count below limit, the capacity
// of its array or of its count's type); otherwise reports the refusal naming the table.
bool RoomForOneMore(std::int64_t count, std::int64_t limit, std::string_view table);
