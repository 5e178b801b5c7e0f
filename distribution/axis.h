// One axis of a distribution as its equation passes see it: the linked domain's method and
// boundary-condition tests, its sections, and the loop over its closed node set, built from host
// set values and iterators. Every value is read from its property when it is asked for, but for
// the closed node set, which no pass changes: it is read once per view, that is once per pass.
#pragma once

#include "distribution/addressable.h"
#include "distribution/index_sets.h"
#include "domains/domain.h"
#include "domains/methods.h"
#include "frame/alloc.h"
#include "generic/frame.h"
#include "host/davavi.h"

namespace zq::dist {

// A domain as addressable.h reads it. Sections are found as the passes find them.
class DomainReader {
 public:
  explicit DomainReader(ZQ_DOMAIN& dom) : dom_(dom) {}

  bool Finished() const { return !zq::frame::Access::ProgramUnfinished(dom_); }
  const zq::domains::Method* Method() {
    const char* text = (*dom_.DISCRETIZATIONMETHOD).v();
    return zq::domains::FindMethod([text](const char* name) { return SUValue::CompareCI(name, text) == 0; });
  }
  int NumSections() { return (*dom_.NUMSECTIONS).v(); }
  int PolyPoints() { return (*dom_.NUMPOLYPOINTS).v(); }
  int EndNode() { return dom_.ENDNODE.v(); }
  int Order() { return dom_.HIGHESTORDERDERIVATIVE.v(); }
  bool Section(int s, SectionCounts& out) {
    ZQ_Type* sections = dom_.SECTION.VirtualLink();
    auto* sec = sections ? static_cast<ZQ_SECTIONDATAMODEL*>(static_cast<ZQ_BASE_I*>(sections)->Find(s)) : nullptr;
    if (!sec) return false;
    out = {sec->BASE.v(), sec->NODECOUNT.v(), sec->NUMELEMENTS.v()};
    return true;
  }
  template <class Fn>
  void ForInterior(Fn&& fn) {
    ZQ_IntegerSetIter it(ZQ_IntSetValue(dom_.INTERIOR.v()));
    while (it.Next())
      if (!fn(static_cast<int>(*it))) return;
  }

 private:
  ZQ_DOMAIN& dom_;
};

class AxisView {
 public:
  explicit AxisView(ZQ_DOMAIN* dom) : dom_(dom) {}
  ~AxisView() { zq::FreeArray(closed_); }
  AxisView(const AxisView&) = delete;
  AxisView& operator=(const AxisView&) = delete;

  ZQ_DOMAIN* Domain() const { return dom_; }

  // Whether the blocks can address the domain as it stands (addressable.h).
  bool Addressable() {
    DomainReader reader(*dom_);
    return !Examine(reader);
  }

  // The domain's DISCRETIZATIONMETHOD or ELEMENTBOUNDARYCONDITION equals the text, ignoring case.
  bool Method(const char* name) { return SUValue::CompareCI(name, (*dom_->DISCRETIZATIONMETHOD).v()) == 0; }
  bool Boundary(const char* name) {
    return SUValue::CompareCI(name, (*dom_->ELEMENTBOUNDARYCONDITION).v()) == 0;
  }

  int NumSections() { return (*dom_->NUMSECTIONS).v(); }
  int PolyPoints() { return (*dom_->NUMPOLYPOINTS).v(); }
  int EndNode() { return dom_->ENDNODE.v(); }
  int Base(int s) {
    ZQ_SECTIONDATAMODEL* sec = Section(s);
    return sec ? sec->BASE.v() : 0;
  }
  int NodeCount(int s) {
    ZQ_SECTIONDATAMODEL* sec = Section(s);
    return sec ? sec->NODECOUNT.v() : 0;
  }
  int NumElements(int s) {
    ZQ_SECTIONDATAMODEL* sec = Section(s);
    return sec ? sec->NUMELEMENTS.v() : 0;
  }
  double LengthValue(int s) {
    ZQ_SECTIONDATAMODEL* sec = Section(s);
    return sec ? sec->ELEMENTLENGTH.v() : 0.0;
  }
  // The ELEMENTLENGTH parameter of section s, the term of the residuals; null without sections.
  ZQ_VarParam* Length(int s) {
    ZQ_SECTIONDATAMODEL* sec = Section(s);
    return sec ? &sec->ELEMENTLENGTH : nullptr;
  }

  // Node 0, the interior nodes and the end node (index_sets.h). Its members are kept after the
  // first loop over it; without memory for them every loop iterates the host set.
  template <class Fn>
  bool ForClosed(Fn&& fn) {
    if (closedCount_ == kUnknown) KeepClosed();
    if (closed_) {
      for (int m = 0; m < closedCount_; ++m)
        if (!fn(closed_[m])) return false;
      return true;
    }
    ZQ_IntegerSetIter it(ClosedSet());
    while (it.Next())
      if (!fn(static_cast<int>(*it))) return false;
    return true;
  }

 private:
  static constexpr int kUnknown = -1, kNotKept = -2;

  ZQ_IntSetValue ClosedSet() { return ClosedNodes(*dom_); }

  void KeepClosed() {
    closedCount_ = kNotKept;
    const ZQ_IntSetValue closed = ClosedSet();
    const int n = closed.SetSize();
    int* members = zq::AllocateArray<int>(static_cast<std::size_t>(n > 0 ? n : 1));
    if (!members) return;
    ZQ_IntegerSetIter it(closed);
    int m = 0;
    while (m < n && it.Next()) members[m++] = static_cast<int>(*it);
    closed_ = members;
    closedCount_ = m;
  }

  ZQ_SECTIONDATAMODEL* Section(int s) {
    // The section asked for last is asked for again by most terms that follow.
    if (s == lastSection_ && lastSectionPtr_) return lastSectionPtr_;
    ZQ_Type* sections = dom_->SECTION.VirtualLink();
    if (!sections) return nullptr;
    lastSection_ = s;
    lastSectionPtr_ = static_cast<ZQ_SECTIONDATAMODEL*>(static_cast<ZQ_BASE_I*>(sections)->Find(s));
    return lastSectionPtr_;
  }

  ZQ_DOMAIN* dom_;
  int lastSection_ = 0;
  ZQ_SECTIONDATAMODEL* lastSectionPtr_ = nullptr;
  int* closed_ = nullptr;
  int closedCount_ = kUnknown;
};

}  // namespace zq::dist
