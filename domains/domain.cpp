#include "domains/domain.h"

template class ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>;
template class ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>;
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>);
ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>);

// Domain --------------------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_DOMAIN, "Model DOMAIN")
ZQ_CREATION_FUNCTIONS(ZQ_DOMAIN, DOMAIN)
ZQ_ASSERT_BOOKKEEPING_LAYOUT(ZQ_DOMAIN, ENDNODE)
ZQ_REFERENCE_INSTANCES(ZQ_DOMAIN);

void ZQ_DOMAIN::RegisterMembers(ZQ_Container* registrar) {
  // Each index set goes to the host just before its array.
  ZQ_SECTION_SET1.AddProperty(registrar, "ZQ_SECTION_SET1", nullptr, 0, false);
  SECTION.AddProperty(registrar, "SECTION", nullptr, 0, false);
  LENGTH.AddProperty(registrar, "LENGTH", "Domain length", 0, false);
  SPACINGPREFERENCE.AddProperty(registrar, "SPACINGPREFERENCE", "Preferred node spacing for domain", 0, false);
  ZQ_VALUE_SET1.AddProperty(registrar, "ZQ_VALUE_SET1", nullptr, 0, false);
  VALUE.AddProperty(registrar, "VALUE", "DO NOT EDIT - Location of each node in domain", 0, false);
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  zq::frame::RegisterPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  zq::frame::RegisterPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
  DISCRETIZATIONMETHOD.AddProperty(registrar, "DISCRETIZATIONMETHOD", "Method used to calculate partial derivatives",
                                   0, false);
  NUMSECTIONS.AddProperty(registrar, "NUMSECTIONS", "Number of sections in the domain", 0, false);
  MINNODECOUNT.AddProperty(registrar, "MINNODECOUNT", nullptr, 0, false);
  NUMPOLYPOINTS.AddProperty(registrar, "NUMPOLYPOINTS", nullptr, 0, false);
  ZQ_POLYPOINT_SET1.AddProperty(registrar, "ZQ_POLYPOINT_SET1", nullptr, 0, false);
  POLYPOINT.AddProperty(registrar, "POLYPOINT", nullptr, 0, false);
  HIGHESTORDERDERIVATIVE.AddProperty(registrar, "HIGHESTORDERDERIVATIVE", nullptr, 0, false);
  ELEMENTBOUNDARYCONDITION.AddProperty(registrar, "ELEMENTBOUNDARYCONDITION",
                                       "Direction of derivative used as boundary condition for OCFE models", 0, false);
  INTERIOR.AddProperty(registrar, "INTERIOR", nullptr, 0, false);
  ENDNODE.AddProperty(registrar, "ENDNODE", "DO NOT EDIT - Index of the rightmost element in domain", 0, false);
}

void ZQ_DOMAIN::AssignMembers(const ZQ_DOMAIN& other, bool move) {
  using D = ZQ_DOMAIN;
  zq::frame::AssignEach<&D::SECTION, &D::ZQ_SECTION_SET1, &D::LENGTH, &D::SPACINGPREFERENCE, &D::VALUE,
                        &D::ZQ_VALUE_SET1, &D::USERNOTES, &D::INPUTSIGNAL, &D::OUTPUTSIGNAL, &D::DISCRETIZATIONMETHOD,
                        &D::NUMSECTIONS, &D::MINNODECOUNT, &D::NUMPOLYPOINTS, &D::POLYPOINT, &D::ZQ_POLYPOINT_SET1,
                        &D::HIGHESTORDERDERIVATIVE, &D::ELEMENTBOUNDARYCONDITION, &D::INTERIOR, &D::ENDNODE>(
      *this, other, move);
}

void ZQ_DOMAIN::BindArrays() {
  // Whatever the program assigned, all three arrays are bound, in this order. An array that the
  // host cannot make has nothing to bind.
  if (ZQ_Type* sections = SECTION.VirtualLink())
    static_cast<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>*>(sections)->SetDim(ZQ_SECTION_SET1);
  if (ZQ_Type* nodes = VALUE.VirtualLink())
    static_cast<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>*>(nodes)->SetDim(ZQ_VALUE_SET1);
  POLYPOINT.SetDim(ZQ_POLYPOINT_SET1);
}

// Length and angle domains --------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_LENGTHDOMAIN, "Model LENGTHDOMAIN")
ZQ_CREATION_FUNCTIONS(ZQ_LENGTHDOMAIN, LENGTHDOMAIN)
ZQ_REFERENCE_INSTANCES(ZQ_LENGTHDOMAIN);

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_ANGLEDOMAIN, "Model ANGLEDOMAIN")
ZQ_CREATION_FUNCTIONS(ZQ_ANGLEDOMAIN, ANGLEDOMAIN)
ZQ_REFERENCE_INSTANCES(ZQ_ANGLEDOMAIN);
