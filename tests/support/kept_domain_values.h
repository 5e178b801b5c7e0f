// Domain values a host keeps (the user's, or ones it holds against its own bounds) that leave a
// domain no distribution's blocks can address, one table for the distributions over one, two and
// three domains. The domains are placed by their own assignments, as a host runs them, with the
// value kept on one axis; the distribution over them must fail both passes and emit nothing.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "domains/domain.h"
#include "host/davavi.h"
#include "support/axes.h"
#include "support/passes_agree.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace disttest {

struct KeptValue {
  const char* name;
  const char* method;  // the axis's DISCRETIZATIONMETHOD
  int sections;
  std::function<void(ZQ_DOMAIN&)> keep;  // before the domain's assignments, which keep it
  bool domainFails;                      // the domain's own assignments end with -1
};

inline void KeepInterior(ZQ_DOMAIN& d, int first, int last) {
  davavi_test::UserSet(d.INTERIOR, ZQ_IntSetValue(first, last));
}

// Each against what the numbering of the domain's own values would be: BFD1 places 8 intervals a
// section, OCFE3 9, both of order 1 unless kept.
inline const std::vector<KeptValue>& KeptValues() {
  static const std::vector<KeptValue> cases = {
      {"MorePointsThanTheMethodPlaces", "OCFE2", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, 3); },
       true},
      {"FewerPointsThanTheMethodNeeds", "OCFE4", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, 1); },
       false},
      {"PointsWithoutCollocation", "BFD2", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, 0); }, false},
      {"NoSections", "BFD1", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMSECTIONS, 0); }, true},
      {"NegativeSections", "BFD1", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMSECTIONS, -1); }, true},
      {"UnknownMethod", "XYZ", 1, [](ZQ_DOMAIN&) {}, true},
      {"EmptyMethod", "", 1, [](ZQ_DOMAIN&) {}, true},
      {"EndNodePastTheSections", "BFD1", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.ENDNODE, 20); }, false},
      {"EndNodeShortOfTheSections", "BFD1", 2, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.ENDNODE, 12); }, false},
      {"NegativeElements", "BFD1", 1, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt((*d.SECTION)(1).NUMELEMENTS, -1); },
       false},
      {"SectionWithoutInterval", "BFD1", 2, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt((*d.SECTION)(1).NODECOUNT, 0); },
       false},
      {"SectionOfOneInterval", "BFD1", 1,
       [](ZQ_DOMAIN& d) {
         davavi_test::UserSetInt(d.MINNODECOUNT, 1);
         davavi_test::UserSet((*d.SPACINGPREFERENCE), 1.0);
       },
       false},
      {"SectionNotOfWholeElements", "OCFE3", 1,
       [](ZQ_DOMAIN& d) {
         davavi_test::UserSetInt(d.MINNODECOUNT, 5);
         davavi_test::UserSet((*d.SPACINGPREFERENCE), 0.5);
       },
       false},
      {"SectionBaseOffTheNumbering", "BFD1", 2, [](ZQ_DOMAIN& d) { davavi_test::UserSetInt((*d.SECTION)(2).BASE, 3); },
       false},
      {"OrderAtTheLeastInt", "BFD1", 1,
       [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, INT_MIN); }, false},
      {"InteriorWithTheJunction", "BFD1", 2,
       [](ZQ_DOMAIN& d) {
         davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, 2);
         KeepInterior(d, 1, 15);
       },
       false},
      {"InteriorShortOfTheEnd", "OCFE3", 1, [](ZQ_DOMAIN& d) { KeepInterior(d, 1, 7); }, false},
  };
  return cases;
}

// A domain placed by its own assignments, run twice as a host's first runs on fresh sections are.
// Returns the status of the second run.
inline long PlaceDomain(ZQ_DOMAIN& d, const char* method, int sections, const std::function<void(ZQ_DOMAIN&)>& keep) {
  davavi_test::UserSet(d.DISCRETIZATIONMETHOD, method);
  davavi_test::UserSetInt(d.NUMSECTIONS, sections);
  keep(d);
  d.ExecuteAssignments(1, 1);
  const long status = d.ExecuteAssignments(1, 1);
  d.SetDims();
  return status;
}

// A distribution of type D over `Axes` placed domains, assigned and bound.
template <class D, int Axes>
class PlacedRoad : public PassRecord {
 public:
  using Links = std::array<ZQ_External<ZQ_DOMAIN> D::*, Axes>;

  // `kept` applies to the domain of `axis`; the others are BFD1 domains of one section, order 2.
  // integrals: the INTEGRALS names, blank-separated.
  PlacedRoad(ZQ_ModelType* (*factory)(), const Links& links, int axis, const KeptValue& kept,
             const std::string& integrals)
      : dist_(static_cast<D*>(factory())) {
    for (int a = 0; a < Axes; ++a) {
      dom_[a] = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
      const long status = a == axis ? PlaceDomain(*dom_[a], kept.method, kept.sections, kept.keep)
                                    : PlaceDomain(*dom_[a], "BFD1", 1, [](ZQ_DOMAIN& d) {
                                        davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, 2);
                                      });
      if (a == axis) domainStatus_ = status;
      davavi_test::SetExternalLink(dist_->*links[a], dom_[a]);
    }
    davavi_test::UserSet(dist_->INTEGRALS, ZQ_StrSetValue(SetLiteral(integrals).c_str()));
    dist_->ExecuteAssignments(1, 1);
    dist_->SetDims();
  }
  ~PlacedRoad() {
    dist_->Release();
    for (ZQ_DOMAIN* d : dom_) d->Release();
  }
  PlacedRoad(const PlacedRoad&) = delete;
  PlacedRoad& operator=(const PlacedRoad&) = delete;

  long DomainStatus() const { return domainStatus_; }
  D& Dist() { return *dist_; }
  void Passes() { RunPasses(*dist_); }
  const std::vector<davavi::StructureInstance>& Structure() const {
    return davavi_test::RecordIfAny(*dist_)->structure;
  }
  const std::vector<davavi::ExpressionInstance>& Expressions() const {
    return davavi_test::RecordIfAny(*dist_)->expressions;
  }

  // Every equation as the host read it: name, group within the type and residual, terms by path.
  std::string System() const {
    std::string out;
    if (const davavi::EquationRecord* record = davavi_test::RecordIfAny(*dist_))
      for (const auto& e : record->expressions)
        out += std::string(e.name) + " " + std::to_string(e.group - dist_->FirstGroup) + " " + davavi_test::Infix(e) +
               "\n";
    return out;
  }

 private:
  D* dist_;
  ZQ_DOMAIN* dom_[Axes] = {};
  long domainStatus_ = 0;
};

// Both passes fail and the host saw nothing of them but the base calls: no group, non-zero or
// equation, no local count.
template <class Road>
void ExpectRefusedWithNothingEmitted(Road& road) {
  davavi_test::Reset();
  road.Passes();
  EXPECT_LT(road.StructureResult(), 0);
  EXPECT_LT(road.ExpressionResult(), 0);
  EXPECT_EQ(road.PatternUsed(), 0);
  if (const davavi::EquationRecord* record = davavi_test::RecordIfAny(road.Dist())) {
    EXPECT_TRUE(record->structure.empty());
    EXPECT_TRUE(record->expressions.empty());
    EXPECT_FALSE(record->localEqnCountSet);
  }
  std::vector<std::string> ops;
  for (const auto& h : davavi_test::HostCalls())
    if (h.object == static_cast<const void*>(static_cast<ZQ_ModelType*>(&road.Dist()))) ops.push_back(h.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"SetUpEquations", "ResetExpressions", "JacPattern"}));
}

// Every value of the table, kept on the domain of `axis`: both passes refuse it, and the domain's
// own assignments fail where the table says.
template <class D, int Axes>
void ExpectEveryKeptValueRefused(ZQ_ModelType* (*factory)(), const typename PlacedRoad<D, Axes>::Links& links,
                                 int axis, const std::string& integrals) {
  for (const KeptValue& kept : KeptValues()) {
    SCOPED_TRACE(kept.name);
    PlacedRoad<D, Axes> road(factory, links, axis, kept, integrals);
    EXPECT_EQ(road.DomainStatus() < 0, kept.domainFails);
    ExpectRefusedWithNothingEmitted(road);
  }
}

// An order of 2 or more is one order to the equations: the largest int, kept on the domain of
// `axis`, gives the system of 2.
template <class D, int Axes>
void ExpectLargestOrderAsTwo(ZQ_ModelType* (*factory)(), const typename PlacedRoad<D, Axes>::Links& links,
                             int axis, const std::string& integrals) {
  SCOPED_TRACE(axis);
  auto order = [](int hod) {
    return KeptValue{"", "OCFE3", 2, [hod](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, hod); },
                     false};
  };
  PlacedRoad<D, Axes> two(factory, links, axis, order(2), integrals);
  two.Passes();
  ExpectPassesAgree(two);
  ASSERT_FALSE(two.Expressions().empty());
  PlacedRoad<D, Axes> most(factory, links, axis, order(INT_MAX), integrals);
  most.Passes();
  ExpectPassesAgree(most);
  EXPECT_EQ(most.System(), two.System());
}

}  // namespace disttest

// The two tests over a distribution of AXES axes: KeptValues<SUFFIX>.RefusedByBothPasses on each
// axis, and KeptOrders<SUFFIX>.TheEquationsTreatAlike. LINKS names its domain references in
// axis order, INTEGRALS its integrals, blank-separated.
#define KEPT_VALUE_TESTS(SUFFIX, D, AXES, FACTORY, INTEGRALS, ...)                                       \
  class KeptValues##SUFFIX : public HostTest, public ::testing::WithParamInterface<int> {};                 \
  TEST_P(KeptValues##SUFFIX, RefusedByBothPasses) {                                                       \
    disttest::ExpectEveryKeptValueRefused<D, AXES>(FACTORY, {__VA_ARGS__}, GetParam(), INTEGRALS);        \
  }                                                                                                       \
  INSTANTIATE_TEST_SUITE_P(Axes, KeptValues##SUFFIX, ::testing::Range(0, AXES),                           \
                           [](const auto& info) { return std::string(1, "xyz"[info.param]); });           \
  class KeptOrders##SUFFIX : public HostTest {};                                                          \
  TEST_F(KeptOrders##SUFFIX, TheEquationsTreatAlike) {                                                    \
    for (int axis = 0; axis < AXES; ++axis)                                                               \
      disttest::ExpectLargestOrderAsTwo<D, AXES>(FACTORY, {__VA_ARGS__}, axis, INTEGRALS);                \
  }
