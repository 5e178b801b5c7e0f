/*
 * Declares a three-dimensional distribution to the host and writes the programs that size it.
 * RegisterMembers and AssignMembers cover the three domains, the derivative orders, the integral
 * list, the fourteen arrays and their index sets. ParameterStatements copies the derivative orders
 * from the domains and defaults INTEGRALS. IndexSetStatements turns those orders, the integral
 * list and each domain's ENDNODE and INTERIOR into the arrays' index sets, and BindArrays ties
 * each array's three keys to its sets. DeclareEquations and EmitEquations walk the catalogue
 * through HostContext; these, ParameterStatements and IndexSetStatements do nothing until all
 * three domains are linked.
 */
#include "distribution3d/distribution3d.h"

#include "distribution/index_sets.h"
#include "distribution/passes.h"
#include "distribution3d/context3d.h"
#include "domains/domain.h"
#include "frame/isinset.h"
#include "frame/assign.h"

// The two three-key array types are explicitly instantiated here, so their code is emitted in this
// translation unit.
template class ZQ_ARRAY_III<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
template class ZQ_ARRAY_III<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
ZQ_REFERENCE_INSTANCES(ZQ_DISTRIBUTION3D);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_III<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_III<ZQ_REALVARIABLE, ZQ_REALVARIABLE>);

// Registers the class as a host model frame under this name, adds its creation functions, and
// checks its bookkeeping layout against ZQ_IDXDYDZ_SET3, the last member both registered and
// assigned below.
ZQ_MODEL_FRAME_ON_HOST(ZQ_DISTRIBUTION3D, "Model DISTRIBUTION3D")
ZQ_CREATION_FUNCTIONS(ZQ_DISTRIBUTION3D, DISTRIBUTION3D)
ZQ_ASSERT_BOOKKEEPING_LAYOUT(ZQ_DISTRIBUTION3D, ZQ_IDXDYDZ_SET3)

namespace {

// The reference is dereferenced only when it has an external link, so callers test the returned
// pointer instead of the reference.
ZQ_DOMAIN* Linked(ZQ_External<ZQ_DOMAIN>& ref) { return ref.ExternalLink() ? &*ref : nullptr; }

// The three domains, or none while the host has not linked all three: the statements read every
// axis, and a program over some of them would leave the others' sets from an earlier run.
struct Axes {
  ZQ_DOMAIN* x = nullptr;
  ZQ_DOMAIN* y = nullptr;
  ZQ_DOMAIN* z = nullptr;
  // True only when all three pointers are set, so a single unlinked domain makes the whole set
  // count as absent.
  explicit operator bool() const { return x && y && z; }
};

Axes LinkedAxes(ZQ_DISTRIBUTION3D& d) { return {Linked(d.XDOMAIN), Linked(d.YDOMAIN), Linked(d.ZDOMAIN)}; }

// +1 when one of the names is in INTEGRALS (tested in order, stopping at the first), else -1.
template <class... Names>
int Requested(ZQ_STRINGSET& integrals, Names... names) {
  // A fold over ||, so the names after the first match are never looked up. An unrequested
  // integral gives -1 rather than 0; in box the x bound then becomes minus EX, for example -10
  // when EX is 10.
  const bool any = ((IsInSet(names, integrals.v()) != 0) || ...);
  return any ? 1 : -1;
}

}  // namespace

void ZQ_DISTRIBUTION3D::RegisterMembers(ZQ_Container* registrar) {
  // The two helpers pick between AddProperty overloads: plain passes no units and an optional
  // description, derivative passes a units string. Both pass the same trailing 0 and false.
  auto plain = [registrar](ZQ_Type& property, const char* name, const char* description = nullptr) {
    property.AddProperty(registrar, name, description, 0, false);
  };
  auto derivative = [registrar](ZQ_Type& property, const char* name, const char* description,
                                const char* units) {
    property.AddProperty(registrar, name, description, units, 0, false);
  };
  XDOMAIN.AddProperty(registrar, "XDOMAIN", nullptr, 0, false);
  YDOMAIN.AddProperty(registrar, "YDOMAIN", nullptr, 0, false);
  ZDOMAIN.AddProperty(registrar, "ZDOMAIN", nullptr, 0, false);
  plain(ZQ_VALUE_SET1, "ZQ_VALUE_SET1");
  plain(ZQ_VALUE_SET2, "ZQ_VALUE_SET2");
  plain(ZQ_VALUE_SET3, "ZQ_VALUE_SET3");
  VALUE.AddProperty(registrar, "VALUE", "Variable value at a node point", 0, false);
  plain(USERNOTES, "USERNOTES");
  zq::frame::RegisterPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  zq::frame::RegisterPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
  plain(HIGHESTORDERXDERIVATIVE, "HIGHESTORDERXDERIVATIVE");
  plain(HIGHESTORDERYDERIVATIVE, "HIGHESTORDERYDERIVATIVE");
  plain(HIGHESTORDERZDERIVATIVE, "HIGHESTORDERZDERIVATIVE");
  plain(HIGHESTORDERXDERIVATIVEUSED, "HIGHESTORDERXDERIVATIVEUSED");
  plain(HIGHESTORDERYDERIVATIVEUSED, "HIGHESTORDERYDERIVATIVEUSED");
  plain(HIGHESTORDERZDERIVATIVEUSED, "HIGHESTORDERZDERIVATIVEUSED");
  plain(INTEGRALS, "INTEGRALS",
        "Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz");
  plain(ZQ_DDX_SET1, "ZQ_DDX_SET1");
  plain(ZQ_DDX_SET2, "ZQ_DDX_SET2");
  plain(ZQ_DDX_SET3, "ZQ_DDX_SET3");
  derivative(DDX, "DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length");
  plain(ZQ_DDY_SET1, "ZQ_DDY_SET1");
  plain(ZQ_DDY_SET2, "ZQ_DDY_SET2");
  plain(ZQ_DDY_SET3, "ZQ_DDY_SET3");
  derivative(DDY, "DDY", "1st-order partial deriv wrt y", "Value/YDomain.Length");
  plain(ZQ_DDZ_SET1, "ZQ_DDZ_SET1");
  plain(ZQ_DDZ_SET2, "ZQ_DDZ_SET2");
  plain(ZQ_DDZ_SET3, "ZQ_DDZ_SET3");
  derivative(DDZ, "DDZ", "1st-order partial deriv wrt z", "Value/ZDomain.Length");
  plain(ZQ_D2DX2_SET1, "ZQ_D2DX2_SET1");
  plain(ZQ_D2DX2_SET2, "ZQ_D2DX2_SET2");
  plain(ZQ_D2DX2_SET3, "ZQ_D2DX2_SET3");
  derivative(D2DX2, "D2DX2", "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length");
  // D2DY2 registers no second set and D2DZ2 no third, because BindArrays binds those keys to the y
  // and z domains' INTERIOR sets.
  plain(ZQ_D2DY2_SET1, "ZQ_D2DY2_SET1");
  plain(ZQ_D2DY2_SET3, "ZQ_D2DY2_SET3");
  derivative(D2DY2, "D2DY2", "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length");
  plain(ZQ_D2DZ2_SET1, "ZQ_D2DZ2_SET1");
  plain(ZQ_D2DZ2_SET2, "ZQ_D2DZ2_SET2");
  derivative(D2DZ2, "D2DZ2", "2nd-order partial deriv wrt z", "Value/ZDomain.Length/ZDomain.Length");
  plain(ZQ_IDX_SET1, "ZQ_IDX_SET1");
  plain(ZQ_IDX_SET2, "ZQ_IDX_SET2");
  plain(ZQ_IDX_SET3, "ZQ_IDX_SET3");
  plain(IDX, "IDX", "integral of distributed variable wrt x");
  plain(ZQ_IDY_SET1, "ZQ_IDY_SET1");
  plain(ZQ_IDY_SET2, "ZQ_IDY_SET2");
  plain(ZQ_IDY_SET3, "ZQ_IDY_SET3");
  plain(IDY, "IDY", "integral of distributed variable wrt y");
  plain(ZQ_IDZ_SET1, "ZQ_IDZ_SET1");
  plain(ZQ_IDZ_SET2, "ZQ_IDZ_SET2");
  plain(ZQ_IDZ_SET3, "ZQ_IDZ_SET3");
  plain(IDZ, "IDZ", "integral of distributed variable wrt z");
  plain(ZQ_IDXDY_SET1, "ZQ_IDXDY_SET1");
  plain(ZQ_IDXDY_SET2, "ZQ_IDXDY_SET2");
  plain(ZQ_IDXDY_SET3, "ZQ_IDXDY_SET3");
  plain(IDXDY, "IDXDY", "integral of distributed variable wrt x and y");
  plain(ZQ_IDXDZ_SET1, "ZQ_IDXDZ_SET1");
  plain(ZQ_IDXDZ_SET2, "ZQ_IDXDZ_SET2");
  plain(ZQ_IDXDZ_SET3, "ZQ_IDXDZ_SET3");
  plain(IDXDZ, "IDXDZ", "integral of distributed variable wrt x and z");
  plain(ZQ_IDYDZ_SET1, "ZQ_IDYDZ_SET1");
  plain(ZQ_IDYDZ_SET2, "ZQ_IDYDZ_SET2");
  plain(ZQ_IDYDZ_SET3, "ZQ_IDYDZ_SET3");
  plain(IDYDZ, "IDYDZ", "integral of distributed variable wrt y and z");
  plain(ZQ_IDXDYDZ_SET1, "ZQ_IDXDYDZ_SET1");
  plain(ZQ_IDXDYDZ_SET2, "ZQ_IDXDYDZ_SET2");
  plain(ZQ_IDXDYDZ_SET3, "ZQ_IDXDYDZ_SET3");
  plain(IDXDYDZ, "IDXDYDZ", "integral of distributed variable wrt x, y and z");
}

void ZQ_DISTRIBUTION3D::AssignMembers(const ZQ_DISTRIBUTION3D& other, bool move) {
  using X = ZQ_DISTRIBUTION3D;
  // AssignEach copies each listed member from other in this order, or moves it when move is true.
  // Only members named in this list are handed to it.
  zq::frame::AssignEach<
      &X::XDOMAIN, &X::YDOMAIN, &X::ZDOMAIN, &X::VALUE, &X::ZQ_VALUE_SET1, &X::ZQ_VALUE_SET2, &X::ZQ_VALUE_SET3,
      &X::USERNOTES, &X::INPUTSIGNAL, &X::OUTPUTSIGNAL, &X::HIGHESTORDERXDERIVATIVE, &X::HIGHESTORDERYDERIVATIVE,
      &X::HIGHESTORDERZDERIVATIVE, &X::HIGHESTORDERXDERIVATIVEUSED, &X::HIGHESTORDERYDERIVATIVEUSED,
      &X::HIGHESTORDERZDERIVATIVEUSED, &X::INTEGRALS, &X::DDX, &X::ZQ_DDX_SET1, &X::ZQ_DDX_SET2, &X::ZQ_DDX_SET3,
      &X::DDY, &X::ZQ_DDY_SET1, &X::ZQ_DDY_SET2, &X::ZQ_DDY_SET3, &X::DDZ, &X::ZQ_DDZ_SET1, &X::ZQ_DDZ_SET2,
      &X::ZQ_DDZ_SET3, &X::D2DX2, &X::ZQ_D2DX2_SET1, &X::ZQ_D2DX2_SET2, &X::ZQ_D2DX2_SET3, &X::D2DY2,
      &X::ZQ_D2DY2_SET1, &X::ZQ_D2DY2_SET3, &X::D2DZ2, &X::ZQ_D2DZ2_SET1, &X::ZQ_D2DZ2_SET2, &X::IDX,
      &X::ZQ_IDX_SET1, &X::ZQ_IDX_SET2, &X::ZQ_IDX_SET3, &X::IDY, &X::ZQ_IDY_SET1, &X::ZQ_IDY_SET2,
      &X::ZQ_IDY_SET3, &X::IDZ, &X::ZQ_IDZ_SET1, &X::ZQ_IDZ_SET2, &X::ZQ_IDZ_SET3, &X::IDXDY, &X::ZQ_IDXDY_SET1,
      &X::ZQ_IDXDY_SET2, &X::ZQ_IDXDY_SET3, &X::IDXDZ, &X::ZQ_IDXDZ_SET1, &X::ZQ_IDXDZ_SET2, &X::ZQ_IDXDZ_SET3,
      &X::IDYDZ, &X::ZQ_IDYDZ_SET1, &X::ZQ_IDYDZ_SET2, &X::ZQ_IDYDZ_SET3, &X::IDXDYDZ, &X::ZQ_IDXDYDZ_SET1,
      &X::ZQ_IDXDYDZ_SET2, &X::ZQ_IDXDYDZ_SET3>(*this, other, move);
}

// Statements 1 to 40: every index set, from the three domains' numbering as it stands now, the
// derivative orders in use and the integrals requested. Every switch sits on the x key. A bound
// beyond int ends the program there.
bool ZQ_DISTRIBUTION3D::IndexSetStatements(int a, int b, int pass) {
  // When any domain is unlinked, no statement is written and true is returned, so an incomplete
  // model does not fail this step.
  const Axes axes = LinkedAxes(*this);
  if (!axes) return true;
  zq::dist::IndexSetProgram st(*this, a, b, pass);
  // on maps a condition to the factor 1 or 0 for the derivative arrays; the integral arrays take
  // Requested's 1 or -1 instead.
  auto on = [](bool used) { return used ? 1 : 0; };
  // Three statements for an array's keys: x over [0 : factor * EX], y over [0 : EY], z over
  // [0 : EZ]; the factor switches the array on (1) or off (0, or -1 for the integrals).
  auto box = [&](ZQ_INTEGERSET& x, ZQ_INTEGERSET& y, ZQ_INTEGERSET& z, int factor) {
    // Only the x key is scaled by the factor; y and z always span their whole domains, so an array
    // switched off keeps full y and z sets. For example, with EX = 8, factor 1 gives an x bound of
    // 8 and factor 0 gives 0.
    st.Range(x, 0, factor, axes.x->ENDNODE.v());
    st.Range(y, 0, 1, axes.y->ENDNODE.v());
    st.Range(z, 0, 1, axes.z->ENDNODE.v());
  };
  // The second-derivative sets use this on the keys that do not run along the differentiated axis.
  // The factor is 1 except on the x key of D2DY2 and D2DZ2, which carries their switch.
  auto closed = [&](ZQ_INTEGERSET& target, ZQ_DOMAIN& dom, int factor) {
    st.ClosedWithin(target, dom, factor, dom.ENDNODE.v());
  };

  // VALUE always gets factor 1, whatever the orders and integrals are.
  box(ZQ_VALUE_SET1, ZQ_VALUE_SET2, ZQ_VALUE_SET3, 1);
  // With HIGHESTORDERXDERIVATIVEUSED = 2, DDX gets factor 1 and so does D2DX2's x key below. With
  // 1, DDX stays on but D2DX2's x range becomes [1 : 0].
  box(ZQ_DDX_SET1, ZQ_DDX_SET2, ZQ_DDX_SET3, on(HIGHESTORDERXDERIVATIVEUSED.v() > 0));
  box(ZQ_DDY_SET1, ZQ_DDY_SET2, ZQ_DDY_SET3, on(HIGHESTORDERYDERIVATIVEUSED.v() > 0));
  box(ZQ_DDZ_SET1, ZQ_DDZ_SET2, ZQ_DDZ_SET3, on(HIGHESTORDERZDERIVATIVEUSED.v() > 0));
  // 13: [1 : u EX] ∩ INTERIOR of x, the interior read first.
  st.RangeWithin(ZQ_D2DX2_SET1, 1, on(HIGHESTORDERXDERIVATIVEUSED.v() > 1), axes.x->ENDNODE.v(),
                 ZQ_IntSetValue(axes.x->INTERIOR.v()));
  closed(ZQ_D2DX2_SET2, *axes.y, 1);
  closed(ZQ_D2DX2_SET3, *axes.z, 1);
  closed(ZQ_D2DY2_SET1, *axes.x, on(HIGHESTORDERYDERIVATIVEUSED.v() > 1));
  closed(ZQ_D2DY2_SET3, *axes.z, 1);
  closed(ZQ_D2DZ2_SET1, *axes.x, on(HIGHESTORDERZDERIVATIVEUSED.v() > 1));
  closed(ZQ_D2DZ2_SET2, *axes.y, 1);
  // An integral name switches on every integral its own is built from.
  box(ZQ_IDX_SET1, ZQ_IDX_SET2, ZQ_IDX_SET3, Requested(INTEGRALS, "idx", "idxdy", "idxdz", "idxdydz"));
  // Worked case: when INTEGRALS holds only idxdydz, IDX, IDXDY and IDXDYDZ get factor 1 and the
  // other four integral arrays get -1.
  box(ZQ_IDY_SET1, ZQ_IDY_SET2, ZQ_IDY_SET3, Requested(INTEGRALS, "idy", "idydz"));
  box(ZQ_IDZ_SET1, ZQ_IDZ_SET2, ZQ_IDZ_SET3, Requested(INTEGRALS, "idz"));
  box(ZQ_IDXDY_SET1, ZQ_IDXDY_SET2, ZQ_IDXDY_SET3, Requested(INTEGRALS, "idxdy", "idxdydz"));
  box(ZQ_IDXDZ_SET1, ZQ_IDXDZ_SET2, ZQ_IDXDZ_SET3, Requested(INTEGRALS, "idxdz"));
  box(ZQ_IDYDZ_SET1, ZQ_IDYDZ_SET2, ZQ_IDYDZ_SET3, Requested(INTEGRALS, "idydz"));
  box(ZQ_IDXDYDZ_SET1, ZQ_IDXDYDZ_SET2, ZQ_IDXDYDZ_SET3, Requested(INTEGRALS, "idxdydz"));
  // Only this result reports whether every statement was written.
  return st.Complete();
}

// Statements 41 to 47: the derivative orders from the domains, and no integrals by default.
void ZQ_DISTRIBUTION3D::ParameterStatements(int a, int b) {
  const Axes axes = LinkedAxes(*this);
  if (!axes) return;
  // Both ints are reinterpreted as unsigned and passed with b first, then a. Each ZQ_Value also
  // carries its statement number, 41 to 47.
  const unsigned ub = static_cast<unsigned>(b), ua = static_cast<unsigned>(a);
  // The orders are assigned before the USED orders because statements 44 to 46 read them back.
  // Reversing the two groups would copy the values from before this call.
  zq::Assign(HIGHESTORDERXDERIVATIVE, ZQ_Value(axes.x->HIGHESTORDERDERIVATIVE.v(), ub, ua, 41));
  zq::Assign(HIGHESTORDERYDERIVATIVE, ZQ_Value(axes.y->HIGHESTORDERDERIVATIVE.v(), ub, ua, 42));
  zq::Assign(HIGHESTORDERZDERIVATIVE, ZQ_Value(axes.z->HIGHESTORDERDERIVATIVE.v(), ub, ua, 43));
  zq::Assign(HIGHESTORDERXDERIVATIVEUSED, ZQ_Value(HIGHESTORDERXDERIVATIVE.v(), ub, ua, 44));
  zq::Assign(HIGHESTORDERYDERIVATIVEUSED, ZQ_Value(HIGHESTORDERYDERIVATIVE.v(), ub, ua, 45));
  zq::Assign(HIGHESTORDERZDERIVATIVEUSED, ZQ_Value(HIGHESTORDERZDERIVATIVE.v(), ub, ua, 46));
  // None matches none of the names that IndexSetStatements tests, so until INTEGRALS is changed
  // every integral array gets factor -1.
  zq::Assign(INTEGRALS, ZQ_Value("None", ub, ua, 47));
}

// SetDim ties each array to the sets IndexSetStatements fills. VALUE, D2DY2 and D2DZ2 are bound
// only when their link or domain is present; the other eleven arrays are always bound.
void ZQ_DISTRIBUTION3D::BindArrays() {
  // An array that the host could not make has nothing to bind.
  if (ZQ_Type* value = VALUE.VirtualLink())
    static_cast<Values*>(value)->SetDim(ZQ_VALUE_SET1, ZQ_VALUE_SET2, ZQ_VALUE_SET3);
  DDX.SetDim(ZQ_DDX_SET1, ZQ_DDX_SET2, ZQ_DDX_SET3);
  DDY.SetDim(ZQ_DDY_SET1, ZQ_DDY_SET2, ZQ_DDY_SET3);
  DDZ.SetDim(ZQ_DDZ_SET1, ZQ_DDZ_SET2, ZQ_DDZ_SET3);
  D2DX2.SetDim(ZQ_D2DX2_SET1, ZQ_D2DX2_SET2, ZQ_D2DX2_SET3);
  // The second derivative along y or z exists at that domain's inner nodes only; without the
  // domain there is nothing to bind that key to.
  if (ZQ_DOMAIN* y = Linked(YDOMAIN)) D2DY2.SetDim(ZQ_D2DY2_SET1, y->INTERIOR, ZQ_D2DY2_SET3);
  if (ZQ_DOMAIN* z = Linked(ZDOMAIN)) D2DZ2.SetDim(ZQ_D2DZ2_SET1, ZQ_D2DZ2_SET2, z->INTERIOR);
  IDX.SetDim(ZQ_IDX_SET1, ZQ_IDX_SET2, ZQ_IDX_SET3);
  IDY.SetDim(ZQ_IDY_SET1, ZQ_IDY_SET2, ZQ_IDY_SET3);
  IDZ.SetDim(ZQ_IDZ_SET1, ZQ_IDZ_SET2, ZQ_IDZ_SET3);
  IDXDY.SetDim(ZQ_IDXDY_SET1, ZQ_IDXDY_SET2, ZQ_IDXDY_SET3);
  IDXDZ.SetDim(ZQ_IDXDZ_SET1, ZQ_IDXDZ_SET2, ZQ_IDXDZ_SET3);
  IDYDZ.SetDim(ZQ_IDYDZ_SET1, ZQ_IDYDZ_SET2, ZQ_IDYDZ_SET3);
  IDXDYDZ.SetDim(ZQ_IDXDYDZ_SET1, ZQ_IDXDYDZ_SET2, ZQ_IDXDYDZ_SET3);
}

namespace {

// Both passes walk the one catalogue; while a domain is unlinked there is nothing to walk.
template <class Pass>
bool WalkLinked(ZQ_DISTRIBUTION3D& d, Pass&& pass) {
  const Axes axes = LinkedAxes(d);
  // Short-circuits: with any domain unlinked, true is returned without building a HostContext;
  // otherwise the walk's own result is returned.
  return !axes || zq::d3::WalkCatalogue(d, *axes.x, *axes.y, *axes.z, pass);
}

}  // namespace

bool ZQ_DISTRIBUTION3D::DeclareEquations(int& n) {
  // The structure pass gets FirstGroup and the running count n, which it takes by reference. It
  // walks the same catalogue that EmitEquations walks.
  return WalkLinked(*this, zq::dist::StructurePass(*this, FirstGroup, n));
}

bool ZQ_DISTRIBUTION3D::EmitEquations(int& n, __int64*& first, __int64*& second) {
  // The expression pass also takes the first and second pointers by reference, so the walk can
  // move them. The distribution fills two of its arguments.
  return WalkLinked(*this, zq::dist::ExpressionPass(*this, *this, FirstGroup, n, first, second));
}
