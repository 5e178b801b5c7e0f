// Arrays keyed by one integer, over the host's one-key array base. The base holds the keys and the
// elements; the template adds typed access and the making of new elements.
#pragma once

#include <type_traits>
#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "host/davavi.h"

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_I : public ZQ_BASE_I {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_ARRAY_I() = default;
  ZQ_ARRAY_I(const ZQ_ARRAY_I& other) : ZQ_BASE_I(other) {}
  ZQ_ARRAY_I(ZQ_ARRAY_I&& other) : ZQ_BASE_I(std::move(other)) {}
  ~ZQ_ARRAY_I() override {}

  ZQ_ARRAY_I& operator=(const ZQ_ARRAY_I& other) {
    ZQ_BASE_I::operator=(other);
    return *this;
  }
  ZQ_ARRAY_I& operator=(ZQ_ARRAY_I&& other) {
    ZQ_BASE_I::operator=(std::move(other));
    return *this;
  }

  ZQ_ARRAY_I& operator*() { return *this; }
  ZQ_ARRAY_I& v() { return *this; }

  // The element of the key, found or made by the base, without a test: the equation passes rely
  // on an element for every key they form. Code that must survive an allocation failure uses At,
  // which yields null instead.
  T& operator()(int key) { return *static_cast<T*>(Find(key)); }
  T* At(int key) { return static_cast<T*>(Find(key)); }

  // Called by the host's array base only. Model and port types are built with the construct flag
  // and no owner, parameters, variables and sets with their construct flag. The allocation is the
  // element class's own noexcept one: null, and nothing constructed, when the host has no memory.
  ZQ_Type* NewElement() override {
    static_assert(requires { { E::operator new(std::size_t{}) } noexcept; },
                  "array elements must live in host memory");
    if constexpr (std::is_constructible_v<E, bool, ZQ_Container*>) {
      return new E(true, nullptr);
    } else {
      return new E(true);
    }
  }
};
