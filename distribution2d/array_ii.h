// Arrays keyed by two integers (the x node first, the y node second), over the library's two-key
// base. The base holds the key sets and the elements; the template adds typed access and the
// making of new elements.
#pragma once

#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/array_bases.h"
#include "frame/references.h"
#include "host/davavi.h"

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_II : public ZQ_BASE_II {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_ARRAY_II() = default;
  ZQ_ARRAY_II(const ZQ_ARRAY_II& other) : ZQ_BASE_II(other) {}
  ZQ_ARRAY_II(ZQ_ARRAY_II&& other) : ZQ_BASE_II(std::move(other)) {}
  ~ZQ_ARRAY_II() override {}

  ZQ_ARRAY_II& operator=(const ZQ_ARRAY_II& other) {
    ZQ_BASE_II::operator=(other);
    return *this;
  }
  ZQ_ARRAY_II& operator=(ZQ_ARRAY_II&& other) {
    ZQ_BASE_II::operator=(std::move(other));
    return *this;
  }

  ZQ_ARRAY_II& operator*() { return *this; }
  ZQ_ARRAY_II& v() { return *this; }

  // The element of the keys, found or made by the base, without a test: the equation passes rely
  // on an element for every pair of keys they form. Code that must survive an allocation failure
  // uses At, which yields null instead.
  T& operator()(int i, int j) { return *static_cast<T*>(Find(i, j)); }
  T* At(int i, int j) { return static_cast<T*>(Find(i, j)); }

  // Called by the base only: a new element built with its construct flag, null and nothing built
  // when the host has no memory.
  ZQ_Type* NewElement() override { return zq::NewDefaultObject<E>(); }
};
