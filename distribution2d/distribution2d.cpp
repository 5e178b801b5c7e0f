/*
 * Sets up the two-dimensional distribution on the host. It registers and copies its properties,
 * builds from the linked x and y domains the index sets that size its eight arrays, and binds the
 * arrays to them. It then declares and emits its equations by walking the shared catalogue.
 * IndexSetStatements reads the orders in use and INTEGRALS that ParameterStatements assigns, and
 * BindArrays dimensions each array with the sets that IndexSetStatements fills. Every step that
 * needs the domains does nothing, or reports success, when XDOMAIN or YDOMAIN is unlinked.
 */
#include "distribution2d/distribution2d.h"

#include "distribution/index_sets.h"
#include "distribution/passes.h"
#include "distribution2d/context2d.h"
#include "distribution2d/links2d.h"
#include "domains/domain.h"
#include "frame/assign.h"

// Explicit instantiations, so the member code of the two-key array for both element types is
// emitted in this file.
template class ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
template class ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
ZQ_REFERENCE_INSTANCES(ZQ_DISTRIBUTION2D);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>);

ZQ_MODEL_FRAME_ON_HOST(ZQ_DISTRIBUTION2D, "Model DISTRIBUTION2D")
ZQ_CREATION_FUNCTIONS(ZQ_DISTRIBUTION2D, DISTRIBUTION2D)
ZQ_ASSERT_BOOKKEEPING_LAYOUT(ZQ_DISTRIBUTION2D, ZQ_IDXDY_SET2)

using zq::d2::Linked;

// Each member is registered under its own name, and only the arrays and INTEGRALS carry a
// description. D2DY2 registers a single set, ZQ_D2DY2_SET1, because BindArrays takes its y
// dimension straight from the y domain's INTERIOR.
void ZQ_DISTRIBUTION2D::RegisterMembers(ZQ_Container* registrar) {
  XDOMAIN.AddProperty(registrar, "XDOMAIN", nullptr, 0, false);
  YDOMAIN.AddProperty(registrar, "YDOMAIN", nullptr, 0, false);
  ZQ_VALUE_SET1.AddProperty(registrar, "ZQ_VALUE_SET1", nullptr, 0, false);
  ZQ_VALUE_SET2.AddProperty(registrar, "ZQ_VALUE_SET2", nullptr, 0, false);
  VALUE.AddProperty(registrar, "VALUE", "Variable value at a node point", 0, false);
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  zq::frame::RegisterPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  zq::frame::RegisterPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
  HIGHESTORDERXDERIVATIVE.AddProperty(registrar, "HIGHESTORDERXDERIVATIVE", nullptr, 0, false);
  HIGHESTORDERYDERIVATIVE.AddProperty(registrar, "HIGHESTORDERYDERIVATIVE", nullptr, 0, false);
  HIGHESTORDERXDERIVATIVEUSED.AddProperty(registrar, "HIGHESTORDERXDERIVATIVEUSED", nullptr, 0, false);
  HIGHESTORDERYDERIVATIVEUSED.AddProperty(registrar, "HIGHESTORDERYDERIVATIVEUSED", nullptr, 0, false);
  INTEGRALS.AddProperty(registrar, "INTEGRALS", "Integrals to be calculated. Valid values: idx, idy, idxdy", 0,
                        false);
  ZQ_DDX_SET1.AddProperty(registrar, "ZQ_DDX_SET1", nullptr, 0, false);
  ZQ_DDX_SET2.AddProperty(registrar, "ZQ_DDX_SET2", nullptr, 0, false);
  DDX.AddProperty(registrar, "DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length", 0, false);
  ZQ_DDY_SET1.AddProperty(registrar, "ZQ_DDY_SET1", nullptr, 0, false);
  ZQ_DDY_SET2.AddProperty(registrar, "ZQ_DDY_SET2", nullptr, 0, false);
  DDY.AddProperty(registrar, "DDY", "1st-order partial deriv wrt y", "Value/YDomain.Length", 0, false);
  ZQ_D2DX2_SET1.AddProperty(registrar, "ZQ_D2DX2_SET1", nullptr, 0, false);
  ZQ_D2DX2_SET2.AddProperty(registrar, "ZQ_D2DX2_SET2", nullptr, 0, false);
  D2DX2.AddProperty(registrar, "D2DX2", "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length",
                    0, false);
  ZQ_D2DY2_SET1.AddProperty(registrar, "ZQ_D2DY2_SET1", nullptr, 0, false);
  D2DY2.AddProperty(registrar, "D2DY2", "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length",
                    0, false);
  ZQ_IDX_SET1.AddProperty(registrar, "ZQ_IDX_SET1", nullptr, 0, false);
  ZQ_IDX_SET2.AddProperty(registrar, "ZQ_IDX_SET2", nullptr, 0, false);
  IDX.AddProperty(registrar, "IDX", "integral of distributed variable wrt x", 0, false);
  ZQ_IDY_SET1.AddProperty(registrar, "ZQ_IDY_SET1", nullptr, 0, false);
  ZQ_IDY_SET2.AddProperty(registrar, "ZQ_IDY_SET2", nullptr, 0, false);
  IDY.AddProperty(registrar, "IDY", "integral of distributed variable wrt y", 0, false);
  ZQ_IDXDY_SET1.AddProperty(registrar, "ZQ_IDXDY_SET1", nullptr, 0, false);
  ZQ_IDXDY_SET2.AddProperty(registrar, "ZQ_IDXDY_SET2", nullptr, 0, false);
  IDXDY.AddProperty(registrar, "IDXDY", "integral of distributed variable wrt x and y", 0, false);
}

void ZQ_DISTRIBUTION2D::AssignMembers(const ZQ_DISTRIBUTION2D& other, bool move) {
  using X = ZQ_DISTRIBUTION2D;
  // Members are passed as pointers to member; one left out of this list is not handed to
  // AssignEach.
  zq::frame::AssignEach<
      &X::XDOMAIN, &X::YDOMAIN, &X::VALUE, &X::ZQ_VALUE_SET1, &X::ZQ_VALUE_SET2, &X::USERNOTES, &X::INPUTSIGNAL,
      &X::OUTPUTSIGNAL, &X::HIGHESTORDERXDERIVATIVE, &X::HIGHESTORDERYDERIVATIVE, &X::HIGHESTORDERXDERIVATIVEUSED,
      &X::HIGHESTORDERYDERIVATIVEUSED, &X::INTEGRALS, &X::DDX, &X::ZQ_DDX_SET1, &X::ZQ_DDX_SET2, &X::DDY,
      &X::ZQ_DDY_SET1, &X::ZQ_DDY_SET2, &X::D2DX2, &X::ZQ_D2DX2_SET1, &X::ZQ_D2DX2_SET2, &X::D2DY2,
      &X::ZQ_D2DY2_SET1, &X::IDX, &X::ZQ_IDX_SET1, &X::ZQ_IDX_SET2, &X::IDY, &X::ZQ_IDY_SET1, &X::ZQ_IDY_SET2,
      &X::IDXDY, &X::ZQ_IDXDY_SET1, &X::ZQ_IDXDY_SET2>(*this, other, move);
}

// Statements 1 to 15: the index sets, from both domains' numbering and the switches as they stand
// now. Without both domains there is nothing to read. A bound beyond int ends the program.
bool ZQ_DISTRIBUTION2D::IndexSetStatements(int a, int b, int pass) {
  ZQ_DOMAIN* const x = Linked(XDOMAIN);
  ZQ_DOMAIN* const y = Linked(YDOMAIN);
  // True counts the statements as done: with a domain unlinked there are no node numbers to read.
  if (!x || !y) return true;
  zq::dist::IndexSetProgram st(*this, a, b, pass);
  // An array's x key over [0 : m*EX], the multiplier worked out before EX is read, and its y key.
  auto keys = [&](ZQ_INTEGERSET& xs, ZQ_INTEGERSET& ys, int m) {
    // Traced with EX = 10: m = 1 gives x keys [0 : 10], m = 0 gives [0 : 0], and m = -1 gives [0 :
    // -10]. The y keys span [0 : EY] in every case.
    st.Range(xs, 0, m, x->ENDNODE.v());
    st.Range(ys, 0, 1, y->ENDNODE.v());
  };
  // An order in use gives multiplier 1; an unused one gives 0.
  auto on = [](bool used) { return used ? 1 : 0; };

  keys(ZQ_VALUE_SET1, ZQ_VALUE_SET2, 1);
  keys(ZQ_DDX_SET1, ZQ_DDX_SET2, on(HIGHESTORDERXDERIVATIVEUSED.v() > 0));
  keys(ZQ_DDY_SET1, ZQ_DDY_SET2, on(HIGHESTORDERYDERIVATIVEUSED.v() > 0));
  // The second-derivative sets differ from the plain ranges. D2DX2's x key starts at 1 and is held
  // within x's INTERIOR, and its y key is closed within the y domain. This is the shape of the
  // catalogue's second-derivative loops, which run i over [B+1 : E-1] and j over {0} ∪ IY ∪ {EY}.
  st.RangeWithin(ZQ_D2DX2_SET1, 1, on(HIGHESTORDERXDERIVATIVEUSED.v() > 1), x->ENDNODE.v(), x->INTERIOR.v());
  st.ClosedWithin(ZQ_D2DX2_SET2, *y, 1, y->ENDNODE.v());
  // D2DY2 computes only its x set, closed within x and switched by the y order in use; its y
  // dimension is bound from y's INTERIOR in BindArrays.
  st.ClosedWithin(ZQ_D2DY2_SET1, *x, on(HIGHESTORDERYDERIVATIVEUSED.v() > 1), x->ENDNODE.v());
  // 2 * v - 1 turns a requested flag into a multiplier: 1 when v is 1 and -1 when v is 0. IDX
  // takes its flag from XIntegralOpen rather than Requested. The catalogue writes IDX when idx or
  // idxdy is requested, the latter for the S terms of the chained rows.
  keys(ZQ_IDX_SET1, ZQ_IDX_SET2, 2 * zq::d2::XIntegralOpen(INTEGRALS) - 1);
  keys(ZQ_IDY_SET1, ZQ_IDY_SET2, 2 * zq::d2::Requested(INTEGRALS, "idy") - 1);
  keys(ZQ_IDXDY_SET1, ZQ_IDXDY_SET2, 2 * zq::d2::Requested(INTEGRALS, "idxdy") - 1);
  return st.Complete();
}

// Statements 16 to 20: the derivative orders from the domains, the orders in use from those just
// assigned, and no integrals by default.
void ZQ_DISTRIBUTION2D::ParameterStatements(int a, int b) {
  ZQ_DOMAIN* const x = Linked(XDOMAIN);
  ZQ_DOMAIN* const y = Linked(YDOMAIN);
  if (!x || !y) return;
  const unsigned ub = static_cast<unsigned>(b), ua = static_cast<unsigned>(a);
  zq::Assign(HIGHESTORDERXDERIVATIVE, ZQ_Value(x->HIGHESTORDERDERIVATIVE.v(), ub, ua, 16));
  zq::Assign(HIGHESTORDERYDERIVATIVE, ZQ_Value(y->HIGHESTORDERDERIVATIVE.v(), ub, ua, 17));
  // The orders in use copy the orders assigned on the two lines above, so they must come after
  // those assignments.
  zq::Assign(HIGHESTORDERXDERIVATIVEUSED, ZQ_Value(HIGHESTORDERXDERIVATIVE.v(), ub, ua, 18));
  zq::Assign(HIGHESTORDERYDERIVATIVEUSED, ZQ_Value(HIGHESTORDERYDERIVATIVE.v(), ub, ua, 19));
  zq::Assign(INTEGRALS, ZQ_Value("None", ub, ua, 20));
}

void ZQ_DISTRIBUTION2D::BindArrays() {
  // An array that the host could not make has nothing to bind; D2DY2 needs the y domain.
  if (zq::d2::ValueArrayType* value = zq::d2::ValueArray(*this)) value->SetDim(ZQ_VALUE_SET1, ZQ_VALUE_SET2);
  DDX.SetDim(ZQ_DDX_SET1, ZQ_DDX_SET2);
  DDY.SetDim(ZQ_DDY_SET1, ZQ_DDY_SET2);
  D2DX2.SetDim(ZQ_D2DX2_SET1, ZQ_D2DX2_SET2);
  // Without a y domain, D2DY2 stays unbound. Its second dimension is the y domain's INTERIOR
  // itself, not a computed set.
  if (ZQ_DOMAIN* y = Linked(YDOMAIN)) D2DY2.SetDim(ZQ_D2DY2_SET1, y->INTERIOR);
  IDX.SetDim(ZQ_IDX_SET1, ZQ_IDX_SET2);
  IDY.SetDim(ZQ_IDY_SET1, ZQ_IDY_SET2);
  IDXDY.SetDim(ZQ_IDXDY_SET1, ZQ_IDXDY_SET2);
}

namespace {

// Both passes walk the one catalogue; without both domains there is nothing to walk.
template <class Pass>
bool WalkLinked(ZQ_DISTRIBUTION2D& d, Pass&& pass) {
  ZQ_DOMAIN* const x = Linked(d.XDOMAIN);
  ZQ_DOMAIN* const y = Linked(d.YDOMAIN);
  // Short-circuits to true when either domain is missing, so no pass runs. Otherwise it returns
  // the walk's own result, which is false when the walk could not finish.
  return !x || !y || zq::d2::WalkCatalogue(d, *x, *y, pass);
}

}  // namespace

bool ZQ_DISTRIBUTION2D::DeclareEquations(int& n) {
  // Declaring and emitting walk the same catalogue with FirstGroup and the counter n; only the
  // emitting pass also takes the first and second pointers.
  return WalkLinked(*this, zq::dist::StructurePass(*this, FirstGroup, n));
}

bool ZQ_DISTRIBUTION2D::EmitEquations(int& n, __int64*& first, __int64*& second) {
  return WalkLinked(*this, zq::dist::ExpressionPass(*this, *this, FirstGroup, n, first, second));
}
