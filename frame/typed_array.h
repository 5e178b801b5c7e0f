// Typed arrays over the array bases: ZQ_ARRAY_S (one string key), ZQ_ARRAY_I, ZQ_ARRAY_II and
// ZQ_ARRAY_III (one to three integer keys). The base holds the keys and the elements; one template
// adds typed access and the making of new elements, so all four make their elements the same way.
// Each named array is a thin class of its own, so that its name stays what derived libraries and
// the exported symbols know.
#pragma once

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/array_bases.h"
#include "frame/references.h"
#include "host/davavi.h"

namespace zq {

// Self is the named array, Base its host or library base, Keys the types of its keys in order.
template <class Self, class Base, class T, class E, class... Keys>
class ZQ_API TypedArray : public Base {
  ZQ_HOST_ALLOCATED

 public:
  Self& operator*() { return static_cast<Self&>(*this); }
  Self& v() { return static_cast<Self&>(*this); }

  // The element of the keys, found by the base, without a test: the equation passes rely on an
  // element for every key they form (a string-keyed base makes none). Code that must survive a
  // missing element or an allocation failure uses At, which yields null instead.
  T& operator()(Keys... keys) { return *static_cast<T*>(this->Find(keys...)); }
  T* At(Keys... keys) { return static_cast<T*>(this->Find(keys...)); }

  // Called by the base only: a new element built with its construct flag, in host memory, and no
  // owner or reference; null and nothing built when the host has no memory.
  ZQ_Type* NewElement() override { return NewDefaultObject<E>(); }
};

}  // namespace zq

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_S : public zq::TypedArray<ZQ_ARRAY_S<T, E>, ZQ_BASE_S, T, E, const char*> {};

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_I : public zq::TypedArray<ZQ_ARRAY_I<T, E>, ZQ_BASE_I, T, E, int> {};

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_II : public zq::TypedArray<ZQ_ARRAY_II<T, E>, ZQ_BASE_II, T, E, int, int> {};

template <class T, class E = T>
class ZQ_API ZQ_ARRAY_III : public zq::TypedArray<ZQ_ARRAY_III<T, E>, ZQ_BASE_III, T, E, int, int, int> {};
