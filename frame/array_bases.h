// Bases of arrays with two to four keys, each key an integer (I) or a string (S):
// ZQ_BASE_II ... ZQ_BASE_SSSS, named by their keys in order. The one-key bases are the host's.
//
// Each base keeps, per key, the set of key values present (its key sets, in key order, right
// behind the host's ZQ_Matrix) and one slot per combination of key values in the host's element
// vector, row-major with the first key most significant: the combination at positions p1 ... pn
// lies in slot p1*B1 + ... + pn*Bn, where Bn = 1 and Bj = Bj+1 * size of key set j+1.
//
// Find(k1, ..., kn) yields the element of the keys, inserting missing key values (and the empty
// slots they need, in place) and creating a missing element through the derived array's
// NewElement, which stays pure here. SetDim binds the keys to their index sets. NewElements and
// CreateMissingArrayElement are the host's ways to fill empty slots.
//
// All 28 classes share one implementation, a template over the key kinds in array_bases.cpp;
// each class here only names its keys.
#pragma once

#include "frame/alloc.h"
#include "frame/api.h"
#include "host/davavi.h"

namespace zq {

// The key sets of an array base, contiguous and in key order.
template <int N>
struct ZQ_API KeySetArray {
  ZQ_SetValue at[N];
  ZQ_SetValue& operator[](int j) { return at[j]; }
  const ZQ_SetValue& operator[](int j) const { return at[j]; }
};

}  // namespace zq

#define ZQ_KEY_I int
#define ZQ_KEY_S const char*

#define ZQ_ARRAY_BASE_COMMON_(NAME, N)                                                  \
  ZQ_HOST_ALLOCATED                                                                     \
 public:                                                                                \
  NAME();                                                                               \
  /* Copies and moves copy the key sets; the element vector's copy holds only empty */ \
  /* slots, so no element gets two owners. A moved-from array keeps all it had. */      \
  NAME(const NAME& other);                                                              \
  NAME(NAME&& other);                                                                   \
  ~NAME() override;                                                                     \
  NAME& operator=(const NAME& other);                                                   \
  NAME& operator=(NAME&& other);                                                        \
  /* Counts the elements it actually created. */                                        \
  int NewElements() override;                                                           \
  /* Reads the keys of "k1,...,kn)" and finds or creates that element; a key the */     \
  /* host's reader rejects leaves the array as it was. */                               \
  void CreateMissingArrayElement(const char* index) override;                           \
  zq::KeySetArray<N> m_KeySets;

#define ZQ_ARRAY_BASE_2(a, b)                                    \
  class ZQ_API ZQ_BASE_##a##b : public ZQ_Matrix {               \
    ZQ_ARRAY_BASE_COMMON_(ZQ_BASE_##a##b, 2)                     \
    void SetDim(ZQ_Set& s1, ZQ_Set& s2);                         \
    ZQ_Type* Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2);                 \
    void BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2);         \
  }

#define ZQ_ARRAY_BASE_3(a, b, c)                                              \
  class ZQ_API ZQ_BASE_##a##b##c : public ZQ_Matrix {                         \
    ZQ_ARRAY_BASE_COMMON_(ZQ_BASE_##a##b##c, 3)                               \
    void SetDim(ZQ_Set& s1, ZQ_Set& s2, ZQ_Set& s3);                          \
    ZQ_Type* Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3);               \
    void BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3);       \
  }

#define ZQ_ARRAY_BASE_4(a, b, c, d)                                                        \
  class ZQ_API ZQ_BASE_##a##b##c##d : public ZQ_Matrix {                                   \
    ZQ_ARRAY_BASE_COMMON_(ZQ_BASE_##a##b##c##d, 4)                                         \
    void SetDim(ZQ_Set& s1, ZQ_Set& s2, ZQ_Set& s3, ZQ_Set& s4);                           \
    ZQ_Type* Find(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3, ZQ_KEY_##d k4);             \
    void BuildIndexString(ZQ_KEY_##a k1, ZQ_KEY_##b k2, ZQ_KEY_##c k3, ZQ_KEY_##d k4);     \
  }

ZQ_ARRAY_BASE_2(I, I);
ZQ_ARRAY_BASE_2(I, S);
ZQ_ARRAY_BASE_2(S, I);
ZQ_ARRAY_BASE_2(S, S);

ZQ_ARRAY_BASE_3(I, I, I);
ZQ_ARRAY_BASE_3(I, I, S);
ZQ_ARRAY_BASE_3(I, S, I);
ZQ_ARRAY_BASE_3(I, S, S);
ZQ_ARRAY_BASE_3(S, I, I);
ZQ_ARRAY_BASE_3(S, I, S);
ZQ_ARRAY_BASE_3(S, S, I);
ZQ_ARRAY_BASE_3(S, S, S);

ZQ_ARRAY_BASE_4(I, I, I, I);
ZQ_ARRAY_BASE_4(I, I, I, S);
ZQ_ARRAY_BASE_4(I, I, S, I);
ZQ_ARRAY_BASE_4(I, I, S, S);
ZQ_ARRAY_BASE_4(I, S, I, I);
ZQ_ARRAY_BASE_4(I, S, I, S);
ZQ_ARRAY_BASE_4(I, S, S, I);
ZQ_ARRAY_BASE_4(I, S, S, S);
ZQ_ARRAY_BASE_4(S, I, I, I);
ZQ_ARRAY_BASE_4(S, I, I, S);
ZQ_ARRAY_BASE_4(S, I, S, I);
ZQ_ARRAY_BASE_4(S, I, S, S);
ZQ_ARRAY_BASE_4(S, S, I, I);
ZQ_ARRAY_BASE_4(S, S, I, S);
ZQ_ARRAY_BASE_4(S, S, S, I);
ZQ_ARRAY_BASE_4(S, S, S, S);
