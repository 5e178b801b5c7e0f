// The class frames of the section data model, the domain and the length and angle domains:
// registrations, derivation, binding of the arrays, the assignment chain, creation and release.
#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>

#include "domain_support.h"

namespace {

class DomainFrame : public HostTest {};

using davavi_test::Form;

struct Reg {
  std::string name;
  std::string description;  // "-" for none
  int direction;
  Form form;
  bool operator==(const Reg&) const = default;
};

std::vector<Reg> RegsOf(const void* registrar) {
  std::vector<Reg> out;
  for (const auto& r : davavi_test::Registrations())
    if (r.registrar == registrar) out.push_back({r.name, r.hasDescription ? r.description : "-", r.direction, r.form});
  return out;
}

const std::vector<Reg> kDomainRegs = {
    {"ZQ_SECTION_SET1", "-", 0, Form::Plain},
    {"SECTION", "-", 0, Form::Virtual},
    {"LENGTH", "Domain length", 0, Form::Virtual},
    {"SPACINGPREFERENCE", "Preferred node spacing for domain", 0, Form::Virtual},
    {"ZQ_VALUE_SET1", "-", 0, Form::Plain},
    {"VALUE", "DO NOT EDIT - Location of each node in domain", 0, Form::Virtual},
    {"USERNOTES", "-", 0, Form::Plain},
    {"INPUTSIGNAL", "-", 4, Form::Plain},
    {"OUTPUTSIGNAL", "-", 8, Form::Plain},
    {"DISCRETIZATIONMETHOD", "Method used to calculate partial derivatives", 0, Form::Plain},
    {"NUMSECTIONS", "Number of sections in the domain", 0, Form::Plain},
    {"MINNODECOUNT", "-", 0, Form::Plain},
    {"NUMPOLYPOINTS", "-", 0, Form::Plain},
    {"ZQ_POLYPOINT_SET1", "-", 0, Form::Plain},
    {"POLYPOINT", "-", 0, Form::Plain},
    {"HIGHESTORDERDERIVATIVE", "-", 0, Form::Plain},
    {"ELEMENTBOUNDARYCONDITION", "Direction of derivative used as boundary condition for OCFE models", 0, Form::Plain},
    {"INTERIOR", "-", 0, Form::Plain},
    {"ENDNODE", "DO NOT EDIT - Index of the rightmost element in domain", 0, Form::Plain},
};

const std::vector<Reg> kSectionRegs = {
    {"USERNOTES", "-", 0, Form::Plain},
    {"COMPONENTLIST", "-", 0, Form::Plain},
    {"INPUTSIGNAL", "-", 4, Form::Plain},
    {"OUTPUTSIGNAL", "-", 8, Form::Plain},
    {"MINNODECOUNT", "-", 0, Form::External},
    {"LOCATION", "Absolute location of LH boundary of this section", 0, Form::Virtual},
    {"SPACINGPREFERENCE", "Preferred spacing between nodes in this section", 0, Form::Virtual},
    {"SPACINGUSED", "Actual spacing used between nodes in this section", 0, Form::Virtual},
    {"LENGTH", "-", 0, Form::Plain},
    {"NODECOUNT", "-", 0, Form::Plain},
    {"BASE", "-", 0, Form::Plain},
    {"NUMELEMENTS", "-", 0, Form::Plain},
    {"ELEMENTLENGTH", "-", 0, Form::Plain},
    {"INTERIOR", "-", 0, Form::Plain},
};

std::string Id(const char* name) { return std::string("Model ") + name + "\tV11"; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TEST_F(DomainFrame, DomainsRegisterTheirNineteenPropertiesInOrder) {
  for (auto factory : {&DOMAINFactory, &LENGTHDOMAINFactory, &ANGLEDOMAINFactory}) {
    davavi_test::Reset();
    dt::Held<> d(factory());
    ASSERT_NE(d.p, nullptr);
    EXPECT_EQ(davavi_test::RefCount(*d), 1);
    EXPECT_EQ(RegsOf(d.p), kDomainRegs);
    EXPECT_EQ(davavi_test::Registrations().size(), kDomainRegs.size());
    for (const auto& c : davavi_test::PortCalls()) {
      EXPECT_EQ(c.call, "UnsetIsToBeExported");
      EXPECT_TRUE(c.property == &d->INPUTSIGNAL || c.property == &d->OUTPUTSIGNAL);
    }
    EXPECT_EQ(davavi_test::PortCalls().size(), 2u);
  }
}

TEST_F(DomainFrame, SectionsRegisterFourteenPropertiesWithThemselves) {
  dt::Held<ZQ_SECTIONDATAMODEL> s(SECTIONDATAMODELFactory());
  ASSERT_NE(s.p, nullptr);
  EXPECT_EQ(RegsOf(s.p), kSectionRegs);
  EXPECT_EQ(davavi_test::Registrations().size(), kSectionRegs.size());

  // A section made by the domain's array registers with itself too.
  auto d = dt::NewDomain();
  davavi_test::Reset();
  ZQ_SECTIONDATAMODEL& made = dt::Sec(*d, 3);
  EXPECT_EQ(RegsOf(&made), kSectionRegs);
  EXPECT_EQ(made.Owner, nullptr);
  EXPECT_EQ(davavi_test::RefCount(made), 0);
}

TEST_F(DomainFrame, ContainerIdsAndDerivation) {
  auto d = dt::NewDomain();
  dt::Held<ZQ_LENGTHDOMAIN> l(LENGTHDOMAINFactory());
  dt::Held<ZQ_ANGLEDOMAIN> g(ANGLEDOMAINFactory());
  dt::Held<ZQ_SECTIONDATAMODEL> s(SECTIONDATAMODELFactory());
  EXPECT_STREQ(d->ZQ_DefaultDESCRIPTION(), Id("DOMAIN").c_str());
  EXPECT_STREQ(l->ZQ_DefaultDESCRIPTION(), Id("LENGTHDOMAIN").c_str());
  EXPECT_STREQ(g->ZQ_DefaultDESCRIPTION(), Id("ANGLEDOMAIN").c_str());
  EXPECT_STREQ(s->ZQ_DefaultDESCRIPTION(), Id("SECTIONDATAMODEL").c_str());
  struct Case {
    ZQ_Container* object;
    std::string id;
    bool derives;
  } cases[] = {
      {d.p, Id("DOMAIN"), true},
      {d.p, Lower(Id("DOMAIN")), true},
      {d.p, Id("LENGTHDOMAIN"), false},
      {d.p, "Model DOMAIN V11", false},  // a blank where the TAB belongs
      {d.p, "Container CONTAINER\tV11", false},
      {l.p, Id("LENGTHDOMAIN"), true},
      {l.p, Lower(Id("DOMAIN")), true},
      {l.p, Id("ANGLEDOMAIN"), false},
      {g.p, Id("ANGLEDOMAIN"), true},
      {g.p, Id("DOMAIN"), true},
      {g.p, Id("LENGTHDOMAIN"), false},
      {s.p, Lower(Id("SECTIONDATAMODEL")), true},
      {s.p, Id("GENERICMODEL"), true},
      {s.p, Id("DOMAIN"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.object->ContainerDerivesFrom(c.id.c_str()), c.derives) << c.id;
  EXPECT_FALSE(d->ContainerDerivesFrom(nullptr));
}

// SetDims binds SECTION, VALUE and POLYPOINT to their index sets in this order, then the host's.
TEST_F(DomainFrame, SetDimsBindsTheThreeArraysThenTheContainer) {
  auto d = dt::NewDomain();
  d->ExecuteAssignments(0, 0);
  davavi_test::Reset();
  d->SetDims();
  auto& sections = *d->SECTION;
  auto& nodes = *d->VALUE;
  EXPECT_EQ(sections.m_declaredSets[0], &d->ZQ_SECTION_SET1);
  EXPECT_EQ(nodes.m_declaredSets[0], &d->ZQ_VALUE_SET1);
  EXPECT_EQ(d->POLYPOINT.m_declaredSets[0], &d->ZQ_POLYPOINT_SET1);
  std::vector<const void*> order;
  for (const auto& c : davavi_test::HostCalls()) order.push_back(c.object);
  const std::vector<const void*> expected = {&sections, &nodes, &d->POLYPOINT, d.p};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(davavi_test::HostCalls().back().op, "SetDims");

  // Once bound, a grown node set brings its elements with it on the next run.
  davavi_test::UserSet(d->DISCRETIZATIONMETHOD, "OCFE3");
  d->ExecuteAssignments(0, 0);
  EXPECT_EQ(davavi_test::ToString(davavi_test::Keys(nodes)), "[0:9]");
  EXPECT_EQ(dt::Node(*d, 9), 1.0);
}

// Each level hands its values over with its own a: the length domain's program runs with a - 1
// and the host base receives a - 2.
TEST_F(DomainFrame, AssignmentChainOfTheDerivedDomains) {
  for (auto factory : {&LENGTHDOMAINFactory, &ANGLEDOMAINFactory}) {
    davavi_test::Reset();
    davavi_test::SetBaseAssignmentStatus(9);
    dt::Held<> d(factory());
    EXPECT_EQ(d->ExecuteAssignments(5, 7), 9);
    for (const auto& r : davavi_test::Assignments()) {
      EXPECT_EQ(r.a, 4u);
      EXPECT_EQ(r.b, 7u);
    }
    ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
    EXPECT_EQ(davavi_test::HostCalls()[0].a, 3);
    EXPECT_EQ(davavi_test::HostCalls()[0].b, 7);
    EXPECT_EQ(d->ENDNODE.v(), 8);
  }
  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(-2);
  dt::Held<ZQ_SECTIONDATAMODEL> s(SECTIONDATAMODELFactory());
  EXPECT_EQ(s->ExecuteAssignments(5, 7), -2);
  EXPECT_TRUE(davavi_test::Assignments().empty());
  ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
  EXPECT_EQ(davavi_test::HostCalls()[0].a, 3);
}

TEST_F(DomainFrame, NoEquations) {
  auto d = dt::NewDomain();
  dt::Held<ZQ_LENGTHDOMAIN> l(LENGTHDOMAINFactory());
  dt::Held<ZQ_SECTIONDATAMODEL> s(SECTIONDATAMODELFactory());
  davavi_test::SetBaseEquationCount(12);
  ZQ_ModelType::m_stLastGroup = 4;
  for (ZQ_ModelType* m : std::initializer_list<ZQ_ModelType*>{d.p, l.p, s.p}) EXPECT_EQ(m->SetUpEquations(), 12);
  EXPECT_EQ(d->FirstGroup, 4);
  EXPECT_EQ(d->LocalEquationCount, 0);
  EXPECT_EQ(l->LocalEquationCount, 0);
  EXPECT_EQ(s->LocalEquationCount, 0);
  davavi_test::SetBaseEquationCount(-3);
  ZQ_ModelType::m_stLastGroup = 9;
  EXPECT_EQ(l->SetUpEquations(), -3);
  EXPECT_EQ(l->FirstGroup, 4);
  davavi_test::SetBaseJacPatternCount(-1);
  __int64* first = nullptr;
  __int64* second = nullptr;
  EXPECT_EQ(d->JacPattern(first, second, nullptr), -1);
  EXPECT_EQ(d->LocalNonZeroCount, 0);
  EXPECT_EQ(d->Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(s->Jacobian(nullptr, 1, 2), 0);
}

TEST_F(DomainFrame, ExportedUnderPlainNames) {
  for (const char* type : {"SECTIONDATAMODEL", "DOMAIN", "LENGTHDOMAIN", "ANGLEDOMAIN"}) {
    SCOPED_TRACE(type);
    const std::string t = type;
    EXPECT_NE(dlsym(RTLD_DEFAULT, (t + "Factory").c_str()), nullptr);
    auto info = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, (t + "PropertyInfo").c_str()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*static_cast<std::uint64_t*>(info()), 0u);
    auto* compat = static_cast<const std::int32_t*>(dlsym(RTLD_DEFAULT, ("_Compatibility" + t).c_str()));
    ASSERT_NE(compat, nullptr);
    EXPECT_EQ(*compat, 6);
    auto* jac = static_cast<const char*>(dlsym(RTLD_DEFAULT, ("_JacData" + t).c_str()));
    EXPECT_EQ(jac, reinterpret_cast<const char*>(compat) + 16);
  }
}

TEST_F(DomainFrame, ReferenceInstances) {
  ZQ_External<ZQ_DOMAIN> x;
  ZQ_External<ZQ_LENGTHDOMAIN> lx;
  EXPECT_STREQ(x.ExternalTypeName(), Id("DOMAIN").c_str());
  EXPECT_STREQ(lx.ExternalTypeName(), Id("LENGTHDOMAIN").c_str());
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>> sections;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>> reals;
  EXPECT_STREQ(sections.VirtualBaseType(), ZQ_Matrix::ZQ_ContainerId());
  EXPECT_STREQ(reals.VirtualBaseType(), ZQ_Matrix::ZQ_ContainerId());

  // A default domain for a replaceable property: registered, no owner, no reference added.
  ZQ_Virtual<ZQ_DOMAIN> holder;
  davavi_test::Reset();
  ZQ_Type* made = holder.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(RegsOf(made), kDomainRegs);
  EXPECT_EQ(static_cast<ZQ_DOMAIN*>(made)->Owner, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*made), 0);
  davavi_test::Delete(made);

  // The element maker of each array instance.
  ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER> points;
  ZQ_Type* point = points.NewElement();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(davavi_test::SystemAttributeInits(*static_cast<ZQ_REALPARAMETER*>(point)), 1);
  davavi_test::Delete(point);
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(points.NewElement(), nullptr);
  ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL> secs;
  davavi_test::Reset();
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(secs.NewElement(), nullptr);
  EXPECT_TRUE(davavi_test::Registrations().empty());
}

// An owner given to the constructor becomes the registrar of every level.
TEST_F(DomainFrame, OwnerIsTheRegistrar) {
  ZQ_GENERICMODEL owner(false, nullptr);
  ZQ_LENGTHDOMAIN* l = new ZQ_LENGTHDOMAIN(true, &owner);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(RegsOf(&owner), kDomainRegs);
  EXPECT_EQ(l->Owner, &owner);
  delete l;
}

TEST_F(DomainFrame, CopyAssignmentCopiesValuesAndBookkeeping) {
  auto d = dt::NewDomain();
  auto e = dt::NewDomain();
  dt::Apply(*d, {.method = "OCFE3", .sections = 2});
  d->ExecuteAssignments(0, 0);
  ZQ_GENERICMODEL owner(false, nullptr);
  d->Owner = &owner;
  d->FirstGroup = 17;
  *e = *d;
  EXPECT_STREQ(e->DISCRETIZATIONMETHOD.v(), "OCFE3");
  EXPECT_EQ(e->NUMSECTIONS.v(), 2);
  EXPECT_EQ(e->ENDNODE.v(), d->ENDNODE.v());
  EXPECT_TRUE(davavi_test::Equal(e->INTERIOR.v(), d->INTERIOR.v()));
  EXPECT_EQ(e->Owner, &owner);
  EXPECT_EQ(e->FirstGroup, 17);
  *e = std::move(*d);
  EXPECT_EQ(e->NUMPOLYPOINTS.v(), 2);
}

// Creation without memory yields null and registers nothing; a registration that throws leaves
// nothing behind; no memory at any point of a run ends it without harm.
TEST_F(DomainFrame, FailuresLeaveNothingBehind) {
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(DOMAINFactory(), nullptr);
  EXPECT_EQ(SECTIONDATAMODELFactory(), nullptr);
  EXPECT_EQ(LENGTHDOMAINFactory(), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());

  for (long n = 1; n <= 19; ++n) {
    davavi_test::ThrowOnRegistration(n);
    EXPECT_THROW(DOMAINFactory(), std::runtime_error) << n;
    davavi_test::ThrowOnRegistration(0);
  }

  for (long n = 1; n <= 60; ++n) {
    SCOPED_TRACE(n);
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = "OCFE3", .sections = 2, .hod = 2});
    davavi_test::FailAllocationAt(n);
    d->ExecuteAssignments(0, 0);
    davavi_test::FailAllocationAt(0);
    d->SetDims();
  }
}
