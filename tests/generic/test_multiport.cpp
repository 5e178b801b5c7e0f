// Multiports, their CONNECTION arrays, the reference holders over this subsystem's types and the
// global structure reference.
#include <memory>
#include <stdexcept>

#include "generic/generic.h"
#include "generic_support.h"

namespace {

using gt::Reg;

class Multiports : public HostTest {};

// Runs the multiport protocol on one form M over port type T.
template <class M, class T>
void CheckForm() {
  // Reset clears the recorded registrations, so the single registration asserted next must come
  // from constructing M.
  davavi_test::Reset();
  std::unique_ptr<M> mp(new M());
  ASSERT_NE(mp, nullptr);
  // Constructing a multiport registers exactly one property, its CONNECTION array, with the fixed
  // description and direction 0.
  ASSERT_EQ(davavi_test::Registrations().size(), 1u);
  const auto& reg = davavi_test::Registrations()[0];
  EXPECT_EQ(reg.name, "CONNECTION");
  EXPECT_EQ(reg.registrar, mp.get());
  EXPECT_EQ(reg.property, &mp->CONNECTION);
  EXPECT_TRUE(reg.hasDescription);
  EXPECT_EQ(reg.description, "Active Multiport connections");
  EXPECT_EQ(reg.direction, 0);
  // Dereferencing the multiport yields the multiport itself.
  EXPECT_EQ(&*(*mp), mp.get());

  // Only the multiport itself at first; GetPort(0) answers without asking CONNECTION.
  EXPECT_EQ(mp->PortCount(true), 1);
  // index is an in/out argument: asking for port 0 returns the multiport and sets index to -1.
  int index = 0;
  EXPECT_EQ(mp->GetPort(index, true), mp.get());
  EXPECT_EQ(index, -1);
  EXPECT_EQ(mp->FindConnectionPort("feed"), nullptr);
  EXPECT_EQ(mp->PortCount(false), 1) << "finding creates nothing";

  // The flag value 3 passed here is what the first names assignment later carries in its b field;
  // the new port starts with reference count 0.
  ZQ_PortType* feed = mp->CreateConnectionPort("feed", 3);
  ASSERT_NE(feed, nullptr);
  EXPECT_NE(dynamic_cast<T*>(feed), nullptr);
  EXPECT_EQ(davavi_test::RefCount(*feed), 0);
  EXPECT_EQ(mp->FindConnectionPort("feed"), feed);
  EXPECT_EQ(mp->FindConnectionPort("FEED"), feed) << "connection names ignore case";
  EXPECT_EQ(&mp->CONNECTION("feed"), feed);
  ZQ_PortType* bleed = mp->CreateConnectionPort("bleed", 0);
  ASSERT_NE(bleed, nullptr);
  EXPECT_NE(bleed, feed);
  // Repeating a name returns the existing port, so the total stays at three: the multiport plus
  // the "bleed" and "feed" connections.
  EXPECT_EQ(mp->CreateConnectionPort("feed", 0), feed) << "an open name keeps its port";
  EXPECT_EQ(mp->PortCount(false), mp->CONNECTION.PortCount(false) + 1);
  EXPECT_EQ(mp->PortCount(false), 3);

  // Port 0 is the multiport; CONNECTION's ports follow in the order of the names.
  index = 1;
  // "bleed" is at index 1 although it was created after "feed", so port order follows the name
  // set, not creation order; index 3 is past the last port and gives null.
  EXPECT_EQ(mp->GetPort(index, false), bleed);
  index = 2;
  EXPECT_EQ(mp->GetPort(index, true), feed);
  index = 3;
  EXPECT_EQ(mp->GetPort(index, true), nullptr);

  // The names went to the host through one assignment per call, carrying the flags.
  int namesAssigned = 0;
  // All three creates with a name produced a names assignment, including the repeated "feed", even
  // though the set still holds only two names.
  for (const auto& a : davavi_test::Assignments())
    if (a.target == &mp->ConnectionNames()) {
      ++namesAssigned;
      if (namesAssigned == 1) {
        EXPECT_EQ(a.b, 3u);
      }
    }
  EXPECT_EQ(namesAssigned, 3);
  EXPECT_EQ(mp->ConnectionNames().v().SetSize(), 2);
  // A null name is neither found nor created.
  EXPECT_EQ(mp->FindConnectionPort(nullptr), nullptr);
  EXPECT_EQ(mp->CreateConnectionPort(nullptr, 0), nullptr);
}

TEST_F(Multiports, TheNineFormsOpenCountFindAndReturnTheirConnections) {
  // Each line pairs a multiport form with the port type its connections must have: control,
  // generic or connection ports.
  CheckForm<ZQ_MULTIPORT<ZQ_CONTROLPORT>, ZQ_CONTROLPORT>();
  CheckForm<ZQ_ZQ_MICONTROLPORT, ZQ_CONTROLPORT>();
  CheckForm<ZQ_ZQ_MOCONTROLPORT, ZQ_CONTROLPORT>();
  CheckForm<ZQ_ZQ_MIOCONTROLPORT, ZQ_CONTROLPORT>();
  CheckForm<ZQ_ZQ_MIGENERICPORT, ZQ_GENERICPORT>();
  CheckForm<ZQ_ZQ_MOGENERICPORT, ZQ_GENERICPORT>();
  CheckForm<ZQ_ZQ_MIOGENERICPORT, ZQ_GENERICPORT>();
  CheckForm<ZQ_ZQ_MICONNECTIONPORT, ZQ_CONNECTIONPORT>();
  CheckForm<ZQ_ZQ_MOCONNECTIONPORT, ZQ_CONNECTIONPORT>();
  CheckForm<ZQ_ZQ_MIOCONNECTIONPORT, ZQ_CONNECTIONPORT>();
}

TEST_F(Multiports, ExportedMultiportHandsDirectionAndHostPortTypeToConnection) {
  // Reset runs after the setters, so the recorded calls are only those that the first
  // CreateConnectionPort makes on CONNECTION: direction, then host port type.
  ZQ_ZQ_MOCONTROLPORT mp;
  mp.SetDirection(8);
  mp.HostPortType(7);
  davavi_test::Reset();
  ASSERT_NE(mp.CreateConnectionPort("a", 0), nullptr);
  EXPECT_EQ(gt::PortCallsOn(&mp.CONNECTION), (std::vector<std::string>{"SetDirection(8)", "HostPortType(7)"}));
  EXPECT_EQ(mp.CONNECTION.Direction(), 8);
}

TEST_F(Multiports, UnexportedMultiportTellsConnectionSoAndNoHostPortType) {
  // When the multiport is not exported, CONNECTION gets SetDirection and then UnsetIsToBeExported,
  // and no HostPortType.
  ZQ_ZQ_MIGENERICPORT mp;
  mp.SetDirection(4);
  mp.UnsetIsToBeExported();
  davavi_test::Reset();
  ZQ_PortType* port = mp.CreateConnectionPort("x", 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(gt::PortCallsOn(&mp.CONNECTION), (std::vector<std::string>{"SetDirection(4)", "UnsetIsToBeExported(0)"}));
  // A generic port element registers its own properties with itself.
  EXPECT_EQ(gt::RegsOf(port), (std::vector<Reg>{{"ISCONNECTED", 0}, {"ISLINKED", 0}, {"COMPONENTLIST", 0}}));
  // An element's name is the array's name followed by the connection name in parentheses.
  EXPECT_STREQ(port->Name(), "CONNECTION(x)");
}

TEST_F(Multiports, NoMemoryForAnElementYieldsNoPort) {
  ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT> array;
  // Failing the first allocation makes NewElement return null; the element built after Reset must
  // be released with davavi_test::Delete.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(array.NewElement(), nullptr);
  davavi_test::Reset();
  ZQ_Type* element = array.NewElement();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*element), 0);
  EXPECT_EQ(gt::RegsOf(element).size(), 3u);
  davavi_test::Delete(element);

  ZQ_ZQ_MICONNECTIONPORT mp;
  // With every allocation failing, no port is created and no connection is left behind for a later
  // lookup.
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(mp.CreateConnectionPort("a", 0), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_EQ(mp.FindConnectionPort("a"), nullptr);
}

TEST_F(Multiports, UserFixedNamesOpenNoConnection) {
  ZQ_ZQ_MICONTROLPORT mp;
  // Once the user has set the names, CreateConnectionPort refuses a new name; the count of 2 is
  // the multiport plus the port for "fixed".
  davavi_test::UserSet(mp.ConnectionNames(), "fixed");
  EXPECT_EQ(mp.CreateConnectionPort("other", 0), nullptr);
  EXPECT_EQ(mp.PortCount(false), 2) << "the user's name has its port, the new name none";
}

TEST_F(Multiports, ThrowingRegistrationDestroysWhatWasBuilt) {
  // The live-block count taken before construction must come back after the first registration
  // throws, so the partly built object's memory is released as the exception leaves new.
  const long live = davavi_test::LiveBlocks();
  davavi_test::ThrowOnRegistration(1);
  EXPECT_THROW(new ZQ_ZQ_MIOGENERICPORT(), std::runtime_error);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

TEST_F(Multiports, DumpStructureAndAssignment) {
  ZQ_MULTIPORT<ZQ_CONTROLPORT> a, b;
  // DumpStructure is passed to the host as the latest host call.
  a.DumpStructure();
  ASSERT_FALSE(davavi_test::HostCalls().empty());
  EXPECT_EQ(davavi_test::HostCalls().back().op, "DumpStructure");
  a.CreateConnectionPort("n", 0);
  // Copy assignment carries the connection names across; the move assignment below only has to
  // compile and run.
  b = a;
  EXPECT_EQ(b.ConnectionNames().v().SetSize(), 1);
  ZQ_ZQ_MOGENERICPORT c, d;
  d = std::move(c);
  EXPECT_STREQ(a.ZQ_DefaultDESCRIPTION(), ZQ_MULTIPORT_BaseType::ZQ_ContainerId());
}

// Reference holders over this subsystem's types -------------------------------------------------

TEST_F(Multiports, HoldersReportTheNearestDeclaredId) {
  // Each holder reports its type's own id where one is declared; array holders fall back to the
  // matrix container id and multiport forms to the multiport base's id.
  EXPECT_STREQ(ZQ_External<ZQ_GENERICMODEL>().ExternalTypeName(), "Model GENERICMODEL\tV11");
  EXPECT_STREQ(ZQ_External<ZQ_CONNECTION>().ExternalTypeName(), "Model CONNECTION\tV11");
  EXPECT_STREQ(ZQ_Virtual<ZQ_GENERICCONTROLSIGNAL>().VirtualBaseType(), "Model GENERICCONTROLSIGNAL\tV11");
  EXPECT_STREQ(ZQ_Virtual<ZQ_CONTROLPORT>().VirtualBaseType(), "Port CONTROLPORT\tV11");
  EXPECT_STREQ(ZQ_External<ZQ_GENERICSTREAM>().ExternalTypeName(), "Stream GENERICSTREAM\tV11");
  const char* matrix = ZQ_Matrix::ZQ_ContainerId();
  EXPECT_STREQ((ZQ_External<ZQ_ARRAY_S<ZQ_CONTROLPORT, ZQ_CONTROLPORT>>().ExternalTypeName()), matrix);
  EXPECT_STREQ((ZQ_Virtual<ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>>().VirtualBaseType()), matrix);
  const char* multi = ZQ_MULTIPORT_BaseType::ZQ_ContainerId();
  EXPECT_STREQ(ZQ_External<ZQ_ZQ_MICONTROLPORT>().ExternalTypeName(), multi);
  EXPECT_STREQ(ZQ_Virtual<ZQ_ZQ_MIOCONNECTIONPORT>().VirtualBaseType(), multi);
}

TEST_F(Multiports, DefaultObjectsOfHoldersAreBuiltAsTheirKindsAre) {
  ZQ_Virtual<ZQ_GENERICMODEL> modelHolder;
  davavi_test::Reset();
  // A default virtual model has no owner, reference count 0 and four registrations of its own; a
  // default generic port has three.
  davavi_test::Owned<ZQ_Type> model(modelHolder.NewDefaultVirtual());
  ASSERT_NE(model, nullptr);
  auto* m = dynamic_cast<ZQ_GENERICMODEL*>(model.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Owner, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*m), 0);
  EXPECT_EQ(gt::RegsOf(m).size(), 4u);

  ZQ_Virtual<ZQ_ZQ_MIGENERICPORT> multiHolder;
  davavi_test::Owned<ZQ_Type> multi(multiHolder.NewDefaultVirtual());
  ASSERT_NE(dynamic_cast<ZQ_ZQ_MIGENERICPORT*>(multi.get()), nullptr);
  ZQ_Virtual<ZQ_ARRAY_S<ZQ_CONNECTIONPORT, ZQ_CONNECTIONPORT>> arrayHolder;
  davavi_test::Owned<ZQ_Type> array(arrayHolder.NewDefaultVirtual());
  ASSERT_NE(array, nullptr);
  ZQ_Virtual<ZQ_GENERICPORT> portHolder;
  davavi_test::Reset();
  davavi_test::Owned<ZQ_Type> port(portHolder.NewDefaultVirtual());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(gt::RegsOf(port.get()).size(), 3u);

  // Failing the first allocation makes NewDefaultVirtual return null.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(modelHolder.NewDefaultVirtual(), nullptr);
}

TEST_F(Multiports, ExternalHolderYieldsTheLinkedObject) {
  ZQ_GENERICMODEL target(false);
  ZQ_External<ZQ_GENERICMODEL> ref;
  // Dereferencing an external holder yields whatever object was linked to it.
  davavi_test::SetExternalLink(ref, &target);
  EXPECT_EQ(&*ref, &target);
}

}  // namespace

// Structure subclass declared through the frame macros with its own library id, used to check that
// the global reference accepts subclasses of its structure type.
class DerivedStructure : public ZQ_GENERICSTRUCTURE {
  ZQ_MODEL_FRAME(DerivedStructure, ZQ_GENERICSTRUCTURE)
  ZQ_BOOKKEEPING
};
ZQ_MODEL_FRAME_ON_LIBRARY(DerivedStructure, "Structure DERIVEDSTRUCTURE")

namespace {

// Global structure reference --------------------------------------------------------------------

TEST_F(Multiports, GlobalStructureReferenceChecksAndMakesStructures) {
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_GENERICSTRUCTURE> ref;
  ZQ_GENERICMODEL model(false);
  ZQ_GENERICSTRUCTURE structure(false);
  // Only the generic structure and its subclasses are compatible; a model and null are rejected.
  EXPECT_FALSE(ref.CheckCompatibleStructureType(&model));
  EXPECT_TRUE(ref.CheckCompatibleStructureType(&structure));
  EXPECT_FALSE(ref.CheckCompatibleStructureType(nullptr));
  DerivedStructure derived(false);
  EXPECT_TRUE(ref.CheckCompatibleStructureType(&derived));

  // After linking, both dereference and implicit conversion to a reference give the linked
  // structure.
  davavi_test::SetStructure(ref, &structure);
  EXPECT_EQ(&*ref, &structure);
  ZQ_GENERICSTRUCTURE& converted = ref;
  EXPECT_EQ(&converted, &structure);

  davavi_test::Reset();
  // The dummy instance starts at reference count 0 and registers USERNOTES and COMPONENTLIST with
  // itself; under a failed first allocation the call gives null.
  davavi_test::Owned<ZQ_ModelType> dummy(ref.CreateDummyInstance());
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*dummy), 0);
  EXPECT_EQ(gt::RegsOf(dummy.get()), (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}}));
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(ref.CreateDummyInstance(), nullptr);
}

}  // namespace
