#pragma once
// Values that one thread writes while another reads them (the simulation thread and the window
// thread share the running state): read and written whole, without a lock; the last value
// written is good enough for the reader.
#include <atomic>

namespace orv {

// Takes const too: the object itself is never const (atomic_ref needs a modifiable one).
template <class T>
T Shared(const T& value) {
  return std::atomic_ref<T>(const_cast<T&>(value)).load(std::memory_order_relaxed);
}

template <class T>
void SetShared(T& value, T v) {
  std::atomic_ref<T>(value).store(v, std::memory_order_relaxed);
}

}  // namespace orv
