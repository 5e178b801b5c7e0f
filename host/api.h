// Common definitions of the stand-in host library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#define DAVAVI_API __attribute__((visibility("default")))

typedef std::int64_t __int64;

// The stand-in's own access to what its classes keep private: its controls, records and test
// helpers (host/standin/). Nothing of it is part of the host interface.
namespace davavi {
struct StandIn;
}

namespace davavi::detail {

// Storage of the stand-in's own records, sets and element slots, counted against its memory
// budget beside the host blocks; beyond the budget, or without memory, std::bad_alloc.
DAVAVI_API void* ChargedAllocate(std::size_t bytes);
DAVAVI_API void ChargedFree(void* p, std::size_t bytes) noexcept;

template <class T>
struct Charged {
  using value_type = T;
  Charged() = default;
  template <class U>
  Charged(const Charged<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(ChargedAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { ChargedFree(p, n * sizeof(T)); }
  friend bool operator==(const Charged&, const Charged&) { return true; }
};

}  // namespace davavi::detail
