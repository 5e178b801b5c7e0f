/*
 * Implements the host hooks of the one-dimensional distribution. Every hook that needs the x
 * domain first gets it through LinkedDomain. When no domain is linked, the hook does nothing and
 * reports success if it reports at all. The index-set statements size the VALUE, DDX, D2DX2 and
 * IDX key sets from the domain's ENDNODE and INTERIOR, and the parameter statements copy the
 * derivative orders from the domain. BindArrays attaches each array to its set, and
 * DeclareEquations and EmitEquations walk the same catalogue through WalkLinked, one with a
 * structure pass and one with an expression pass.
 */
#include "distribution1d/distribution1d.h"

#include "distribution/index_sets.h"
#include "distribution/passes.h"
#include "distribution1d/context1d.h"
#include "domains/domain.h"
#include "frame/assign.h"

// Explicit instantiations of the two array templates, matching the extern declarations in the
// header, so other files use these instead of making their own.
template class ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
template class ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
ZQ_REFERENCE_INSTANCES(ZQ_DISTRIBUTION1D);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>);

ZQ_MODEL_FRAME_ON_HOST(ZQ_DISTRIBUTION1D, "Model DISTRIBUTION1D")
ZQ_CREATION_FUNCTIONS(ZQ_DISTRIBUTION1D, DISTRIBUTION1D)
ZQ_ASSERT_BOOKKEEPING_LAYOUT(ZQ_DISTRIBUTION1D, ZQ_IDX_SET1)

namespace {

// The linked x domain, or null while the host has not linked one.
ZQ_DOMAIN* LinkedDomain(ZQ_External<ZQ_DOMAIN>& ref) {
  // ExternalLink is tested before the dereference, so *ref is only taken on a linked reference.
  return ref.ExternalLink() ? &*ref : nullptr;
}

}  // namespace

// Registers each member under its own name; each index set is registered just before the array it
// indexes.
void ZQ_DISTRIBUTION1D::RegisterMembers(ZQ_Container* registrar) {
  XDOMAIN.AddProperty(registrar, "XDOMAIN", nullptr, 0, false);
  ZQ_VALUE_SET1.AddProperty(registrar, "ZQ_VALUE_SET1", nullptr, 0, false);
  VALUE.AddProperty(registrar, "VALUE", "Variable value at a node point", 0, false);
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  zq::frame::RegisterPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  zq::frame::RegisterPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
  HIGHESTORDERXDERIVATIVE.AddProperty(registrar, "HIGHESTORDERXDERIVATIVE", nullptr, 0, false);
  HIGHESTORDERXDERIVATIVEUSED.AddProperty(registrar, "HIGHESTORDERXDERIVATIVEUSED", nullptr, 0,
                                          false);
  INTEGRALS.AddProperty(registrar, "INTEGRALS", "Integrals to be calculated. Valid value: idx", 0,
                        false);
  ZQ_DDX_SET1.AddProperty(registrar, "ZQ_DDX_SET1", nullptr, 0, false);
  // The unit strings give DDX the value per domain length and D2DX2 the value per length squared.
  DDX.AddProperty(registrar, "DDX", "1st-order partial deriv wrt x", "Value/XDomain.Length", 0,
                  false);
  ZQ_D2DX2_SET1.AddProperty(registrar, "ZQ_D2DX2_SET1", nullptr, 0, false);
  D2DX2.AddProperty(registrar, "D2DX2", "2nd-order partial deriv wrt x",
                    "Value/XDomain.Length/XDomain.Length", 0, false);
  ZQ_IDX_SET1.AddProperty(registrar, "ZQ_IDX_SET1", nullptr, 0, false);
  IDX.AddProperty(registrar, "IDX", "integral of distributed variable over X domain", 0, false);
}

// Lists all fifteen members the header declares; a member added to the class but left out of this
// list is not copied or moved by assignment.
void ZQ_DISTRIBUTION1D::AssignMembers(const ZQ_DISTRIBUTION1D& other, bool move) {
  using X = ZQ_DISTRIBUTION1D;
  zq::frame::AssignEach<&X::XDOMAIN, &X::VALUE, &X::ZQ_VALUE_SET1, &X::USERNOTES, &X::INPUTSIGNAL, &X::OUTPUTSIGNAL,
                        &X::HIGHESTORDERXDERIVATIVE, &X::HIGHESTORDERXDERIVATIVEUSED, &X::INTEGRALS, &X::DDX,
                        &X::ZQ_DDX_SET1, &X::D2DX2, &X::ZQ_D2DX2_SET1, &X::IDX, &X::ZQ_IDX_SET1>(*this, other, move);
}

// Statements 1 to 4: the four index sets, from the domain's numbering as it stands now. A bound
// beyond int (ENDNODE at INT_MIN negated) forms no set: the assignments then report failure.
bool ZQ_DISTRIBUTION1D::IndexSetStatements(int a, int b, int pass) {
  ZQ_DOMAIN* dom = LinkedDomain(XDOMAIN);
  // Without a domain no set is formed, yet the statements still report success, as the other hooks
  // do.
  if (!dom) return true;
  zq::dist::IndexSetProgram st(*this, a, b, pass);
  st.Range(ZQ_VALUE_SET1, 0, 1, dom->ENDNODE.v());
  // The third argument is 1 when first derivatives are used (HIGHESTORDERXDERIVATIVEUSED above 0)
  // and 0 otherwise; the D2DX2 range below does the same with a threshold of 1.
  st.Range(ZQ_DDX_SET1, 0, HIGHESTORDERXDERIVATIVEUSED.v() > 0 ? 1 : 0, dom->ENDNODE.v());
  // D2DX2 starts from 1 and is bounded by the domain's INTERIOR as well as ENDNODE, in line with
  // the catalogue, where D2 rows stand only inside a section, e.g. i from B+1 to E-1.
  st.RangeWithin(ZQ_D2DX2_SET1, 1, HIGHESTORDERXDERIVATIVEUSED.v() > 1 ? 1 : 0, dom->ENDNODE.v(),
                 dom->INTERIOR.v());
  // 2 * IdxRequested - 1 is 1 when "idx" is in INTEGRALS and -1 when it is not.
  st.Range(ZQ_IDX_SET1, 0, 2 * zq::d1::IdxRequested(INTEGRALS) - 1, dom->ENDNODE.v());
  return st.Complete();
}

// Statements 5 to 7: the derivative orders from the domain, and no integrals by default.
void ZQ_DISTRIBUTION1D::ParameterStatements(int a, int b) {
  ZQ_DOMAIN* dom = LinkedDomain(XDOMAIN);
  if (!dom) return;
  // Both bounds go to ZQ_Value as unsigned; the last argument of each ZQ_Value is the statement
  // number, 5, 6 and 7.
  const unsigned ub = static_cast<unsigned>(b), ua = static_cast<unsigned>(a);
  zq::Assign(HIGHESTORDERXDERIVATIVE, ZQ_Value(dom->HIGHESTORDERDERIVATIVE.v(), ub, ua, 5));
  // Reads the order assigned just above, so the two assignments must stay in this order; the used
  // order starts equal to the domain's highest order.
  zq::Assign(HIGHESTORDERXDERIVATIVEUSED, ZQ_Value(HIGHESTORDERXDERIVATIVE.v(), ub, ua, 6));
  // With "None", IdxRequested gives 0 and the IDX range argument is -1 until "idx" is put in
  // INTEGRALS.
  zq::Assign(INTEGRALS, ZQ_Value("None", ub, ua, 7));
}

void ZQ_DISTRIBUTION1D::BindArrays() {
  // An array that the host could not make has nothing to bind.
  if (ZQ_Type* value = VALUE.VirtualLink())
    static_cast<ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>*>(value)->SetDim(ZQ_VALUE_SET1);
  // DDX, D2DX2 and IDX are plain members, so unlike VALUE they are bound without a check.
  DDX.SetDim(ZQ_DDX_SET1);
  D2DX2.SetDim(ZQ_D2DX2_SET1);
  IDX.SetDim(ZQ_IDX_SET1);
}

namespace {

// Both passes walk the one catalogue; without a domain there is nothing to walk.
template <class Pass>
bool WalkLinked(ZQ_DISTRIBUTION1D& d, Pass&& pass) {
  ZQ_DOMAIN* const dom = LinkedDomain(d.XDOMAIN);
  // Short-circuits: an unlinked domain returns true without building a context; otherwise this
  // returns the walk's own result, false when the walk could not finish.
  return !dom || zq::d1::WalkCatalogue(d, *dom, pass);
}

}  // namespace

bool ZQ_DISTRIBUTION1D::DeclareEquations(int& n) {
  // Declaring and emitting use one catalogue and one context, so the two hooks differ only in the
  // pass they hand to WalkLinked.
  return WalkLinked(*this, zq::dist::StructurePass(*this, FirstGroup, n));
}

bool ZQ_DISTRIBUTION1D::EmitEquations(int& n, __int64*& first, __int64*& second) {
  // The distribution fills both of the pass's first two parameters; first and second are forwarded
  // as the caller's own pointer references.
  return WalkLinked(*this, zq::dist::ExpressionPass(*this, *this, FirstGroup, n, first, second));
}
