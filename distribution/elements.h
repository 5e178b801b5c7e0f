// The elements of an array with one to three integer keys, gathered once at the start of a pass
// so that each term of the pass is found without a search through the array's key sets.
//
// A distribution plugs in each of its arrays: ElementTable<1> over a ZQ_BASE_I (the host's
// one-key base) with the index set it bound the array to, ElementTable<2> over a ZQ_BASE_II,
// ElementTable<3> over a ZQ_BASE_III, or any array derived from them. A key outside the table, or
// one whose element the array has not made yet, goes to the array's own Find, which makes it;
// without memory for the table every key does. A key outside the index set the array is bound to
// is refused there.
// The table lives in host memory for one pass.
//
// The table holds the first key fastest, unlike the array's row-major slots: the passes walk the
// later axes outermost (a plane of z, then lines of y), so the slots of one outer value stay
// together and in cache whichever axis the inner loops run along. Row-major, a cache line would
// hold consecutive values of the outermost loop and be reused only a whole plane later.
#pragma once

#include <cstdint>

#include "frame/alloc.h"
#include "frame/array_bases.h"
#include "host/matrix.h"

namespace zq::dist {

// Starts loading the cache line at p. GCC can take a function whose only effect is a prefetch for
// one without effects and drop the calls to it; the empty volatile statement keeps them.
[[gnu::always_inline]] inline void LoadSoon(const void* p) {
  __builtin_prefetch(p);
  asm volatile("" : : "r"(p));
}

// Starts loading the first three cache lines of an element, where a host finds what identifies
// the variable and its value.
[[gnu::always_inline]] inline void LoadElementSoon(const void* element) {
  const auto p = reinterpret_cast<std::uintptr_t>(element);
  for (std::uintptr_t line = 0; line < 3; ++line) LoadSoon(reinterpret_cast<const void*>(p + 64 * line));
}

template <int N>
class ElementTable {
  static_assert(N >= 1 && N <= 3);

 public:
  ElementTable() = default;

  // A one-key array (the host's base): its elements are read one key of `bound`, the index set
  // the distribution bound it to, at a time through Find; how the host lays out its slots or
  // orders its keys is not read. Without a bound set nothing is refused and no table is made.
  ElementTable(ZQ_BASE_I* array, ZQ_Set* bound)
    requires(N == 1)
  {
    if (!array) return;
    array_ = array;
    bound_[0] = bound;
    find_ = [](ZQ_Matrix* m, const int* k) -> ZQ_Type* { return static_cast<ZQ_BASE_I*>(m)->Find(k[0]); };
    if (bound) GatherOneKey(*array, bound->v());
  }

  // An array of two or three keys (the library's own base): its key sets, row-major element
  // vector and declared sets are read as they stand.
  template <class Array>
    requires(N >= 2)
  explicit ElementTable(Array* array) {
    if (!array) return;
    array_ = array;
    for (int d = 0; d < N; ++d) bound_[d] = array->m_declaredSets[static_cast<std::size_t>(d)];
    find_ = [](ZQ_Matrix* m, const int* k) -> ZQ_Type* {
      auto* a = static_cast<Array*>(m);
      if constexpr (N == 2) return a->Find(k[0], k[1]);
      else return a->Find(k[0], k[1], k[2]);
    };
    const ZQ_SetValue* keys[N] = {};
    for (int d = 0; d < N; ++d) keys[d] = &array->m_KeySets[d];
    Gather(keys, array->m_elementVector);
  }
  ~ElementTable() { FreeArray(slots_); }
  ElementTable(const ElementTable&) = delete;
  ElementTable& operator=(const ElementTable&) = delete;

  // The element of the keys, made by the array when missing; null when there is no array, a key
  // lies outside the index set the array is bound to, or the host has no memory for the element.
  [[gnu::always_inline]] ZQ_VarParam* operator()(const int* keys) {
    std::uint64_t at = 0;
    if (Index(keys, at) && slots_[at]) [[likely]] return slots_[at];
    return Missing(keys);
  }

  // Starts loading the keys' element, when the table has it, for a host that reads it soon, and
  // returns it (null when the table has none). Reads nothing of the element and changes nothing.
  const ZQ_VarParam* Prefetch(const int* keys) const {
    std::uint64_t at = 0;
    if (!Index(keys, at) || !slots_[at]) return nullptr;
    LoadElementSoon(slots_[at]);
    return slots_[at];
  }

 private:
  // A key outside the index set an array is bound to names no element of it: the array's Find
  // would make one there, and the key with it, so it is not asked. An unbound array has no such
  // bounds and makes what it is asked for.
  [[gnu::noinline]] ZQ_VarParam* Missing(const int* keys) {
    if (!array_ || noMemory_) return nullptr;
    for (int d = 0; d < N; ++d) {
      int pos = 0;
      if (const ZQ_Set* bound = bound_[d]; bound && !bound->v().SetContains(keys[d], pos)) return nullptr;
    }
    return static_cast<ZQ_VarParam*>(find_(array_, keys));
  }

  // The keys' place in the table; false without a table or outside it.
  [[gnu::always_inline]] bool Index(const int* keys, std::uint64_t& at) const {
    if (!slots_) return false;
    bool inside = true;
    for (int d = N - 1; d >= 0; --d) {
      const std::uint32_t k = static_cast<std::uint32_t>(keys[d]) - static_cast<std::uint32_t>(lo_[d]);
      inside = inside && k < extent_[d];
      at = at * extent_[d] + k;
    }
    return inside;
  }

  // The extent of axis d from its key values, in whatever order the set keeps them; false for an
  // empty or sparse set, which would cost more memory than it saves.
  bool Extent(int d, const ZQ_SetValue& keys) {
    const int n = keys.SetSize();
    if (n <= 0) return false;
    long long lo = keys.Integer(0), hi = lo;
    for (int m = 1; m < n; ++m) {
      const long long k = keys.Integer(m);
      lo = k < lo ? k : lo;
      hi = k > hi ? k : hi;
    }
    if (hi - lo + 1 > 4LL * n + 64) return false;
    lo_[d] = static_cast<int>(lo);
    extent_[d] = static_cast<std::uint32_t>(hi - lo + 1);
    size_[d] = n;
    return true;
  }

  void GatherOneKey(ZQ_BASE_I& array, const ZQ_SetValue& keys) {
    if (!Extent(0, keys)) return;
    slots_ = AllocateArray<ZQ_VarParam*>(extent_[0]);
    if (!slots_) return;
    for (std::uint32_t p = 0; p < extent_[0]; ++p) slots_[p] = nullptr;
    for (int m = 0; m < size_[0]; ++m) {
      const int k = keys.Integer(m);
      ZQ_Type* element = array.Find(k);
      // The host had no memory for an element: the pass cannot be whole, and every key fails.
      if (!element) {
        FreeArray(slots_);
        slots_ = nullptr;
        noMemory_ = true;
        return;
      }
      slots_[static_cast<std::uint32_t>(k - lo_[0])] = static_cast<ZQ_VarParam*>(element);
    }
  }

  void Gather(const ZQ_SetValue* const* keys, ZQ_LongPtrVectorOwnsData& elements) {
    std::uint64_t total = 1, present = 1;
    for (int d = 0; d < N; ++d) {
      if (!Extent(d, *keys[d])) return;
      total *= extent_[d];
      present *= static_cast<std::uint64_t>(size_[d]);
    }
    // The vector holds one slot per combination of key values, row-major; anything else is not read.
    if (present != static_cast<std::uint64_t>(elements.Elements()) || total > (std::uint64_t{1} << 31)) return;
    // Each key's place along its axis, read from the key sets once: a few nodes per axis.
    std::size_t places = 0;
    for (int d = 0; d < N; ++d) places += static_cast<std::size_t>(size_[d]);
    std::uint64_t* place = AllocateArray<std::uint64_t>(places);
    if (!place) return;
    const std::uint64_t* along[N] = {};
    bool ascending = total == present;
    for (int d = 0, at = 0; d < N; at += size_[d], ++d) {
      for (int m = 0; m < size_[d]; ++m) {
        place[at + m] = static_cast<std::uint64_t>(keys[d]->Integer(m) - lo_[d]);
        ascending = ascending && place[at + m] == static_cast<std::uint64_t>(m);
      }
      along[d] = place + at;
    }
    slots_ = AllocateArray<ZQ_VarParam*>(static_cast<std::size_t>(total));
    if (slots_ && ascending) {
      Transpose(elements);
    } else if (slots_) {
      for (std::uint64_t p = 0; p < total; ++p) slots_[p] = nullptr;
      // Slot p of the vector lies at the key positions of its row-major place.
      int pos[N] = {};
      for (std::uint64_t p = 0; p < present; ++p) {
        std::uint64_t at = 0;
        for (int d = N - 1; d >= 0; --d) at = at * extent_[d] + along[d][pos[d]];
        slots_[at] = static_cast<ZQ_VarParam*>(elements[static_cast<int>(p)]);
        for (int d = N - 1; d >= 0; --d) {
          if (++pos[d] < size_[d]) break;
          pos[d] = 0;
        }
      }
    }
    FreeArray(place);
  }

  // Every key set ascends without a gap: the row-major element vector turned first key fastest, a
  // few values of the first key at a time, so that both sides are read and written a line at a time.
  void Transpose(ZQ_LongPtrVectorOwnsData& elements) {
    const std::uint64_t first = extent_[0];
    std::uint64_t rest = 1;  // the later keys, row-major in the vector
    for (int d = 1; d < N; ++d) rest *= extent_[d];
    constexpr std::uint64_t kTile = 8;
    for (std::uint64_t i0 = 0; i0 < first; i0 += kTile) {
      const std::uint64_t i1 = i0 + kTile < first ? i0 + kTile : first;
      // r walks the later keys row-major; `at` follows it with the first of them fastest.
      int pos[N] = {};
      for (std::uint64_t r = 0; r < rest; ++r) {
        std::uint64_t at = 0;
        for (int d = N - 1; d >= 1; --d) at = at * extent_[d] + static_cast<std::uint64_t>(pos[d]);
        for (std::uint64_t i = i0; i < i1; ++i)
          slots_[at * first + i] = static_cast<ZQ_VarParam*>(elements[static_cast<int>(i * rest + r)]);
        for (int d = N - 1; d >= 1; --d) {
          if (++pos[d] < size_[d]) break;
          pos[d] = 0;
        }
      }
    }
  }

  ZQ_Matrix* array_ = nullptr;
  ZQ_Set* bound_[N] = {};
  ZQ_Type* (*find_)(ZQ_Matrix*, const int*) = nullptr;
  ZQ_VarParam** slots_ = nullptr;
  bool noMemory_ = false;
  int lo_[N] = {};
  std::uint32_t extent_[N] = {};
  int size_[N] = {};
};

}  // namespace zq::dist
