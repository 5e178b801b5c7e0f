// Catalogues that the compile-time checks must refuse, one per case, and one they accept. The
// suite compiles this file once per case (-DZQ_CASE_<name>) and expects the compilation to stop
// at the check the case names; without a case it must compile.
#include "distribution/catalogue.h"

namespace {

using zq::dist::R;
using zq::dist::X;
using zq::dist::Y;

// Two axes: V is VALUE, D the first derivative of the axis, I its integral.
struct Arrays {
  static constexpr int kDims = 2;
  static constexpr int Role(int role, int axis) {
    if (role == zq::dist::kRoleV) return 0;
    if (role == zq::dist::kRoleD) return 1 + axis;
    if (role == zq::dist::kRoleI) return 3 + axis;
    return -1;
  }
};
enum { kIdxdy = 5 };


constexpr zq::dist::Row kRows[] = {
    R("((D(n) * h) + (V(n-1) - V(n)))", X(1), Y(2)),
    R("(T(n+1) - (h * ((0.5 * I(n)) + (0.5 * I(n+1)))))", Y(3, kIdxdy)),
#if defined(ZQ_CASE_LeafTwice)
    R("(V(n) - V(n))", X(4)),
#elif defined(ZQ_CASE_NumberTwice)
    R("V(n)", X(1)),
#elif defined(ZQ_CASE_ChainWithoutTarget)
    R("(T(n) - I(n))", X(4)),
#elif defined(ZQ_CASE_TreeTwice)
    R("((D(n)  *  h) + (V(n-1)  -  V(n)))", X(4)),
#elif defined(ZQ_CASE_TimesSign)
    R("(I(0) × 2)", X(4)),
#elif defined(ZQ_CASE_HOfS)
    R("(I(0) * h(s))", X(4)),
#else
    R("unary(I(0))", X(4)),
#endif
};

constexpr zq::dist::BlockText kBlocks[] = {
#if defined(ZQ_CASE_NodeKeyUnbound)
    {nullptr, zq::dist::kAxisX, 1, "j ∈ [0 : EY] → s ∈ [1 : NS] → ZQ_Eqn1 ; ZQ_Eqn4"},
#elif defined(ZQ_CASE_OtherAxisUnbound)
    {nullptr, zq::dist::kAxisX, 1, "s ∈ [1 : NS] → i ∈ [B+1 : E] → ZQ_Eqn1 ; j ∈ [0 : EY] → ZQ_Eqn4"},
#elif defined(ZQ_CASE_LoopValueOutsideItsLoop)
    {nullptr, zq::dist::kAxisX, 1, "j ∈ [0 : EY] → ( s ∈ [1 : NS] → i ∈ [B+1 : E] → ZQ_Eqn1 ; if s = 1: ZQ_Eqn4 )"},
#elif defined(ZQ_CASE_WrongAxis)
    {nullptr, zq::dist::kAxisX, 1, "j ∈ [0 : EY] → ( s ∈ [1 : NS] → i ∈ [B+1 : E] → ( ZQ_Eqn1 ; ZQ_Eqn2 ) ; ZQ_Eqn4 )"},
#elif defined(ZQ_CASE_NeverEmitted)
    {nullptr, zq::dist::kAxisX, 1, "j ∈ [0 : EY] → ( s ∈ [1 : NS] → i ∈ [B+1 : E] → ZQ_Eqn1 )"},
#else
    {nullptr, zq::dist::kAxisX, 1, "j ∈ [0 : EY] → ( s ∈ [1 : NS] → i ∈ [B+1 : E] → ZQ_Eqn1 ; ZQ_Eqn4 )"},
#endif
    {"BFD1", zq::dist::kAxisY, 2, R"~(
      if HOYDU > 0: i ∈ {0} ∪ IX ∪ {EX} → s ∈ [1 : NS] → j ∈ [B+1 : E] → ZQ_Eqn2 ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn3)~"},
};

constexpr auto kCatalogue = zq::dist::MakeCatalogue<Arrays, 4>(kRows, kBlocks);
static_assert(kCatalogue.tmpl[3].axis == zq::dist::kAxisY);

}  // namespace
