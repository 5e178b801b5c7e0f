// The class frame: registration, identity, the numbered assignments, the shells of the two
// passes with their failure paths, creation and assignment.
#include <climits>
#include <string>
#include <vector>

#include "dist1d_support.h"
#include "frame/isinset.h"
#include "support/registration_rows.h"

namespace {

using d1test::Config;
using d1test::Road;

class Frame : public HostTest {};

ZQ_DISTRIBUTION1D* NewDistribution() { return static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory()); }

TEST_F(Frame, RegistersFifteenPropertiesInOrder) {
  using davavi_test::Form;
  const RegistrationRow rows[] = {
      {"XDOMAIN", Form::External, nullptr, nullptr, 0},
      {"ZQ_VALUE_SET1", Form::Plain, nullptr, nullptr, 0},
      {"VALUE", Form::Virtual, "Variable value at a node point", nullptr, 0},
      {"USERNOTES", Form::Plain, nullptr, nullptr, 0},
      {"INPUTSIGNAL", Form::Plain, nullptr, nullptr, 4},
      {"OUTPUTSIGNAL", Form::Plain, nullptr, nullptr, 8},
      {"HIGHESTORDERXDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
      {"HIGHESTORDERXDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
      {"INTEGRALS", Form::Plain, "Integrals to be calculated. Valid value: idx", nullptr, 0},
      {"ZQ_DDX_SET1", Form::Plain, nullptr, nullptr, 0},
      {"DDX", Form::Units, "1st-order partial deriv wrt x", "Value/XDomain.Length", 0},
      {"ZQ_D2DX2_SET1", Form::Plain, nullptr, nullptr, 0},
      {"D2DX2", Form::Units, "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0},
      {"ZQ_IDX_SET1", Form::Plain, nullptr, nullptr, 0},
      {"IDX", Form::Plain, "integral of distributed variable over X domain", nullptr, 0},
  };
  for (bool withOwner : {false, true}) {
    davavi_test::Reset();
    ZQ_DOMAIN* owner = withOwner ? static_cast<ZQ_DOMAIN*>(DOMAINFactory()) : nullptr;
    davavi_test::Reset();
    auto* d = new ZQ_DISTRIBUTION1D(true, owner);
    ASSERT_NE(d, nullptr);
    const ZQ_Container* registrar = withOwner ? static_cast<ZQ_Container*>(owner) : d;
    ExpectRegistrations(rows, registrar);
    const auto& regs = davavi_test::Registrations();
    ASSERT_EQ(regs.size(), 15u);
    EXPECT_EQ(regs[4].property, static_cast<const void*>(&d->INPUTSIGNAL));
    EXPECT_EQ(regs[14].property, static_cast<const void*>(&d->IDX));
    // Both control ports are told not to be exported on their own, right away.
    int unset = 0;
    for (const auto& c : davavi_test::PortCalls())
      if (c.call == "UnsetIsToBeExported") {
        EXPECT_TRUE(c.property == &d->INPUTSIGNAL || c.property == &d->OUTPUTSIGNAL);
        ++unset;
      }
    EXPECT_EQ(unset, 2);
    EXPECT_EQ(d->Owner, owner);
    delete d;
    if (owner) owner->Release();
  }
  // Without the construct flag nothing is registered.
  davavi_test::Reset();
  auto* quiet = new ZQ_DISTRIBUTION1D(false, nullptr);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  delete quiet;
}

TEST_F(Frame, IdentityAndEvaluation) {
  ZQ_DISTRIBUTION1D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(ZQ_DISTRIBUTION1D::ZQ_ContainerId(), "Model DISTRIBUTION1D\tV11");
  EXPECT_STREQ(d->ZQ_DefaultDESCRIPTION(), "Model DISTRIBUTION1D\tV11");
  EXPECT_TRUE(d->ContainerDerivesFrom("model distribution1d\tv11"));
  EXPECT_TRUE(d->ContainerDerivesFrom("MODEL DISTRIBUTION1D\tV11"));
  EXPECT_FALSE(d->ContainerDerivesFrom("Model DISTRIBUTION1D"));
  EXPECT_FALSE(d->ContainerDerivesFrom("Model DISTRIBUTION1D V11"));
  EXPECT_FALSE(d->ContainerDerivesFrom("Model DOMAIN\tV11"));
  EXPECT_FALSE(d->ContainerDerivesFrom(nullptr));
  EXPECT_EQ(d->Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(d->Jacobian(nullptr, 3, 4), 0);
  EXPECT_EQ(&**d, d);
  ZQ_External<ZQ_DISTRIBUTION1D> ext;
  ZQ_Virtual<ZQ_DISTRIBUTION1D> virt;
  EXPECT_STREQ(ext.ExternalTypeName(), "Model DISTRIBUTION1D\tV11");
  EXPECT_STREQ(virt.VirtualBaseType(), "Model DISTRIBUTION1D\tV11");
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>> arr;
  EXPECT_STREQ(arr.VirtualBaseType(), ZQ_Matrix::ZQ_ContainerId());
  // A default distribution made for the host: registered, no owner, no reference added.
  ZQ_Type* made = virt.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*made), 0);
  davavi_test::Delete(made);
  d->Release();
}

TEST_F(Frame, CreationWithoutMemory) {
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(DISTRIBUTION1DFactory(), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  ZQ_DISTRIBUTION1D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*d), 1);
  d->Release();
}

TEST_F(Frame, AssignmentCopiesTheBookkeeping) {
  ZQ_DISTRIBUTION1D* a = NewDistribution();
  ZQ_DISTRIBUTION1D* b = NewDistribution();
  ZQ_DOMAIN* owner = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
  b->FirstGroup = 7;
  b->LocalEquationCount = 11;
  b->LocalNonZeroCount = 13;
  b->Owner = owner;
  davavi_test::UserSetInt(b->HIGHESTORDERXDERIVATIVE, 2);
  *a = *b;
  EXPECT_EQ(a->FirstGroup, 7);
  EXPECT_EQ(a->LocalEquationCount, 11);
  EXPECT_EQ(a->LocalNonZeroCount, 13);
  EXPECT_EQ(a->Owner, owner);
  EXPECT_EQ(a->HIGHESTORDERXDERIVATIVE.v(), 2);
  b->FirstGroup = 8;
  *a = std::move(*b);
  EXPECT_EQ(a->FirstGroup, 8);
  a->Release();
  b->Release();
  owner->Release();
}

// One call: the base once (with a - 1), the four index sets, the three assignments, the four
// sets again; every value carries b, a and its statement number.
TEST_F(Frame, AssignmentSequence) {
  Config c;
  c.method = "BFD1";
  c.order = 0;
  c.idx = false;
  Road road(c);  // runs the distribution's assignments once
  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(-7);
  ZQ_DISTRIBUTION1D& d = road.Dist();
  EXPECT_EQ(d.ExecuteAssignments(5, 9), -7);
  int base = 0;
  for (const auto& h : davavi_test::HostCalls())
    if (h.op == "ExecuteAssignments" && h.object == static_cast<const void*>(&d)) {
      ++base;
      EXPECT_EQ(h.a, 4);
      EXPECT_EQ(h.b, 9);
    }
  EXPECT_EQ(base, 1);
  const auto& log = davavi_test::Assignments();
  ASSERT_EQ(log.size(), 11u);
  const ZQ_VarParamProp* targets[] = {&d.ZQ_VALUE_SET1, &d.ZQ_DDX_SET1, &d.ZQ_D2DX2_SET1, &d.ZQ_IDX_SET1,
                                      &d.HIGHESTORDERXDERIVATIVE, &d.HIGHESTORDERXDERIVATIVEUSED, &d.INTEGRALS,
                                      &d.ZQ_VALUE_SET1, &d.ZQ_DDX_SET1, &d.ZQ_D2DX2_SET1, &d.ZQ_IDX_SET1};
  const int ks[] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4};
  const int passes[] = {0, 0, 0, 0, -1, -1, -1, 1, 1, 1, 1};
  for (std::size_t k = 0; k < log.size(); ++k) {
    EXPECT_EQ(log[k].target, targets[k]) << k;
    EXPECT_EQ(log[k].k, ks[k]);
    EXPECT_EQ(log[k].b, 9u);
    EXPECT_EQ(log[k].a, 5u);
    EXPECT_EQ(log[k].indexSet, passes[k] >= 0);
    if (passes[k] >= 0) {
      EXPECT_EQ(log[k].pass, passes[k]);
    }
  }
  EXPECT_EQ(davavi_test::IntValue(log[4].value), 1);  // the domain's HIGHESTORDERDERIVATIVE
  EXPECT_EQ(davavi_test::IntValue(log[5].value), 1);
  EXPECT_STREQ(davavi_test::StrValue(log[6].value), "None");
  // Default domain: 8 intervals, HIGHESTORDERDERIVATIVE 1, no integrals.
  EXPECT_EQ(davavi_test::ToString(d.ZQ_VALUE_SET1.v()), davavi_test::ToString(ZQ_IntSetValue(0, 8)));
  EXPECT_EQ(davavi_test::ToString(d.ZQ_DDX_SET1.v()), davavi_test::ToString(ZQ_IntSetValue(0, 8)));
  EXPECT_EQ(d.ZQ_D2DX2_SET1.v().SetSize(), 0);
  EXPECT_EQ(d.ZQ_IDX_SET1.v().SetSize(), 0);
}

// The index sets follow the derivative order in use and the integrals requested; the first
// run of the sets sees the values from before the assignments, the second those after.
TEST_F(Frame, IndexSetsFollowOrderAndIntegrals) {
  struct Case {
    int order;  // the distribution's own, fixed by the user
    bool idx;
    int ddxSize, d2Size, idxSize;
  };
  // Two sections of 8 intervals, domain order 2: INTERIOR is 1..15 without 8.
  const Case cases[] = {{0, false, 1, 0, 0}, {1, true, 17, 0, 17}, {2, true, 17, 14, 17}, {5, false, 17, 14, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.order);
    Config c;
    c.sections = 2;
    c.spacing = 1.0 / 16;
    c.idx = k.idx;
    Road road(c);
    ZQ_DISTRIBUTION1D& d = road.Dist();
    davavi_test::UserSetInt(d.HIGHESTORDERXDERIVATIVEUSED, k.order);
    d.ExecuteAssignments(1, 1);
    EXPECT_EQ(d.ZQ_DDX_SET1.v().SetSize(), k.ddxSize);
    EXPECT_EQ(d.ZQ_DDX_SET1.v().Integer(0), 0);
    EXPECT_EQ(d.ZQ_D2DX2_SET1.v().SetSize(), k.d2Size);
    int pos;
    EXPECT_FALSE(d.ZQ_D2DX2_SET1.v().SetContains(8, pos));
    EXPECT_EQ(d.ZQ_IDX_SET1.v().SetSize(), k.idxSize);
  }
  // Pass 0 uses INTEGRALS as it stood; statement 7 then assigns "None".
  Config c;
  c.idx = false;
  Road road(c);
  ZQ_DISTRIBUTION1D& d = road.Dist();
  d.INTEGRALS.SetCurrentValue("idx");
  davavi_test::Reset();
  d.ExecuteAssignments(1, 1);
  const auto& log = davavi_test::Assignments();
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(log[3].value.SetSize(), 9);   // [0 : 8]
  EXPECT_EQ(log[10].value.SetSize(), 0);  // [0 : -8]
}

TEST_F(Frame, MembershipTest) {
  ZQ_StrSetValue set("idx\"idy\"");
  EXPECT_EQ(IsInSet("idx", set), 1);
  EXPECT_EQ(IsInSet("IDY", set), 1);
  EXPECT_EQ(IsInSet("idxdy", set), 0);
  EXPECT_EQ(IsInSet("idx", ZQ_StrSetValue(nullptr)), 0);
}

// Without a linked domain nothing crashes: each operation does its base's part only.
TEST_F(Frame, UnlinkedDomain) {
  ZQ_DISTRIBUTION1D* d = NewDistribution();
  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(3);
  davavi_test::SetBaseEquationCount(4);
  davavi_test::SetBaseJacPatternCount(4);
  EXPECT_EQ(d->ExecuteAssignments(2, 2), 3);
  EXPECT_TRUE(davavi_test::Assignments().empty());
  d->SetDims();
  EXPECT_EQ(d->SetUpEquations(), 4);
  EXPECT_EQ(d->LocalEquationCount, 0);
  std::vector<__int64> pattern(16);
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = pattern.data();
  EXPECT_EQ(d->JacPattern(first, second, nullptr), 4);
  EXPECT_EQ(first, pattern.data());
  EXPECT_TRUE(davavi_test::RecordIfAny(*d) == nullptr || davavi_test::RecordIfAny(*d)->expressions.empty());
  d->Release();
}

TEST_F(Frame, FailedBasePasses) {
  Config c;
  Road road(c);
  ZQ_DISTRIBUTION1D& d = road.Dist();
  road.Passes();
  const int firstGroup = d.FirstGroup;
  const std::int64_t localCount = d.LocalEquationCount;
  ASSERT_GT(localCount, 0);
  // The structure pass: the base's negative count comes back, nothing is declared or kept.
  davavi_test::SetBaseEquationCount(-1);
  ZQ_ModelType::m_stLastGroup += 10;
  EXPECT_EQ(d.SetUpEquations(), -1);
  EXPECT_EQ(d.FirstGroup, firstGroup);
  EXPECT_EQ(d.LocalEquationCount, localCount);
  EXPECT_TRUE(road.Structure().empty());
  EXPECT_FALSE(road.Record().localEqnCountSet);
  // The expression pass: the base's negative count comes back and no equation is registered.
  davavi_test::SetBaseEquationCount(0);
  davavi_test::SetBaseJacPatternCount(-2);
  std::vector<__int64> pattern(1024);
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = pattern.data();
  EXPECT_EQ(d.JacPattern(first, second, nullptr), -2);
  EXPECT_TRUE(road.Expressions().empty());
  EXPECT_EQ(first, pattern.data());
  EXPECT_EQ(d.LocalNonZeroCount, 0);
}

// No instance at all: the shells still report their counts, after their base calls.
TEST_F(Frame, NoInstances) {
  Config c;
  c.idx = false;
  Road road(c);
  // After the domain's assignments, which refuse a method outside the ten.
  davavi_test::UserSet(road.Domain().DISCRETIZATIONMETHOD, "none");
  davavi_test::Reset();
  davavi_test::SetBaseEquationCount(6);
  davavi_test::SetBaseJacPatternCount(6);
  davavi_test::SetLocalEqnCountOffset(100);
  road.Passes();
  EXPECT_EQ(road.StructureResult(), 106);
  EXPECT_EQ(road.Dist().LocalEquationCount, 0);
  EXPECT_EQ(road.ExpressionResult(), 6);
  EXPECT_EQ(road.Dist().LocalNonZeroCount, 0);
  std::vector<std::string> ops;
  for (const auto& h : davavi_test::HostCalls())
    if (h.object == static_cast<const void*>(static_cast<ZQ_ModelType*>(&road.Dist()))) ops.push_back(h.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"SetUpEquations", "ResetExpressions", "JacPattern"}));
}

// A distribution on the road's domain whose arrays hold no element yet, assigned and bound.
ZQ_DISTRIBUTION1D* FreshOn(Road& road) {
  ZQ_DISTRIBUTION1D* d = NewDistribution();
  davavi_test::SetExternalLink(d->XDOMAIN, &road.Domain());
  davavi_test::UserSet(d->INTEGRALS, "idx");
  d->ExecuteAssignments(1, 1);
  d->SetDims();
  return d;
}

// Without memory for a term the pass ends where it is: nothing more is emitted, and it reports a
// negative count without the success bookkeeping. Over every allocation a pass makes, each run
// either describes the whole system or reports failure.
TEST_F(Frame, NoMemoryEndsEitherPass) {
  Config c;
  c.method = "CFD2";
  Road road(c);
  road.Passes();
  const std::size_t all = road.Expressions().size();
  std::vector<__int64> pattern(1 << 16);
  for (bool structure : {true, false}) {
    SCOPED_TRACE(structure ? "structure pass" : "expression pass");
    int failures = 0;
    for (long n = 1;; ++n) {
      ZQ_DISTRIBUTION1D* d = FreshOn(road);
      davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
      __int64* first = pattern.data();
      __int64* second = pattern.data();
      const long before = davavi_test::AllocationCalls();
      davavi_test::FailAllocationAt(n);
      const int result = structure ? d->SetUpEquations() : d->JacPattern(first, second, nullptr);
      davavi_test::FailAllocationAt(0);
      // Past the pass's last allocation the sweep is done; an allocation it could do without
      // (a table that only speeds it up) may fail and leave a whole pass.
      const bool reached = davavi_test::AllocationCalls() - before >= n;
      const davavi::EquationRecord* rec = davavi_test::RecordIfAny(*d);
      const std::size_t made = !rec ? 0 : structure ? rec->structure.size() : rec->expressions.size();
      if (result >= 0) {
        EXPECT_EQ(result, static_cast<int>(all)) << n;
        EXPECT_EQ(made, all);
        d->Release();
        if (!reached) break;
        continue;
      }
      ++failures;
      EXPECT_TRUE(reached) << n << ": a pass failed with every allocation served";
      EXPECT_EQ(result, -1) << n;
      EXPECT_LT(made, all) << n;
      if (rec) {
        EXPECT_FALSE(rec->localEqnCountSet) << n;
        EXPECT_EQ(rec->strayCalls, 0) << n;
        for (const auto& inst : rec->structure)
          for (const ZQ_VarParam* p : inst.nonzeros) EXPECT_NE(p, nullptr);
      }
      EXPECT_EQ(structure ? d->LocalEquationCount : d->LocalNonZeroCount, 0) << n;
      d->Release();
      if (!reached) break;
    }
    EXPECT_GT(failures, 10);
  }
}

// Keys are formed in 64 bits: a section whose last node lies beyond int, or a key one past
// INT_MAX, ends both passes with a negative count instead.
TEST_F(Frame, KeysBeyondIntEndThePasses) {
  struct Case {
    const char* name;
    const char* method;
    int sections;
    int order;
    bool lastNodeAtMax;  // else the last node of section 1 lies past INT_MAX
  };
  const Case cases[] = {
      {"LastNodeOfTheSectionPastIntMax", "BFD1", 1, 2, false},
      {"JunctionStencilReachesPastIntMax", "CFD2", 3, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Config c;
    c.method = k.method;
    c.sections = k.sections;
    c.order = k.order;
    Road road(c);
    ZQ_SECTIONDATAMODEL& first = road.Section(1);
    davavi_test::UserSetInt(first.BASE, INT_MAX - first.NODECOUNT.v() + (k.lastNodeAtMax ? 0 : 2));
    road.Passes();
    EXPECT_EQ(road.StructureResult(), -1);
    EXPECT_EQ(road.ExpressionResult(), -1);
    EXPECT_FALSE(road.Record().localEqnCountSet);
    EXPECT_EQ(road.Structure().size(), road.Expressions().size());
    for (const auto& inst : road.Structure())
      for (const ZQ_VarParam* p : inst.nonzeros) EXPECT_NE(p, nullptr);
  }
}

// The integral set's bound is ENDNODE negated when "idx" is not requested: at INT_MIN that bound
// lies beyond int, so no such set is formed and the assignments stop there with a failure.
TEST_F(Frame, EndNodeAtIntMinFailsTheAssignments) {
  for (bool idx : {false, true}) {
    SCOPED_TRACE(idx ? "idx" : "none");
    Config c;
    c.idx = idx;
    Road road(c);
    davavi_test::UserSetInt(road.Domain().ENDNODE, INT_MIN);
    davavi_test::Reset();
    const long status = road.Dist().ExecuteAssignments(1, 1);
    int integralSets = 0;
    for (const auto& a : davavi_test::Assignments()) integralSets += a.k == 4;
    if (idx) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(integralSets, 2);
    } else {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(integralSets, 0);
      EXPECT_EQ(davavi_test::Assignments().size(), 3u);  // the run stops at the failed statement
    }
  }
}

}  // namespace
