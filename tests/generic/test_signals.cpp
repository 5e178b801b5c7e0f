// Control-signal and connection models, and the exported entry points of the seven creatable types.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "generic/models.h"
#include "generic/signals.h"
#include "generic_support.h"

namespace {

using gt::Reg;

class Signals : public HostTest {};

// One row per signal or connection model: its factory name, the id text passed to gt::Id, and the
// single port call SOURCE and DEST must each receive.
struct SignalCase {
  const char* type;
  const char* id;
  const char* portCall;  // what SOURCE and DEST each receive
};

// Control-signal types leave their ports unexported, while connection types give them host port
// type 4.
const SignalCase kSignals[] = {
    {"GENERICCONTROLSIGNAL", "Model GENERICCONTROLSIGNAL", "UnsetIsToBeExported(0)"},
    {"CONTROLSIGNAL", "Model CONTROLSIGNAL", "UnsetIsToBeExported(0)"},
    {"GENERICCONNECTION", "Model GENERICCONNECTION", "HostPortType(4)"},
    {"CONNECTION", "Model CONNECTION", "HostPortType(4)"},
};

// A factory-made model starts at reference count 1 and registers USERNOTES, then SOURCE with
// direction 4, then DEST with direction 8, none with a description.
TEST_F(Signals, EachRegistersNotesSourceAndDestOnceWithItsPortCalls) {
  for (const auto& c : kSignals) {
    SCOPED_TRACE(c.type);
    davavi_test::Reset();
    gt::Held<ZQ_ModelType> m(gt::FactoryOf(c.type)());
    ASSERT_NE(m.p, nullptr);
    EXPECT_EQ(davavi_test::RefCount(*m), 1);
    EXPECT_EQ(gt::AllRegs(), (std::vector<Reg>{{"USERNOTES", 0}, {"SOURCE", 4}, {"DEST", 8}}));
    EXPECT_EQ(gt::RegsOf(m.p).size(), 3u);
    for (const auto& r : davavi_test::Registrations()) EXPECT_FALSE(r.hasDescription);
    const auto& regs = davavi_test::Registrations();
    // USERNOTES gets no port calls, and the total of two shows that each port gets exactly its one
    // call.
    EXPECT_TRUE(gt::PortCallsOn(regs[0].property).empty());
    EXPECT_EQ(gt::PortCallsOn(regs[1].property), std::vector<std::string>{c.portCall});
    EXPECT_EQ(gt::PortCallsOn(regs[2].property), std::vector<std::string>{c.portCall});
    EXPECT_EQ(davavi_test::PortCalls().size(), 2u);
    EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), gt::Id(c.id).c_str());
  }
}

TEST_F(Signals, PortsAreTheDeclaredMembers) {
  ZQ_CONNECTION connection;
  // Registrations 1 and 2 are the SOURCE and DEST members themselves; the direction 8 seen at
  // registration is what DEST reports.
  EXPECT_EQ(davavi_test::Registrations()[1].property, &connection.SOURCE);
  EXPECT_EQ(davavi_test::Registrations()[2].property, &connection.DEST);
  EXPECT_EQ(connection.SOURCE.HostPortType(), 4);
  EXPECT_TRUE(connection.SOURCE.IsToBeExported());
  ZQ_CONTROLSIGNAL signal;
  EXPECT_FALSE(signal.SOURCE.IsToBeExported());
  EXPECT_EQ(signal.DEST.Direction(), 8);
  // Signal types have no component list of their own, so ComponentList returns null.
  EXPECT_EQ(signal.ComponentList(), nullptr);  // no component list of their own
}

TEST_F(Signals, SubclassesAnswerToBothIdsBasesOnlyToTheirOwn) {
  ZQ_CONTROLSIGNAL signal(false);
  ZQ_GENERICCONTROLSIGNAL generic(false);
  ZQ_CONNECTION connection(false);
  // Matching ignores case, as the lower-case id shows; a subclass matches its own id and its
  // base's, a base matches only its own, and null matches nothing.
  EXPECT_TRUE(signal.ContainerDerivesFrom(gt::Id("Model CONTROLSIGNAL").c_str()));
  EXPECT_TRUE(signal.ContainerDerivesFrom("model genericcontrolsignal\tV11"));
  EXPECT_FALSE(generic.ContainerDerivesFrom(gt::Id("Model CONTROLSIGNAL").c_str()));
  EXPECT_FALSE(generic.ContainerDerivesFrom(ZQ_ModelType::ZQ_ContainerId()));
  EXPECT_FALSE(generic.ContainerDerivesFrom(ZQ_Container::ZQ_ContainerId()));
  EXPECT_TRUE(connection.ContainerDerivesFrom(gt::Id("Model CONNECTION").c_str()));
  EXPECT_TRUE(connection.ContainerDerivesFrom(gt::Id("Model GENERICCONNECTION").c_str()));
  EXPECT_FALSE(connection.ContainerDerivesFrom(gt::Id("Model GENERICCONTROLSIGNAL").c_str()));
  EXPECT_FALSE(connection.ContainerDerivesFrom(nullptr));
}

TEST_F(Signals, TwoLevelsChainTheirPasses) {
  ZQ_GENERICSTRUCTURE owner(false);
  // Built with true and an owner, the signal registers its three properties under the owner.
  ZQ_CONTROLSIGNAL signal(true, &owner);
  ZQ_GENERICCONTROLSIGNAL& base = signal;
  // Each level keeps its own bookkeeping block; both hold the owner.
  EXPECT_NE(&signal.Owner, &base.Owner);
  EXPECT_EQ(signal.Owner, &owner);
  EXPECT_EQ(base.Owner, &owner);
  EXPECT_EQ(gt::RegsOf(&owner).size(), 3u);

  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(42);
  // ExecuteAssignments makes one host call, whose b is the second argument, 9, and returns the
  // base status 42 unchanged.
  EXPECT_EQ(signal.ExecuteAssignments(5, 9), 42);
  ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
  EXPECT_EQ(davavi_test::HostCalls()[0].a, 3);
  EXPECT_EQ(davavi_test::HostCalls()[0].b, 9);

  // m_stLastGroup 8 becomes FirstGroup at both levels, and each level's LocalEquationCount ends at
  // 0.
  ZQ_ModelType::m_stLastGroup = 8;
  davavi_test::SetBaseEquationCount(12);
  davavi_test::SetLocalEqnCountOffset(1);
  // Each level hands its count to SetLocalEqnCount: 12 -> 13 -> 14.
  EXPECT_EQ(signal.SetUpEquations(), 14);
  EXPECT_EQ(signal.FirstGroup, 8);
  EXPECT_EQ(base.FirstGroup, 8);
  EXPECT_EQ(signal.LocalEquationCount, 0);
  EXPECT_EQ(base.LocalEquationCount, 0);
  ZQ_ModelType::m_stLastGroup = 20;
  davavi_test::SetBaseEquationCount(-3);
  // The base's -3 comes back unchanged, and FirstGroup stays 8 although m_stLastGroup is now 20.
  EXPECT_EQ(signal.SetUpEquations(), -3);
  EXPECT_EQ(signal.FirstGroup, 8);
  EXPECT_EQ(base.FirstGroup, 8);

  davavi_test::Reset();
  davavi_test::SetBaseJacPatternCount(-5);
  __int64* first = nullptr;
  __int64* second = nullptr;
  // Each level resets its expressions once before the single JacPattern host call; the base's -5
  // is returned and first stays null.
  EXPECT_EQ(signal.JacPattern(first, second, nullptr), -5);
  ASSERT_EQ(davavi_test::HostCalls().size(), 3u);
  EXPECT_EQ(davavi_test::HostCalls()[0].op, "ResetExpressions");
  EXPECT_EQ(davavi_test::HostCalls()[1].op, "ResetExpressions");
  EXPECT_EQ(davavi_test::HostCalls()[2].op, "JacPattern");
  EXPECT_EQ(first, nullptr);

  davavi_test::Reset();
  // SetDims makes one host call, and Residuals and Jacobian return 0 even with null arguments.
  signal.SetDims();
  ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
  EXPECT_EQ(davavi_test::HostCalls()[0].op, "SetDims");
  EXPECT_EQ(signal.Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(signal.Jacobian(nullptr, 0, 0), 0);
}

TEST_F(Signals, AssignmentCopiesBothLevels) {
  ZQ_CONNECTION a(false), b(false);
  a.USERNOTES.SetCurrentValue("x");
  a.FirstGroup = 1;
  static_cast<ZQ_GENERICCONNECTION&>(a).FirstGroup = 2;
  // Assignment copies USERNOTES and each level's FirstGroup separately (1 and 2); the move
  // assignment keeps the base level's 2.
  b = a;
  EXPECT_STREQ(b.USERNOTES.v(), "x");
  EXPECT_EQ(b.FirstGroup, 1);
  EXPECT_EQ(static_cast<ZQ_GENERICCONNECTION&>(b).FirstGroup, 2);
  ZQ_CONNECTION c(false);
  c = std::move(b);
  EXPECT_EQ(static_cast<ZQ_GENERICCONNECTION&>(c).FirstGroup, 2);
}

TEST_F(Signals, ThrowingRegistrationLeavesNothingBehind) {
  for (const auto& c : kSignals) {
    // Each of the three registrations is made to throw in turn; whichever throws, the exception
    // leaves the factory and the live-block count returns to its earlier value.
    for (long at = 1; at <= 3; ++at) {
      SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(at));
      const long live = davavi_test::LiveBlocks();
      davavi_test::ThrowOnRegistration(at);
      EXPECT_THROW(gt::FactoryOf(c.type)(), std::runtime_error);
      EXPECT_EQ(davavi_test::LiveBlocks(), live);
      davavi_test::Reset();
    }
  }
}

// The seven creatable types of this subsystem ---------------------------------------------------

const char* const kCreatable[] = {"GENERICMODEL",      "GENERICSTREAM",  "GENERICSTRUCTURE", "GENERICCONTROLSIGNAL",
                                  "GENERICCONNECTION", "CONTROLSIGNAL", "CONNECTION"};

TEST_F(Signals, EntryPointsAreInTheDynamicSymbolTableUnderPlainNames) {
  std::vector<const void*> infos;
  for (const char* type : kCreatable) {
    SCOPED_TRACE(type);
    const std::string t = type;
    ASSERT_NE(gt::FactoryOf(t), nullptr);
    // Each entry point is found by its plain name in the dynamic symbol table; the PropertyInfo
    // word must begin with a zero 64-bit value.
    auto info = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, (t + "PropertyInfo").c_str()));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info(), nullptr);
    EXPECT_EQ(*static_cast<const std::uint64_t*>(info()), 0u);
    infos.push_back(info());
    const auto* compat = static_cast<const unsigned char*>(dlsym(RTLD_DEFAULT, ("_Compatibility" + t).c_str()));
    const auto* jac = static_cast<const unsigned char*>(dlsym(RTLD_DEFAULT, ("_JacData" + t).c_str()));
    ASSERT_NE(compat, nullptr);
    ASSERT_NE(jac, nullptr);
    std::int32_t value;
    // memcpy reads the 32-bit value without assuming the byte pointer is aligned; the 12 bytes
    // after it must be zero and _JacData must start 16 bytes after _Compatibility.
    std::memcpy(&value, compat, sizeof value);
    EXPECT_EQ(value, 6);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(compat[i], 0) << i;
    EXPECT_EQ(jac, compat + 16);
  }
  // After sorting, unique returning end proves that no two types share a PropertyInfo word.
  std::sort(infos.begin(), infos.end());
  EXPECT_EQ(std::unique(infos.begin(), infos.end()), infos.end()) << "each type has its own word";
}

TEST_F(Signals, AllSevenCreateAndReleaseThroughTheHostAllocator) {
  for (const char* type : kCreatable) {
    SCOPED_TRACE(type);
    const long live = davavi_test::LiveBlocks();
    // Each creation adds one live block, and the Release that returns 0 frees it.
    ZQ_ModelType* m = gt::FactoryOf(type)();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(davavi_test::LiveBlocks(), live + 1);
    EXPECT_EQ(m->Release(), 0u);
    EXPECT_EQ(davavi_test::LiveBlocks(), live);

    davavi_test::Reset();
    // When the first allocation fails, the factory returns null with no registrations, no port
    // calls and no block left behind.
    davavi_test::FailAllocationAt(1);
    EXPECT_EQ(gt::FactoryOf(type)(), nullptr);
    EXPECT_TRUE(davavi_test::Registrations().empty());
    EXPECT_TRUE(davavi_test::PortCalls().empty());
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
  }
}

}  // namespace

// Compile-time checks that these types declare no RegisterMembers or AssignMembers hook of their
// own.
static_assert(!zq::frame::Has_RegisterMembers<ZQ_CONTROLSIGNAL>());
static_assert(!zq::frame::Has_AssignMembers<ZQ_CONNECTION>());
