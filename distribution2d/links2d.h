// What the statements and the equation passes of the two-dimensional distribution read: its two
// domains, the array that VALUE holds and the requested integrals, each found afresh when asked.
#pragma once

#include "distribution2d/distribution2d.h"
#include "domains/domain.h"
#include "frame/isinset.h"

namespace zq::d2 {

using ValueArrayType = ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;

// The linked domain, or null while the host has not linked one.
inline ZQ_DOMAIN* Linked(ZQ_External<ZQ_DOMAIN>& ref) { return ref.ExternalLink() ? &*ref : nullptr; }

// The array that VALUE currently holds; null when the host could not make one.
inline ValueArrayType* ValueArray(ZQ_DISTRIBUTION2D& dist) {
  ZQ_Type* value = dist.VALUE.VirtualLink();
  return value ? static_cast<ValueArrayType*>(value) : nullptr;
}

// A requested integral as 0 or 1, whatever non-zero value the membership test gives.
inline int Requested(ZQ_STRINGSET& integrals, const char* name) {
  return IsInSet(name, integrals.v()) != 0 ? 1 : 0;
}

// The x integral is open for "idx" and for "idxdy", whose double integral is built from it; the
// second test is made only when the first fails.
inline int XIntegralOpen(ZQ_STRINGSET& integrals) {
  return Requested(integrals, "idx") || Requested(integrals, "idxdy") ? 1 : 0;
}

}  // namespace zq::d2
