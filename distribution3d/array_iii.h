// Arrays keyed by three integers (the x, y and z node numbers of a distribution), over the
// library's three-key base. The base holds the keys and the elements; the template adds typed
// access and the making of new elements.
#pragma once

#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/array_bases.h"
#include "frame/references.h"
#include "host/davavi.h"

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_III : public ZQ_BASE_III {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_ARRAY_III() = default;
  ZQ_ARRAY_III(const ZQ_ARRAY_III& other) : ZQ_BASE_III(other) {}
  ZQ_ARRAY_III(ZQ_ARRAY_III&& other) : ZQ_BASE_III(std::move(other)) {}
  ~ZQ_ARRAY_III() override {}

  ZQ_ARRAY_III& operator=(const ZQ_ARRAY_III& other) {
    ZQ_BASE_III::operator=(other);
    return *this;
  }
  ZQ_ARRAY_III& operator=(ZQ_ARRAY_III&& other) {
    ZQ_BASE_III::operator=(std::move(other));
    return *this;
  }

  ZQ_ARRAY_III& operator*() { return *this; }
  ZQ_ARRAY_III& v() { return *this; }

  // The element of the keys, found or made by the base, without a test: the equation passes rely
  // on an element for every key they form. Code that must survive an allocation failure uses At,
  // which yields null instead.
  T& operator()(int i, int j, int k) { return *static_cast<T*>(Find(i, j, k)); }
  T* At(int i, int j, int k) { return static_cast<T*>(Find(i, j, k)); }

  // Called by the base only: a new element built with its construct flag, null and nothing built
  // when the host has no memory.
  ZQ_Type* NewElement() override { return zq::NewDefaultObject<E>(); }
};
