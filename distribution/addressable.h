// Whether a distribution's blocks can address a domain: the node numbering its equations are
// written for, which the domain's program makes from values within their bounds and a host may
// replace by values it keeps. A distribution refuses a domain that fails here (both passes fail and
// emit nothing) rather than report a system it did not make; the driver names the value from the
// same finding. Standard C++ only.
//
// Reader, what a domain holds as it stands:
//   bool Finished()                  its last assignments ran to their end
//   const zq::domains::Method* Method()   the method DISCRETIZATIONMETHOD names, or null
//   int NumSections(), PolyPoints(), EndNode(), Order()   NUMSECTIONS, NUMPOLYPOINTS, ENDNODE,
//                                    HIGHESTORDERDERIVATIVE
//   bool Section(int s, SectionCounts& out)   BASE, NODECOUNT and NUMELEMENTS of section s;
//                                    false when there is no such section
//   template <class Fn> void ForInterior(Fn fn)   fn(node) for the members of INTERIOR in
//                                    ascending order, until fn returns false
#pragma once

#include <climits>

#include "domains/methods.h"

namespace zq::dist {

struct SectionCounts {
  int base = 0, nodes = 0, elements = 0;
};

enum class DomainFault {
  kNone,
  kUnfinished,  // the last assignments did not finish
  kSections,    // NUMSECTIONS below 1
  kOrder,       // HIGHESTORDERDERIVATIVE at the least int
  kPolyPoints,  // NUMPOLYPOINTS other than the method's inner points
  kNoSection,   // a section that is not there
  kBase,        // a section's BASE other than where the sections before it end
  kNodeCount,   // a section's NODECOUNT below the method's least node count
  kElements,    // a section's NUMELEMENTS other than NODECOUNT / (NUMPOLYPOINTS + 1)
  kEndNode,     // ENDNODE other than the last section's last node
  kInterior,    // INTERIOR other than the inner nodes of the numbering
};

struct DomainFinding {
  DomainFault fault = DomainFault::kNone;
  const zq::domains::Method* method = nullptr;
  int section = 0;        // the section at fault
  long long expected = 0;  // what the numbering needs there: a node, a count
  long long node = 0;      // kInterior: the first node where INTERIOR and the numbering differ
  explicit operator bool() const { return fault != DomainFault::kNone; }
};

namespace detail {

// The inner nodes of the numbering in ascending order, one after the other (the section counts
// already checked): every node but the ends below order 2; from order 2 the nodes inside a section,
// with collocation only those inside an element.
template <class Reader>
class InnerNodes {
 public:
  InnerNodes(Reader& r, const zq::domains::Method& m) : r_(r), width_(r.PolyPoints() + 1) {
    whole_ = r.Order() < 2;
    elements_ = !m.equalSpacing && r.PolyPoints() > 0;
    last_ = r.EndNode();
    if (!whole_) Enter(1);
  }
  // The next inner node, or false after the last.
  bool Next(long long& node) {
    if (whole_) {
      if (at_ + 1 >= last_) return false;
      node = ++at_;
      return true;
    }
    for (;;) {
      if (section_ > r_.NumSections()) return false;
      if (++at_ < end_ && (!elements_ || (at_ - start_) % width_ != 0)) {
        node = at_;
        return true;
      }
      if (at_ >= end_) Enter(section_ + 1);
    }
  }

 private:
  void Enter(int s) {
    section_ = s;
    SectionCounts c;
    if (s > r_.NumSections() || !r_.Section(s, c)) {
      section_ = INT_MAX;
      return;
    }
    start_ = at_ = c.base;
    end_ = static_cast<long long>(c.base) + c.nodes;
  }

  Reader& r_;
  long long width_;
  bool whole_ = true, elements_ = false;
  long long last_ = 0, at_ = 0, start_ = 0, end_ = 0;
  int section_ = 0;
};

}  // namespace detail

template <class Reader>
DomainFinding Examine(Reader& r) {
  DomainFinding f;
  auto fail = [&f](DomainFault fault, int section = 0, long long expected = 0) {
    f.fault = fault;
    f.section = section;
    f.expected = expected;
    return f;
  };
  if (!r.Finished()) return fail(DomainFault::kUnfinished);
  const int sections = r.NumSections();
  if (sections < 1) return fail(DomainFault::kSections, 0, 1);
  // Below every integer parameter's declared bound: a value no host takes from a user, and one the
  // distribution would have to copy into its own order.
  if (r.Order() == INT_MIN) return fail(DomainFault::kOrder);
  // No block addresses an axis whose method is none of the ten (the domain's own assignments
  // refuse one; only values set on the domain directly get here): the walk writes for it only
  // what needs no method.
  f.method = r.Method();
  if (!f.method) return f;
  const zq::domains::Method& m = *f.method;
  if (r.PolyPoints() != m.points) return fail(DomainFault::kPolyPoints, 0, m.points);

  // Sections follow one another from node 0, each of whole elements and at least the least count.
  const long long width = static_cast<long long>(m.points) + 1;
  long long next = 0;
  for (int s = 1; s <= sections; ++s) {
    SectionCounts c;
    if (!r.Section(s, c)) return fail(DomainFault::kNoSection, s);
    if (c.base != next) return fail(DomainFault::kBase, s, next);
    if (c.nodes < m.leastNodes) return fail(DomainFault::kNodeCount, s, m.leastNodes);
    if (static_cast<long long>(c.elements) * width != c.nodes) return fail(DomainFault::kElements, s, c.nodes / width);
    next += c.nodes;
  }
  if (r.EndNode() != next) return fail(DomainFault::kEndNode, 0, next);

  // INTERIOR, member by member against the numbering's inner nodes; the first node where they
  // differ is named.
  detail::InnerNodes<Reader> inner(r, m);
  bool differs = false;
  long long node = 0;
  r.ForInterior([&](int member) {
    long long want = 0;
    differs = !inner.Next(want) || want != member;
    node = differs && want != 0 && want < member ? want : member;
    return !differs;
  });
  if (!differs && inner.Next(node)) differs = true;
  if (differs) {
    fail(DomainFault::kInterior);
    f.node = node;
  }
  return f;
}

}  // namespace zq::dist
