// The elements of an array with one to three integer keys, gathered once at the start of a pass
// so that each term of the pass is found without a search through the array's key sets.
//
// A distribution plugs in each of its arrays: ElementTable<1> over a ZQ_BASE_I (the host's
// one-key base), ElementTable<2> over a ZQ_BASE_II, ElementTable<3> over a ZQ_BASE_III, or any
// array derived from them. A key outside the table, or one whose element the array has not made
// yet, goes to the array's own Find, which makes it; without memory for the table every key does.
// A key outside the index set the array is bound to (SetDim) is refused there.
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

  template <class Array>
  explicit ElementTable(Array* array) {
    if (!array) return;
    array_ = array;
    find_ = [](ZQ_Matrix* m, const int* k) -> ZQ_Type* {
      auto* a = static_cast<Array*>(m);
      if constexpr (N == 1) return a->Find(k[0]);
      else if constexpr (N == 2) return a->Find(k[0], k[1]);
      else return a->Find(k[0], k[1], k[2]);
    };
    const ZQ_SetValue* keys[N] = {};
    for (int d = 0; d < N; ++d) {
      if constexpr (N == 1) keys[d] = &array->Keys();
      else keys[d] = &array->Keys(d);
    }
    Gather(keys, array->ElementVector());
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
    if (!array_) return nullptr;
    for (int d = 0; d < N; ++d) {
      int pos = 0;
      if (const ZQ_Set* bound = array_->DeclaredSet(d); bound && !bound->v().SetContains(keys[d], pos)) return nullptr;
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

  void Gather(const ZQ_SetValue* const* keys, ZQ_LongPtrVectorOwnsData& elements) {
    std::uint64_t total = 1, present = 1;
    for (int d = 0; d < N; ++d) {
      const int n = keys[d]->SetSize();
      if (n <= 0) return;
      const long long lo = keys[d]->Integer(0), hi = keys[d]->Integer(n - 1);
      // Only dense key sets: a sparse one would cost more memory than it saves.
      if (hi < lo || hi - lo + 1 > 4LL * n + 64) return;
      lo_[d] = static_cast<int>(lo);
      extent_[d] = static_cast<std::uint32_t>(hi - lo + 1);
      size_[d] = n;
      total *= extent_[d];
      present *= static_cast<std::uint64_t>(n);
    }
    if (present > static_cast<std::uint64_t>(elements.Elements()) || total > (std::uint64_t{1} << 31)) return;
    // The host's slots in row-major order, read once here.
    ZQ_Type* const* all = elements.Slots();
    if (!all) return;
    slots_ = AllocateArray<ZQ_VarParam*>(static_cast<std::size_t>(total));
    if (!slots_) return;
    if (total == present) {
      Transpose(all);
      return;
    }
    for (std::uint64_t p = 0; p < total; ++p) slots_[p] = nullptr;
    // Each key's place along its axis, read from the key sets once: a few nodes per axis.
    std::size_t places = 0;
    for (int d = 0; d < N; ++d) places += static_cast<std::size_t>(size_[d]);
    std::uint64_t* place = AllocateArray<std::uint64_t>(places);
    const std::uint64_t* along[N] = {};
    for (int d = 0, at = 0; place && d < N; at += size_[d], ++d) {
      for (int m = 0; m < size_[d]; ++m) place[at + m] = static_cast<std::uint64_t>(keys[d]->Integer(m) - lo_[d]);
      along[d] = place + at;
    }
    // Element p of the vector lies at the key positions of its row-major place.
    int pos[N] = {};
    for (std::uint64_t p = 0; p < present; ++p) {
      std::uint64_t at = 0;
      for (int d = N - 1; d >= 0; --d)
        at = at * extent_[d] +
             (place ? along[d][pos[d]] : static_cast<std::uint64_t>(keys[d]->Integer(pos[d]) - lo_[d]));
      slots_[at] = static_cast<ZQ_VarParam*>(all[p]);
      for (int d = N - 1; d >= 0; --d) {
        if (++pos[d] < size_[d]) break;
        pos[d] = 0;
      }
    }
    FreeArray(place);
  }

  // Every key set is without a gap: the row-major element vector turned first key fastest, a few
  // values of the first key at a time, so that both sides are read and written a line at a time.
  void Transpose(ZQ_Type* const* elements) {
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
          slots_[at * first + i] = static_cast<ZQ_VarParam*>(elements[i * rest + r]);
        for (int d = N - 1; d >= 1; --d) {
          if (++pos[d] < size_[d]) break;
          pos[d] = 0;
        }
      }
    }
  }

  ZQ_Matrix* array_ = nullptr;
  ZQ_Type* (*find_)(ZQ_Matrix*, const int*) = nullptr;
  ZQ_VarParam** slots_ = nullptr;
  int lo_[N] = {};
  std::uint32_t extent_[N] = {};
  int size_[N] = {};
};

}  // namespace zq::dist
