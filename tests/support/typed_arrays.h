// The element of a typed array's keys, as the array's element type, without making a test of it:
// null when the base yields none (no memory, or a string key it does not hold).
#pragma once

#include <type_traits>

namespace disttest {

template <class A, class... K>
auto* ElementAt(A& array, K... keys) {
  using T = std::remove_reference_t<decltype(array(keys...))>;
  return static_cast<T*>(array.Find(keys...));
}

}  // namespace disttest
