/*
 * Defines the six parameter types, each getting constructor, assignments and destructor from one
 * macro and overriding only the defaults the host asks for. Angle and length keep the real kind
 * and supply a physical quantity, a base unit and a fixed column and row. The two string domain
 * parameters supply a default and the quote-ended list of valid values, the two integer ones a
 * default and a lower bound.
 */
#include "frame/parameters.h"

#include <utility>

// The valid values, each item ended by a double quote, nothing else between or around them.
namespace {
constexpr char kMethodNames[] = "BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"";
constexpr char kBoundaryConditions[] = "Backward\"Forward\"";
// sizeof counts the closing null, hence the 1: six four-letter names with their quotes give 30 and
// four five-letter ones 24, so 54; Backward and Forward give 9 and 8, so 17. A changed list fails
// to compile until the counts follow.
static_assert(sizeof(kMethodNames) - 1 == 54 && sizeof(kBoundaryConditions) - 1 == 17);
}  // namespace

// A move assignment moves where the host kind can (real parameters) and copies otherwise.
#define ZQ_PARAMETER_FRAME_(T, Base, MOVE)                        \
  T::T(bool construct) : Base(false) {                            \
    if (construct) Base::InitializeSystemAttributes();            \
  }                                                               \
  T& T::operator=(const T& other) {                               \
    Base::operator=(other);                                       \
    return *this;                                                 \
  }                                                               \
  T& T::operator=(T&& other) {                                    \
    Base::operator=(MOVE(other));                                 \
    return *this;                                                 \
  }                                                               \
  T::~T() = default;

// With MOVE empty the move assignment passes other, an lvalue, so the string and integer kinds
// take their copy assignment.
ZQ_PARAMETER_FRAME_(ZQ_ANGLEPARAMETER, ZQ_REALPARAMETER, std::move)
ZQ_PARAMETER_FRAME_(ZQ_LENGTHPARAMETER, ZQ_REALPARAMETER, std::move)
ZQ_PARAMETER_FRAME_(ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN, ZQ_STRINGPARAMETER, )
ZQ_PARAMETER_FRAME_(ZQ_ELEMENTBOUNDARYPARAM_DOMAIN, ZQ_STRINGPARAMETER, )
ZQ_PARAMETER_FRAME_(ZQ_NUMSECTIONSPARAM_DOMAIN, ZQ_INTEGERPARAMETER, )
ZQ_PARAMETER_FRAME_(ZQ_POLYPOINTSPARAM_DOMAIN, ZQ_INTEGERPARAMETER, )

// Angle and length ----------------------------------------------------------------------------

int ZQ_ANGLEPARAMETER::ZQ_PQCol() const { return 1; }
int ZQ_ANGLEPARAMETER::ZQ_PQRow() const { return 32; }
// Built on first call and handed out by address each time; being static, it outlives every
// instance.
ZQ_Value* ZQ_ANGLEPARAMETER::ZQ_DefaultPHYSICALQUANTITY() const {
  static ZQ_Value Default("Angle", 0);
  return &Default;
}
ZQ_Value* ZQ_ANGLEPARAMETER::ZQ_DefaultBASEUOMNAME() const {
  static ZQ_Value Default("rad", 0);
  return &Default;
}

int ZQ_LENGTHPARAMETER::ZQ_PQCol() const { return 1; }
int ZQ_LENGTHPARAMETER::ZQ_PQRow() const { return 17; }
ZQ_Value* ZQ_LENGTHPARAMETER::ZQ_DefaultPHYSICALQUANTITY() const {
  static ZQ_Value Default("Length", 0);
  return &Default;
}
ZQ_Value* ZQ_LENGTHPARAMETER::ZQ_DefaultBASEUOMNAME() const {
  static ZQ_Value Default("m", 0);
  return &Default;
}

// Domain parameters ---------------------------------------------------------------------------

ZQ_Value* ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN::ZQ_DefaultVALUE() const {
  // The default is the first item of kMethodNames, as the boundary default is of its own list.
  static ZQ_Value Default("BFD1", 0);
  return &Default;
}
ZQ_Value* ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN::ZQ_DefaultVALID() const {
  // Value is built before Default, which wraps it, and since statics are destroyed in reverse
  // order Default goes first.
  static ZQ_StrSetValue Value(kMethodNames);
  static ZQ_Value Default(Value, 0);
  return &Default;
}

ZQ_Value* ZQ_ELEMENTBOUNDARYPARAM_DOMAIN::ZQ_DefaultVALUE() const {
  static ZQ_Value Default("Backward", 0);
  return &Default;
}
ZQ_Value* ZQ_ELEMENTBOUNDARYPARAM_DOMAIN::ZQ_DefaultVALID() const {
  static ZQ_StrSetValue Value(kBoundaryConditions);
  static ZQ_Value Default(Value, 0);
  return &Default;
}

// Default and lower bound are both 1, so the default sits at the bound; the polypoint pair does
// the same at 0.
ZQ_Value* ZQ_NUMSECTIONSPARAM_DOMAIN::ZQ_DefaultVALUE() const {
  static ZQ_Value Default(1, 0);
  return &Default;
}
ZQ_Value* ZQ_NUMSECTIONSPARAM_DOMAIN::ZQ_DefaultLOWER() const {
  static ZQ_Value Default(1, 0);
  return &Default;
}

ZQ_Value* ZQ_POLYPOINTSPARAM_DOMAIN::ZQ_DefaultVALUE() const {
  static ZQ_Value Default(0, 0);
  return &Default;
}
ZQ_Value* ZQ_POLYPOINTSPARAM_DOMAIN::ZQ_DefaultLOWER() const {
  static ZQ_Value Default(0, 0);
  return &Default;
}

ZQ_REFERENCE_INSTANCES(ZQ_ANGLEPARAMETER);
ZQ_REFERENCE_INSTANCES(ZQ_LENGTHPARAMETER);
ZQ_REFERENCE_INSTANCES(ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN);
ZQ_REFERENCE_INSTANCES(ZQ_ELEMENTBOUNDARYPARAM_DOMAIN);
ZQ_REFERENCE_INSTANCES(ZQ_NUMSECTIONSPARAM_DOMAIN);
ZQ_REFERENCE_INSTANCES(ZQ_POLYPOINTSPARAM_DOMAIN);
