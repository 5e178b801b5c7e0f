// Allocation of library objects through the host allocator.
//
// Every class of the library states ZQ_HOST_ALLOCATED in its body. The class-scoped operators keep
// the library's allocation inside the library (the process-wide operators stay untouched) and are
// noexcept, so a new-expression yields null instead of constructing when the host has no memory.
// The sized release forms drop the size and end in MyFree like the unsized ones.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "frame/api.h"
#include "host/memory.h"

#define ZQ_HOST_ALLOCATED                                                                      \
 public:                                                                                       \
  static void* operator new(std::size_t size) noexcept { return MyAllocate(size); }            \
  static void* operator new[](std::size_t size) noexcept { return MyAllocate(size); }          \
  static void operator delete(void* p) noexcept { MyFree(p); }                                 \
  static void operator delete[](void* p) noexcept { MyFree(p); }                               \
  static void operator delete(void* p, std::size_t) noexcept { operator delete(p); }           \
  static void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }      \
                                                                                               \
 private:

namespace zq {

// Raw arrays of trivially destructible entries (work arrays of 64-bit words and the like):
// MyAllocate for count elements, null when the host has none or the size would overflow.
template <class T>
T* AllocateArray(std::size_t count) noexcept {
  static_assert(std::is_trivially_destructible_v<T>, "raw host arrays hold trivial entries only");
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
  return static_cast<T*>(MyAllocate(count * sizeof(T)));
}

template <class T>
void FreeArray(T* p) noexcept {
  MyFree(p);
}

}  // namespace zq
