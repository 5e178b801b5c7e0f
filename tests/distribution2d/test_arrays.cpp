// The two-key arrays with their holders, and the binding of the distribution's eight arrays.
#include <string>
#include <vector>

#include "tests/support/typed_arrays.h"
#include "dist2d_support.h"

namespace {

using d2test::Grid;
using Derivs = ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
using Reals = ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;

class Arrays2D : public HostTest {};

TEST_F(Arrays2D, FindOrCreateByTwoKeys) {
  Derivs a;
  EXPECT_EQ(&*a, &a);
  EXPECT_EQ(&a.v(), &a);
  ZQ_PARTIALDERIVATIVE& e23 = a(2, 3);
  ZQ_PARTIALDERIVATIVE& e32 = a(3, 2);
  ZQ_PARTIALDERIVATIVE& e20 = a(2, 0);
  EXPECT_NE(&e23, &e32);
  EXPECT_NE(&e23, &e20);
  // Found again, not made again, through either accessor and after other keys came in.
  EXPECT_EQ(&a(2, 3), &e23);
  EXPECT_EQ(disttest::ElementAt(a, 3, 2), &e32);
  EXPECT_EQ(static_cast<ZQ_Type*>(&e20), a.Find(2, 0));
  EXPECT_TRUE(e23.IsDerivative());
  EXPECT_EQ(d2test::Items(a.m_KeySets[0]), (std::vector<int>{2, 3}));
  EXPECT_EQ(d2test::Items(a.m_KeySets[1]), (std::vector<int>{0, 2, 3}));

  Reals r;
  ZQ_REALVARIABLE& v = r(-1, 4);
  EXPECT_TRUE(v.IsRealVariable());
  EXPECT_FALSE(v.IsDerivative());
  EXPECT_EQ(&r(-1, 4), &v);
}

// New elements are of the array's element type, built with their construct flag; without
// memory there is none, and nothing is left behind.
TEST_F(Arrays2D, NewElementsAndNoMemory) {
  Derivs a;
  Reals r;
  ZQ_Type* d = a.NewElement();
  ZQ_Type* v = r.NewElement();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_NE(dynamic_cast<ZQ_PARTIALDERIVATIVE*>(d), nullptr);
  EXPECT_NE(dynamic_cast<ZQ_REALVARIABLE*>(v), nullptr);
  EXPECT_EQ(dynamic_cast<ZQ_PARTIALDERIVATIVE*>(v), nullptr);
  davavi_test::Delete(d);
  davavi_test::Delete(v);
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(a.NewElement(), nullptr);
  EXPECT_EQ(disttest::ElementAt(a, 1, 1), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_NE(disttest::ElementAt(a, 1, 1), nullptr);
}

TEST_F(Arrays2D, Holders) {
  ZQ_External<Derivs> xd;
  ZQ_External<Reals> xr;
  ZQ_Virtual<Derivs> vd;
  ZQ_Virtual<Reals> vr;
  const char* matrix = ZQ_Matrix::ZQ_ContainerId();
  EXPECT_STREQ(xd.ExternalTypeName(), matrix);
  EXPECT_STREQ(xr.ExternalTypeName(), matrix);
  EXPECT_STREQ(vd.VirtualBaseType(), matrix);
  EXPECT_STREQ(vr.VirtualBaseType(), matrix);
  Reals linked;
  davavi_test::SetExternalLink(xr, &linked);
  EXPECT_EQ(&*xr, &linked);
  // A default array for the host: of the holder's type, bound to no index set.
  for (ZQ_VirtualBase* holder : {static_cast<ZQ_VirtualBase*>(&vd), static_cast<ZQ_VirtualBase*>(&vr)}) {
    ZQ_Type* made = holder->NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    auto* array = dynamic_cast<ZQ_BASE_II*>(made);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_declaredSets[0], nullptr);
    EXPECT_EQ(array->m_declaredSets[1], nullptr);
    davavi_test::Delete(made);
  }
  EXPECT_NE(dynamic_cast<Derivs*>(&*vd), nullptr);
  EXPECT_EQ(&*vr, vr.VirtualLink());
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(vr.NewDefaultVirtual(), nullptr);
  davavi_test::FailAllAllocations(false);
}

struct Binding {
  const char* array;
  ZQ_BASE_II* bound;
  ZQ_Set* x;
  ZQ_Set* y;
};

// Which sets each key is bound to, x key first.
std::vector<Binding> Bindings(ZQ_DISTRIBUTION2D& d, ZQ_DOMAIN& y) {
  return {{"VALUE", &*d.VALUE, &d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2},
          {"DDX", &d.DDX, &d.ZQ_DDX_SET1, &d.ZQ_DDX_SET2},
          {"DDY", &d.DDY, &d.ZQ_DDY_SET1, &d.ZQ_DDY_SET2},
          {"D2DX2", &d.D2DX2, &d.ZQ_D2DX2_SET1, &d.ZQ_D2DX2_SET2},
          {"D2DY2", &d.D2DY2, &d.ZQ_D2DY2_SET1, &y.INTERIOR},
          {"IDX", &d.IDX, &d.ZQ_IDX_SET1, &d.ZQ_IDX_SET2},
          {"IDY", &d.IDY, &d.ZQ_IDY_SET1, &d.ZQ_IDY_SET2},
          {"IDXDY", &d.IDXDY, &d.ZQ_IDXDY_SET1, &d.ZQ_IDXDY_SET2}};
}

TEST_F(Arrays2D, SetDimsBindsEveryArrayThenTheBase) {
  Grid g;
  g.Set({}, {});
  ZQ_DISTRIBUTION2D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  davavi_test::Reset();
  d.SetDims();
  for (const Binding& b : Bindings(d, g.Y())) {
    SCOPED_TRACE(b.array);
    EXPECT_EQ(b.bound->m_declaredSets[0], b.x);
    EXPECT_EQ(b.bound->m_declaredSets[1], b.y);
  }
  // The host's SetDims comes last, after every array dropped its old sets.
  const auto& calls = davavi_test::HostCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, "SetDims");
  EXPECT_EQ(calls.back().object, static_cast<const void*>(static_cast<ZQ_Container*>(&d)));
  int cancels = 0;
  for (const auto& c : calls) cancels += c.op == "CancelDependenceOnDeclaredSets";
  EXPECT_EQ(cancels, 8);
  // Elements are named by both keys, the x node first.
  EXPECT_STREQ(d.DDY(3, 1).Name(), "DDY(3,1)");
}

// Without the y domain D2DY2 has no y key to take; without memory for VALUE's array there is
// nothing to bind. Either way the rest is bound and the base still runs.
TEST_F(Arrays2D, SetDimsWithoutYDomainOrMemory) {
  for (bool noMemory : {false, true}) {
    SCOPED_TRACE(noMemory);
    Grid g;
    ZQ_DISTRIBUTION2D& d = g.Dist();
    if (!noMemory) davavi_test::SetExternalLink(d.YDOMAIN, nullptr);
    davavi_test::Reset();
    davavi_test::FailAllAllocations(noMemory);
    d.SetDims();
    davavi_test::FailAllAllocations(false);
    EXPECT_EQ(d.D2DY2.m_declaredSets[0], noMemory ? &d.ZQ_D2DY2_SET1 : nullptr);
    EXPECT_EQ(d.DDX.m_declaredSets[1], &d.ZQ_DDX_SET2);
    EXPECT_EQ(d.IDXDY.m_declaredSets[0], &d.ZQ_IDXDY_SET1);
    EXPECT_EQ(davavi_test::CurrentIfAny(d.VALUE) != nullptr, !noMemory);
    EXPECT_EQ(davavi_test::HostCalls().back().op, "SetDims");
  }
}

}  // namespace
