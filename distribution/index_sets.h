// What the index sets of every distribution and the walk over them share: how the host reads a
// range, an axis's closed node set, and the numbered statements that hand the sets to the host.
//
// The statements and the walker read a range the same way, the host's: [p : INT_MIN] holds p
// alone, [p : q] with q < p holds nothing, and a range of more than INT_MAX members holds none.
// A bound that is a product is formed in 64 bits; one beyond int is never handed over.
#pragma once

#include <climits>

#include "domains/domain.h"
#include "host/davavi.h"

namespace zq::dist {

// The last member of the host's range [first : last]; false when the range holds nothing.
constexpr bool RangeLast(long long first, long long last, long long& out) {
  if (last == INT_MIN) last = first;
  if (last < first || last - first + 1 > INT_MAX) return false;
  out = last;
  return true;
}

// factor × end as a last bound; false when it lies beyond int.
constexpr bool ScaledLast(int factor, int end, int& last) {
  const long long v = static_cast<long long>(factor) * end;
  if (v < INT_MIN || v > INT_MAX) return false;
  last = static_cast<int>(v);
  return true;
}

// {0} ∪ (INTERIOR ∪ {ENDNODE}), composed the way the host is asked for it: a copy of INTERIOR,
// ENDNODE added to it, the copy united into the one-element set {0}.
inline ZQ_IntSetValue ClosedNodes(ZQ_DOMAIN& dom) {
  ZQ_IntSetValue inner(dom.INTERIOR.v());
  inner += dom.ENDNODE.v();
  ZQ_IntSetValue closed(0, INT_MIN);
  closed += inner;
  return closed;
}

// One index-set statement after the other, numbered from 1, each value carrying b, a and its
// number. Once a bound lies beyond int the program ends there: nothing after it is handed over.
class IndexSetProgram {
 public:
  IndexSetProgram(ZQ_Container& owner, int a, int b, int pass)
      : owner_(owner), a_(static_cast<unsigned>(a)), b_(static_cast<unsigned>(b)), pass_(pass) {}

  template <class SetValue>
  void Make(ZQ_INTEGERSET& target, const SetValue& set) {
    if (!complete_) return;
    ZQ_Value value(set, b_, a_, ++k_);
    owner_.InitialiseInternalIndexSet(target, &value, pass_);
  }

  // [first : factor × end].
  void Range(ZQ_INTEGERSET& target, int first, int factor, int end) {
    int last = 0;
    if (!ScaledLast(factor, end, last)) complete_ = false;
    else Make(target, ZQ_IntSetValue(first, last));
  }

  // [first : factor × end] ∩ within, the range changed in place; `within` is had before the range.
  void RangeWithin(ZQ_INTEGERSET& target, int first, int factor, int end, const SUValue& within) {
    int last = 0;
    if (!ScaledLast(factor, end, last)) {
      complete_ = false;
      return;
    }
    ZQ_IntSetValue range(first, last);
    range *= within;
    Make(target, static_cast<const SUValue&>(range));
  }

  // The closed node set of an axis within [0 : ENDNODE], the set built first: the closed sets of
  // the second-derivative keys, so that no such key lies outside the axis's nodes.
  void ClosedWithin(ZQ_INTEGERSET& target, ZQ_DOMAIN& dom, int factor, int end) {
    const ZQ_IntSetValue closed = ClosedNodes(dom);
    RangeWithin(target, 0, factor, end, closed);
  }

  bool Complete() const { return complete_; }

 private:
  ZQ_Container& owner_;
  unsigned a_, b_;
  int pass_;
  int k_ = 0;
  bool complete_ = true;
};

}  // namespace zq::dist
