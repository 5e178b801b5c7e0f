// Typed arrays: ZQ_ARRAY_S (one string key, on the host's ZQ_BASE_S), ZQ_ARRAY_I (one integer key,
// on the host's ZQ_BASE_I), ZQ_ARRAY_II and ZQ_ARRAY_III (two and three integer keys, on the
// library's ZQ_BASE_II and ZQ_BASE_III). Each derives from its base alone and adds no data: the
// base holds the keys and the elements, the array adds typed access and the making of new
// elements. All four are written once, by ZQ_TYPED_ARRAY_, so that they make their elements the
// same way; each is exported whole, so that other model libraries can hold and derive from them.
#pragma once

#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/array_bases.h"
#include "frame/references.h"
#include "host/davavi.h"

// NAME on BASE, whose Find takes the keys PARAMS (declared) and ARGS (passed on).
#define ZQ_TYPED_ARRAY_(NAME, BASE, PARAMS, ARGS)                                                 \
  template <class T, class E = T>                                                                 \
  class ZQ_API NAME : public BASE {                                                               \
    ZQ_HOST_ALLOCATED                                                                             \
                                                                                                  \
   public:                                                                                        \
    NAME() : BASE() {}                                                                            \
    NAME(const NAME& other) : BASE(other) {}                                                      \
    NAME(NAME&& other) : BASE(std::move(other)) {}                                                \
    ~NAME() override {}                                                                           \
    NAME& operator=(const NAME& other) {                                                          \
      BASE::operator=(other);                                                                     \
      return *this;                                                                               \
    }                                                                                             \
    NAME& operator=(NAME&& other) {                                                               \
      BASE::operator=(std::move(other));                                                          \
      return *this;                                                                               \
    }                                                                                             \
                                                                                                  \
    NAME& operator*() { return *this; }                                                           \
    NAME& v() { return *this; }                                                                   \
                                                                                                  \
    /* The element of the keys, found by the base, without a test: the equation passes rely */   \
    /* on an element for every key they form (a string-keyed base makes none). */                 \
    T& operator()(PARAMS) { return *static_cast<T*>(this->Find(ARGS)); }                          \
                                                                                                  \
    /* Called by the base only: a new element built with its construct flag, in host memory, */   \
    /* and no owner or reference; null and nothing built when the host has no memory. */          \
    ZQ_Type* NewElement() override { return zq::NewDefaultObject<E>(); }                          \
  }

#define ZQ_KEYS_(...) __VA_ARGS__

ZQ_TYPED_ARRAY_(ZQ_ARRAY_S, ZQ_BASE_S, ZQ_KEYS_(const char* key), ZQ_KEYS_(key));
ZQ_TYPED_ARRAY_(ZQ_ARRAY_I, ZQ_BASE_I, ZQ_KEYS_(int key), ZQ_KEYS_(key));
ZQ_TYPED_ARRAY_(ZQ_ARRAY_II, ZQ_BASE_II, ZQ_KEYS_(int i, int j), ZQ_KEYS_(i, j));
ZQ_TYPED_ARRAY_(ZQ_ARRAY_III, ZQ_BASE_III, ZQ_KEYS_(int i, int j, int k), ZQ_KEYS_(i, j, k));

#undef ZQ_KEYS_
#undef ZQ_TYPED_ARRAY_
