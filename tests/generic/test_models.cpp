// Generic model, stream, structure and the ports: what the host sees of them.
#include <climits>
#include <stdexcept>

#include "distribution3d/distribution3d.h"
#include "domains/domain.h"
#include "generic/models.h"
#include "generic/signals.h"
#include "generic/ports.h"
#include "generic_support.h"

namespace {

using gt::Reg;

class Models : public HostTest {};

// A hook counts only at the level that declares it, private or not; a member-less subclass runs
// none of its base's hooks a second time.
static_assert(zq::frame::Has_RegisterMembers<ZQ_GENERICMODEL>());
static_assert(zq::frame::Has_AssignMembers<ZQ_GENERICPORT>());
static_assert(!zq::frame::Has_RegisterMembers<ZQ_CONTROLPORT>());
static_assert(!zq::frame::Has_BindArrays<ZQ_GENERICMODEL>());

TEST_F(Models, GenericModelRegistersItsFourPropertiesWithItself) {
  gt::Held<ZQ_ModelType> m(gt::FactoryOf("GENERICMODEL")());
  ASSERT_NE(m.p, nullptr);
  // A model made by the factory starts with one host reference.
  EXPECT_EQ(davavi_test::RefCount(*m), 1);
  auto* model = dynamic_cast<ZQ_GENERICMODEL*>(m.p);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(gt::AllRegs(), (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"INPUTSIGNAL", 4},
                                             {"OUTPUTSIGNAL", 8}}));
  // Each registration goes to the model itself, with no description, units or flag, in plain form.
  for (const auto& r : davavi_test::Registrations()) {
    EXPECT_EQ(r.registrar, model);
    EXPECT_FALSE(r.hasDescription);
    EXPECT_FALSE(r.hasUnits);
    EXPECT_FALSE(r.flag);
    EXPECT_EQ(r.form, davavi_test::Form::Plain);
  }
  EXPECT_EQ(davavi_test::Registrations()[2].property, &model->INPUTSIGNAL);
  EXPECT_EQ(davavi_test::Registrations()[3].property, &model->OUTPUTSIGNAL);
  // Only the two signal ports get a port call, each UnsetIsToBeExported with argument 0, which
  // leaves INPUTSIGNAL not marked for export.
  ASSERT_EQ(davavi_test::PortCalls().size(), 2u);
  EXPECT_EQ(gt::PortCallsOn(&model->INPUTSIGNAL), std::vector<std::string>{"UnsetIsToBeExported(0)"});
  EXPECT_EQ(gt::PortCallsOn(&model->OUTPUTSIGNAL), std::vector<std::string>{"UnsetIsToBeExported(0)"});
  EXPECT_FALSE(model->INPUTSIGNAL.IsToBeExported());
  EXPECT_EQ(model->ComponentList(), &model->COMPONENTLIST);
  EXPECT_STREQ(model->ZQ_DefaultDESCRIPTION(), "Model GENERICMODEL\tV11");
  // Made by the factory, the model has no owner.
  EXPECT_EQ(model->Owner, nullptr);
}

TEST_F(Models, StreamRegistersSixPropertiesAndTellsEachPortOnce) {
  gt::Held<ZQ_ModelType> s(gt::FactoryOf("GENERICSTREAM")());
  ASSERT_NE(s.p, nullptr);
  auto* stream = dynamic_cast<ZQ_GENERICSTREAM*>(s.p);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(gt::RegsOf(stream),
            (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"ZQ_UNCONNECTABLEINPUT", 4},
                              {"ZQ_UNCONNECTABLEOUTPUT", 8}, {"INPUTSIGNAL", 4}, {"OUTPUTSIGNAL", 8}}));
  // These six are every registration made, so the stream registers nothing through any other
  // registrar.
  EXPECT_EQ(davavi_test::Registrations().size(), 6u);
  // Port calls follow the registration order, each right after its port's registration.
  const ZQ_Type* ports[] = {&stream->ZQ_UNCONNECTABLEINPUT, &stream->ZQ_UNCONNECTABLEOUTPUT, &stream->INPUTSIGNAL,
                            &stream->OUTPUTSIGNAL};
  // Four port calls, one per port; the notes and the component list get none.
  ASSERT_EQ(davavi_test::PortCalls().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(davavi_test::PortCalls()[i].property, ports[i]);
    EXPECT_EQ(davavi_test::PortCalls()[i].call, "UnsetIsToBeExported");
  }
  EXPECT_STREQ(stream->ZQ_DefaultDESCRIPTION(), "Stream GENERICSTREAM\tV11");
}

TEST_F(Models, StructureRegistersNotesAndComponentList) {
  gt::Held<ZQ_ModelType> s(gt::FactoryOf("GENERICSTRUCTURE")());
  ASSERT_NE(s.p, nullptr);
  EXPECT_EQ(gt::RegsOf(s.p), (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}}));
  EXPECT_TRUE(davavi_test::PortCalls().empty());
  // Created as a structure, the object is also a ZQ_StructureTypeEx.
  EXPECT_NE(dynamic_cast<ZQ_StructureTypeEx*>(s.p), nullptr);
  EXPECT_STREQ(s->ZQ_DefaultDESCRIPTION(), "Structure GENERICSTRUCTURE\tV11");
}

TEST_F(Models, WithAnOwnerEveryRegistrationGoesToTheOwner) {
  ZQ_GENERICSTRUCTURE owner(false, nullptr);
  // The owner itself was built with the flag cleared, so every entry on it comes from the model's
  // four and the structure's two, in construction order.
  ZQ_GENERICMODEL model(true, &owner);
  ZQ_GENERICSTRUCTURE structure(true, &owner);
  EXPECT_EQ(model.Owner, &owner);
  EXPECT_TRUE(gt::RegsOf(&model).empty());
  EXPECT_TRUE(gt::RegsOf(&structure).empty());
  EXPECT_EQ(gt::RegsOf(&owner), (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"INPUTSIGNAL", 4},
                                                  {"OUTPUTSIGNAL", 8}, {"USERNOTES", 0}, {"COMPONENTLIST", 0}}));
}

// With the flag cleared, the component-list accessors already point at their members. Registration
// waits until Construct, which then registers the model's four properties with itself.
TEST_F(Models, ConstructFlagClearedRegistersNothingUntilConstruct) {
  ZQ_GENERICMODEL model(false);
  ZQ_GENERICSTREAM stream(false);
  ZQ_GENERICSTRUCTURE structure(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_EQ(model.ComponentList(), &model.COMPONENTLIST);
  EXPECT_EQ(stream.ComponentList(), &stream.COMPONENTLIST);
  EXPECT_EQ(structure.ComponentList(), &structure.COMPONENTLIST);
  model.Construct();
  EXPECT_EQ(gt::RegsOf(&model).size(), 4u);
}

TEST_F(Models, AllocationFailureYieldsNullAndRegistersNothing) {
  for (const char* type : {"GENERICMODEL", "GENERICSTREAM", "GENERICSTRUCTURE"}) {
    SCOPED_TRACE(type);
    // Cleared for each type, so each iteration's checks see only that factory's records.
    davavi_test::Reset();
    davavi_test::FailAllocationAt(1);
    EXPECT_EQ(gt::FactoryOf(type)(), nullptr);
    EXPECT_TRUE(davavi_test::Registrations().empty());
    EXPECT_TRUE(davavi_test::PortCalls().empty());
  }
}

TEST_F(Models, ThrowingRegistrationReturnsTheMemoryAndPassesOn) {
  // Every position of the throw: the first registration, a port's, the last one.
  for (long at : {1, 3, 4}) {
    SCOPED_TRACE(at);
    const long live = davavi_test::LiveBlocks();
    davavi_test::ThrowOnRegistration(at);
    EXPECT_THROW(gt::FactoryOf("GENERICMODEL")(), std::runtime_error);
    // Every block taken for the model is returned when the exception leaves the factory.
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
    // Registrations made before the throwing one stay in the log: none for 1, two for 3, three for
    // 4.
    EXPECT_EQ(davavi_test::Registrations().size(), static_cast<std::size_t>(at - 1));
    davavi_test::Reset();
  }
}

TEST_F(Models, ContainerDerivesFromComparesTheWholeIdIgnoringCase) {
  ZQ_GENERICMODEL model(false);
  // The match covers the whole id, the tab and version included, and ignores only letter case.
  // Null and the plain container's id never match, and a structure does not match the model's id.
  EXPECT_TRUE(model.ContainerDerivesFrom("Model GENERICMODEL\tV11"));
  EXPECT_TRUE(model.ContainerDerivesFrom("model genericmodel\tv11"));
  EXPECT_FALSE(model.ContainerDerivesFrom("Model GENERICMODEL V11"));
  EXPECT_FALSE(model.ContainerDerivesFrom("Model GENERICMODEL"));
  EXPECT_FALSE(model.ContainerDerivesFrom(nullptr));
  EXPECT_FALSE(model.ContainerDerivesFrom(ZQ_Container::ZQ_ContainerId()));
  ZQ_GENERICSTRUCTURE structure(false);
  EXPECT_FALSE(structure.ContainerDerivesFrom(ZQ_GENERICMODEL::ZQ_ContainerId()));
  EXPECT_TRUE(structure.ContainerDerivesFrom("STRUCTURE GenericStructure\tV11"));
}

TEST_F(Models, PassShellsHandTheHostsResultsBack) {
  ZQ_GENERICMODEL model(false);
  davavi_test::SetBaseAssignmentStatus(-7);
  // The generic model has no statements of its own, so nothing is assigned. The host gets a one
  // lower (5 becomes 4) and b unchanged, and its status of -7 is returned.
  EXPECT_EQ(model.ExecuteAssignments(5, 9), -7);
  ASSERT_FALSE(davavi_test::HostCalls().empty());
  const auto& call = davavi_test::HostCalls().back();
  EXPECT_EQ(call.op, "ExecuteAssignments");
  EXPECT_EQ(call.a, 4);
  EXPECT_EQ(call.b, 9);
  EXPECT_TRUE(davavi_test::Assignments().empty());

  // The lowest a wraps instead of overflowing.
  model.ExecuteAssignments(INT_MIN, 0);
  EXPECT_EQ(davavi_test::HostCalls().back().a, INT_MAX);

  // With a base count of 12 and an offset of 5, the result is 17. FirstGroup takes the last group,
  // 33, and the local equation count stays 0.
  ZQ_ModelType::m_stLastGroup = 33;
  davavi_test::SetBaseEquationCount(12);
  davavi_test::SetLocalEqnCountOffset(5);
  EXPECT_EQ(model.SetUpEquations(), 17);
  EXPECT_EQ(model.FirstGroup, 33);
  EXPECT_EQ(model.LocalEquationCount, 0);
  ZQ_ModelType::m_stLastGroup = 40;
  // A negative base count is returned unchanged. FirstGroup keeps 33 even though the last group is
  // now 40.
  davavi_test::SetBaseEquationCount(-3);
  EXPECT_EQ(model.SetUpEquations(), -3);
  EXPECT_EQ(model.FirstGroup, 33);

  // The two pointers start at different slots. With no local entries, JacPattern must leave both
  // where they were.
  __int64 buffer[4] = {};
  __int64* first = buffer + 1;
  __int64* second = buffer;
  // A stale 99 is cleared to 0 for both a positive and a negative base result. Each time the host
  // sees one ResetExpressions and then its JacPattern.
  model.LocalNonZeroCount = 99;
  for (int base : {6, -2}) {
    davavi_test::Reset();
    davavi_test::SetBaseJacPatternCount(base);
    EXPECT_EQ(model.JacPattern(first, second, nullptr), base);
    EXPECT_EQ(first, buffer + 1);
    EXPECT_EQ(second, buffer);
    EXPECT_EQ(model.LocalNonZeroCount, 0);
    ASSERT_EQ(davavi_test::HostCalls().size(), 2u);
    EXPECT_EQ(davavi_test::HostCalls()[0].op, "ResetExpressions");
    EXPECT_EQ(davavi_test::HostCalls()[1].op, "JacPattern");
  }
  // Residuals and Jacobian return 0 even when given null buffers.
  EXPECT_EQ(model.Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(model.Jacobian(nullptr, -1, 7), 0);

  davavi_test::Reset();
  model.SetDims();
  ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
  EXPECT_EQ(davavi_test::HostCalls()[0].op, "SetDims");
}

TEST_F(Models, AssignmentCopiesMembersAndBookkeeping) {
  ZQ_GENERICSTRUCTURE owner(false);
  ZQ_GENERICMODEL a(false, &owner), b(false);
  a.USERNOTES.SetCurrentValue("notes");
  a.FirstGroup = 3;
  a.LocalEquationCount = 4;
  a.LocalNonZeroCount = 5;
  // Copy assignment carries the notes and every bookkeeping field, the owner included; the move
  // below keeps the notes and the owner.
  b = a;
  EXPECT_STREQ(b.USERNOTES.v(), "notes");
  EXPECT_EQ(b.FirstGroup, 3);
  EXPECT_EQ(b.LocalEquationCount, 4);
  EXPECT_EQ(b.LocalNonZeroCount, 5);
  EXPECT_EQ(b.Owner, &owner);
  ZQ_GENERICMODEL c(false);
  c = std::move(b);
  EXPECT_STREQ(c.USERNOTES.v(), "notes");
  EXPECT_EQ(c.Owner, &owner);
  // Dereferencing the model yields the model itself.
  EXPECT_EQ(&*c, &c);
}

// Assigned to itself, in either form, every member is assigned to itself and keeps its value.
template <class T>
void ExpectSelfAssignmentKeeps(T& x, ZQ_Container* owner) {
  // Distinct values are set first, so a self-assignment that reset any field would show.
  x.USERNOTES.SetCurrentValue("notes");
  x.FirstGroup = 3;
  x.LocalEquationCount = 4;
  x.LocalNonZeroCount = 5;
  x.Owner = owner;
  // same names x itself, so both the copy and the move below assign x to itself.
  T& same = x;
  for (bool move : {false, true}) {
    if (move) x = std::move(same);
    else x = same;
    EXPECT_STREQ(x.USERNOTES.v(), "notes") << T::ZQ_ContainerId() << " move " << move;
    EXPECT_EQ(x.FirstGroup, 3);
    EXPECT_EQ(x.LocalEquationCount, 4);
    EXPECT_EQ(x.LocalNonZeroCount, 5);
    EXPECT_EQ(x.Owner, owner);
  }
}

TEST_F(Models, SelfAssignmentKeepsEveryMember) {
  ZQ_GENERICSTRUCTURE owner(false);
  ZQ_GENERICSTREAM stream(false);
  ZQ_CONNECTION connection(false);
  ZQ_DOMAIN domain(false);
  // The domain's method and the distribution's link to that domain are checked after the four
  // self-assignments, so those members also keep their values.
  domain.DISCRETIZATIONMETHOD.SetCurrentValue("OCFE3");
  ZQ_DISTRIBUTION3D distribution(false);
  davavi_test::SetExternalLink(distribution.YDOMAIN, &domain);
  ExpectSelfAssignmentKeeps(stream, &owner);
  ExpectSelfAssignmentKeeps(connection, &owner);
  ExpectSelfAssignmentKeeps(domain, &owner);
  ExpectSelfAssignmentKeeps(distribution, &owner);
  EXPECT_STREQ(domain.DISCRETIZATIONMETHOD.v(), "OCFE3");
  EXPECT_EQ(distribution.YDOMAIN.ExternalLink(), &domain);
}

// Ports -----------------------------------------------------------------------------------------

TEST_F(Models, GenericPortRegistersItsFlagsAndListWithItself) {
  // Default-made, the port registers its three properties with itself, makes no port call, and
  // starts with ISCONNECTED false.
  ZQ_GENERICPORT port;
  EXPECT_EQ(gt::RegsOf(&port), (std::vector<Reg>{{"ISCONNECTED", 0}, {"ISLINKED", 0}, {"COMPONENTLIST", 0}}));
  EXPECT_TRUE(davavi_test::PortCalls().empty());
  EXPECT_EQ(port.ComponentList(), &port.COMPONENTLIST);
  EXPECT_EQ(port.IsConnected(), &port.ISCONNECTED);
  EXPECT_FALSE(port.ISCONNECTED.v());
  EXPECT_STREQ(port.ZQ_DefaultDESCRIPTION(), "Port GENERICPORT\tV11");
}

TEST_F(Models, GenericPortWithOwnerOrWithoutFlag) {
  ZQ_GENERICMODEL owner(false);
  // With an owner, the port's three registrations go to the owner. Made with the flag cleared, it
  // registers nothing, yet its accessors already point at its members.
  ZQ_GENERICPORT owned(true, &owner);
  EXPECT_EQ(gt::RegsOf(&owner), (std::vector<Reg>{{"ISCONNECTED", 0}, {"ISLINKED", 0}, {"COMPONENTLIST", 0}}));
  davavi_test::Reset();
  ZQ_GENERICPORT bare(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_EQ(bare.ComponentList(), &bare.COMPONENTLIST);
  EXPECT_EQ(bare.IsConnected(), &bare.ISCONNECTED);
}

TEST_F(Models, ControlAndConnectionPortsRegisterNothingAndKnowTheirIds) {
  // Neither port registers anything. Their ids differ from each other and from the plain port
  // type's id.
  ZQ_CONTROLPORT control;
  ZQ_CONNECTIONPORT connection;
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_STREQ(control.ZQ_DefaultDESCRIPTION(), "Port CONTROLPORT\tV11");
  EXPECT_TRUE(connection.ContainerDerivesFrom("port connectionport\tv11"));
  EXPECT_TRUE(connection.ContainerDerivesFrom("PORT CONNECTIONPORT\tV11"));
  EXPECT_FALSE(connection.ContainerDerivesFrom(ZQ_CONTROLPORT::ZQ_ContainerId()));
  EXPECT_FALSE(connection.ContainerDerivesFrom(ZQ_PortType::ZQ_ContainerId()));
  // Every port type tested here returns the base count of -4 unchanged from SetUpEquations.
  davavi_test::SetBaseEquationCount(-4);
  EXPECT_EQ(control.SetUpEquations(), -4);
  EXPECT_EQ(connection.SetUpEquations(), -4);
  ZQ_GENERICPORT generic(false);
  EXPECT_EQ(generic.SetUpEquations(), -4);
}

TEST_F(Models, PortsMadeByNewComeFromTheHostAllocator) {
  const long before = davavi_test::AllocationCalls();
  // new on a port makes exactly one host allocation, of the port's own size.
  auto* port = new ZQ_GENERICPORT();
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(davavi_test::AllocationCalls(), before + 1);
  EXPECT_EQ(davavi_test::LastAllocationSize(), sizeof(ZQ_GENERICPORT));
  delete port;
  // When the host allocation fails, new yields null instead of throwing.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new ZQ_CONTROLPORT(), nullptr);
}

}  // namespace

// A model outside the library that embeds a generic port: the port's own registrations come
// before its owner registers it.
class PortHolder : public ZQ_GENERICMODEL {
  ZQ_MODEL_FRAME(PortHolder, ZQ_GENERICMODEL)

 public:
  // Built with the flag set and no owner, PORT registers its three properties with itself.
  ZQ_GENERICPORT PORT{true, nullptr};

 private:
  // Registers PORT with the holder as registrar and direction 4.
  void RegisterMembers(ZQ_Container* registrar) { zq::generic::RegisterControlPort(registrar, PORT, "PORT", 4); }
  ZQ_BOOKKEEPING
};
ZQ_MODEL_FRAME_ON_LIBRARY(PortHolder, "Model PORTHOLDER")

namespace {

TEST_F(Models, PortMemberRegistersItsOwnPropertiesBeforeItsOwnerRegistersIt) {
  PortHolder holder;
  // The port's three come first even though the generic model is the base. The base level's four
  // follow, then PORT, so the holder gets five.
  EXPECT_EQ(gt::AllRegs(), (std::vector<Reg>{{"ISCONNECTED", 0}, {"ISLINKED", 0}, {"COMPONENTLIST", 0},
                                             {"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"INPUTSIGNAL", 4},
                                             {"OUTPUTSIGNAL", 8}, {"PORT", 4}}));
  EXPECT_EQ(gt::RegsOf(&holder.PORT).size(), 3u);
  EXPECT_EQ(gt::RegsOf(&holder).size(), 5u);
  EXPECT_TRUE(holder.ContainerDerivesFrom("Model GENERICMODEL\tV11"));
  EXPECT_TRUE(holder.ContainerDerivesFrom("MODEL PORTHOLDER\tV11"));
}

}  // namespace
