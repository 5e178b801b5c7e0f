// The context in which the catalogue walker runs over one distribution and its domain: it reads
// what the walker tests, builds the loops from host set values and iterators, and hands each
// instance to a pass of the emission protocol with its terms.
//
// A pass may watch the loops as the walker builds them: when it has OnRange(first, last) or
// OnOne(value), the context tells it before each range loop or one-element loop.
#pragma once

#include "distribution1d/distribution1d.h"
#include "distribution1d/emission.h"
#include "distribution1d/layout1d.h"
#include "domains/domain.h"
#include "frame/isinset.h"

namespace zq::d1 {

// "idx" requested, as 0 or 1 whatever non-zero value the membership test gives.
inline int IdxRequested(ZQ_STRINGSET& integrals) { return IsInSet("idx", integrals.v()) != 0 ? 1 : 0; }

inline constexpr zq::emit::EquationNames<kTemplateCount> kEquationNames{};

// The array that VALUE currently holds; null when the host could not make one.
inline ZQ_BASE_I* ValueArray(ZQ_DISTRIBUTION1D& dist) {
  ZQ_Type* value = dist.VALUE.VirtualLink();
  return value ? static_cast<ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>*>(value) : nullptr;
}

static_assert(kValue == 0 && kDdx == 1 && kD2dx2 == 2 && kIdx == 3 &&
              kLength == 4, "the node arrays come first among the variables");

// What the walker reads and where its instances go, for one pass over one distribution.
// Everything is read from its property when the walker asks for it.
template <class Pass>
class HostContext {
 public:
  HostContext(ZQ_DISTRIBUTION1D& dist, ZQ_DOMAIN& dom, Pass& pass)
      : dist_(dist), dom_(dom), pass_(pass),
        nodes_{zq::emit::ElementTable(ValueArray(dist)), zq::emit::ElementTable(&dist.DDX),
               zq::emit::ElementTable(&dist.D2DX2), zq::emit::ElementTable(&dist.IDX)} {}

  bool Idx() { return IdxRequested(dist_.INTEGRALS) != 0; }
  bool Method(const char* name) {
    return SUValue::CompareCI(name, (*dom_.DISCRETIZATIONMETHOD).v()) == 0;
  }
  bool Backward() {
    return SUValue::CompareCI("Backward", (*dom_.ELEMENTBOUNDARYCONDITION).v()) == 0;
  }
  bool Forward() {
    return SUValue::CompareCI("Forward", (*dom_.ELEMENTBOUNDARYCONDITION).v()) == 0;
  }
  int Hoxdu() { return dist_.HIGHESTORDERXDERIVATIVEUSED.v(); }
  int Hoxd() { return dist_.HIGHESTORDERXDERIVATIVE.v(); }
  int NumSections() { return (*dom_.NUMSECTIONS).v(); }
  int PolyPoints() { return (*dom_.NUMPOLYPOINTS).v(); }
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
  bool LengthsDiffer(int s1, int s2) {
    ZQ_SECTIONDATAMODEL* a = Section(s1);
    const double first = a ? a->ELEMENTLENGTH.v() : 0.0;
    ZQ_SECTIONDATAMODEL* b = Section(s2);
    const double second = b ? b->ELEMENTLENGTH.v() : 0.0;
    return !(first == second);  // unordered counts as unequal
  }

  template <class Fn>
  void ForRange(int first, int last, Fn&& fn) {
    if constexpr (requires { pass_.OnRange(first, last); }) pass_.OnRange(first, last);
    ZQ_IntegerSetIter it = [&] {
      ZQ_IntSetValue range(first, last);
      return ZQ_IntegerSetIter(range);
    }();
    while (it.Next()) fn(*it);
  }
  template <class Fn>
  void ForOne(int value, Fn&& fn) {
    if constexpr (requires { pass_.OnOne(value); }) pass_.OnOne(value);
    ZQ_IntegerSetIter it = [&] {
      ZQ_IntSetValue one(static_cast<const char*>(nullptr));
      one += value;
      return ZQ_IntegerSetIter(one);
    }();
    while (it.Next()) fn(*it);
  }

  void Emit(const Template& t, int group, const Binding& b) {
    pass_.Instance(kEquationNames[t.number], group, t.tree,
                   [&](const zq::residual::VarRef& ref) { return Term(ref, b); });
  }

 private:
  ZQ_SECTIONDATAMODEL* Section(int s) {
    // The last section asked for is asked for again by most terms that follow.
    if (s == lastSection_ && lastSectionPtr_) return lastSectionPtr_;
    ZQ_Type* sections = dom_.SECTION.VirtualLink();
    if (!sections) return nullptr;
    lastSection_ = s;
    lastSectionPtr_ = static_cast<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>*>(sections)->At(s);
    return lastSectionPtr_;
  }

  // The variable or parameter of a leaf; null when the host could not make it.
  ZQ_VarParam* Term(const zq::residual::VarRef& ref, const Binding& b) {
    // The four node arrays share one path; the element lengths are the rest.
    if (ref.var < kLength) return nodes_[ref.var](b.Key(ref.keys[0]));
    ZQ_SECTIONDATAMODEL* sec = Section(ref.var == kLength ? b.v[kKeyS] : b.Key(ref.keys[0]));
    return sec ? &sec->ELEMENTLENGTH : nullptr;
  }

  ZQ_DISTRIBUTION1D& dist_;
  ZQ_DOMAIN& dom_;
  Pass& pass_;
  // Indexed by the variable of a leaf: VALUE, DDX, D2DX2, IDX.
  zq::emit::ElementTable nodes_[4];
  int lastSection_ = 0;
  ZQ_SECTIONDATAMODEL* lastSectionPtr_ = nullptr;
};

}  // namespace zq::d1
