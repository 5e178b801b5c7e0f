// The class frame: registration, identity, creation, construction that fails part way,
// assignment of whole objects, the shells of the two equation passes and the evaluation stubs.
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dist3d_support.h"
#include "support/registration_rows.h"

namespace {

using d3test::Grid;
using d3test::NewDistribution;
using davavi_test::Form;

// Shared fixture for the frame tests; the parameterised Registration suite derives from it as
// well.
class Frame3 : public HostTest {};

// The identity string expected from both ZQ_ContainerId and ZQ_DefaultDESCRIPTION; the Identity
// cases show that ContainerDerivesFrom accepts it in any letter case but needs the tab and the
// version part.
constexpr const char* kId = "Model DISTRIBUTION3D\tV11";

// Every registration in order; a row without description registers none.
const RegistrationRow kRows[] = {
    {"XDOMAIN", Form::External, nullptr, nullptr, 0},
    {"YDOMAIN", Form::External, nullptr, nullptr, 0},
    {"ZDOMAIN", Form::External, nullptr, nullptr, 0},
    {"ZQ_VALUE_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_VALUE_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_VALUE_SET3", Form::Plain, nullptr, nullptr, 0},
    {"VALUE", Form::Virtual, "Variable value at a node point", nullptr, 0},
    {"USERNOTES", Form::Plain, nullptr, nullptr, 0},
    {"INPUTSIGNAL", Form::Plain, nullptr, nullptr, 4},
    {"OUTPUTSIGNAL", Form::Plain, nullptr, nullptr, 8},
    {"HIGHESTORDERXDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERYDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERZDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERXDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERYDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERZDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
    {"INTEGRALS", Form::Plain,
     "Integrals to be calculated. Valid values: idx, idy, idz, idxdy, idxdz, idydz, idxdydz", nullptr, 0},
    {"ZQ_DDX_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDX_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDX_SET3", Form::Plain, nullptr, nullptr, 0},
    {"DDX", Form::Units, "1st-order partial deriv wrt x", "Value/XDomain.Length", 0},
    {"ZQ_DDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDY_SET3", Form::Plain, nullptr, nullptr, 0},
    {"DDY", Form::Units, "1st-order partial deriv wrt y", "Value/YDomain.Length", 0},
    {"ZQ_DDZ_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDZ_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDZ_SET3", Form::Plain, nullptr, nullptr, 0},
    {"DDZ", Form::Units, "1st-order partial deriv wrt z", "Value/ZDomain.Length", 0},
    {"ZQ_D2DX2_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_D2DX2_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_D2DX2_SET3", Form::Plain, nullptr, nullptr, 0},
    {"D2DX2", Form::Units, "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0},
    {"ZQ_D2DY2_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_D2DY2_SET3", Form::Plain, nullptr, nullptr, 0},
    {"D2DY2", Form::Units, "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length", 0},
    {"ZQ_D2DZ2_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_D2DZ2_SET2", Form::Plain, nullptr, nullptr, 0},
    {"D2DZ2", Form::Units, "2nd-order partial deriv wrt z", "Value/ZDomain.Length/ZDomain.Length", 0},
    {"ZQ_IDX_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDX_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDX_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDX", Form::Plain, "integral of distributed variable wrt x", nullptr, 0},
    {"ZQ_IDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDY_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDY", Form::Plain, "integral of distributed variable wrt y", nullptr, 0},
    {"ZQ_IDZ_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDZ_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDZ_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDZ", Form::Plain, "integral of distributed variable wrt z", nullptr, 0},
    {"ZQ_IDXDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDY_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDXDY", Form::Plain, "integral of distributed variable wrt x and y", nullptr, 0},
    {"ZQ_IDXDZ_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDZ_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDZ_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDXDZ", Form::Plain, "integral of distributed variable wrt x and z", nullptr, 0},
    {"ZQ_IDYDZ_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDYDZ_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDYDZ_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDYDZ", Form::Plain, "integral of distributed variable wrt y and z", nullptr, 0},
    {"ZQ_IDXDYDZ_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDYDZ_SET2", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDYDZ_SET3", Form::Plain, nullptr, nullptr, 0},
    {"IDXDYDZ", Form::Plain, "integral of distributed variable wrt x, y and z", nullptr, 0},
};
// Number of rows, used as the expected registration count after a successful creation and as the
// upper bound of the throwing-registration loop.
constexpr std::size_t kRegistrations = sizeof(kRows) / sizeof(kRows[0]);
// Pins the table at 67 rows, so a row added or dropped without updating the count fails to compile
// instead of shifting the loops that index kRows.
static_assert(kRegistrations == 67);

// The member registered under each row's name.
std::vector<const void*> MembersOf(const ZQ_DISTRIBUTION3D& d) {
  // Addresses of the registered members, kept in exactly the order of kRows because both are
  // handed together to ExpectRegistrations; a reordering here pairs rows with the wrong members.
  return {&d.XDOMAIN, &d.YDOMAIN, &d.ZDOMAIN, &d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2, &d.ZQ_VALUE_SET3, &d.VALUE,
          &d.USERNOTES, &d.INPUTSIGNAL, &d.OUTPUTSIGNAL, &d.HIGHESTORDERXDERIVATIVE, &d.HIGHESTORDERYDERIVATIVE,
          &d.HIGHESTORDERZDERIVATIVE, &d.HIGHESTORDERXDERIVATIVEUSED, &d.HIGHESTORDERYDERIVATIVEUSED,
          &d.HIGHESTORDERZDERIVATIVEUSED, &d.INTEGRALS,
          &d.ZQ_DDX_SET1, &d.ZQ_DDX_SET2, &d.ZQ_DDX_SET3, &d.DDX,
          &d.ZQ_DDY_SET1, &d.ZQ_DDY_SET2, &d.ZQ_DDY_SET3, &d.DDY,
          &d.ZQ_DDZ_SET1, &d.ZQ_DDZ_SET2, &d.ZQ_DDZ_SET3, &d.DDZ,
          &d.ZQ_D2DX2_SET1, &d.ZQ_D2DX2_SET2, &d.ZQ_D2DX2_SET3, &d.D2DX2,
          &d.ZQ_D2DY2_SET1, &d.ZQ_D2DY2_SET3, &d.D2DY2,
          &d.ZQ_D2DZ2_SET1, &d.ZQ_D2DZ2_SET2, &d.D2DZ2,
          &d.ZQ_IDX_SET1, &d.ZQ_IDX_SET2, &d.ZQ_IDX_SET3, &d.IDX,
          &d.ZQ_IDY_SET1, &d.ZQ_IDY_SET2, &d.ZQ_IDY_SET3, &d.IDY,
          &d.ZQ_IDZ_SET1, &d.ZQ_IDZ_SET2, &d.ZQ_IDZ_SET3, &d.IDZ,
          &d.ZQ_IDXDY_SET1, &d.ZQ_IDXDY_SET2, &d.ZQ_IDXDY_SET3, &d.IDXDY,
          &d.ZQ_IDXDZ_SET1, &d.ZQ_IDXDZ_SET2, &d.ZQ_IDXDZ_SET3, &d.IDXDZ,
          &d.ZQ_IDYDZ_SET1, &d.ZQ_IDYDZ_SET2, &d.ZQ_IDYDZ_SET3, &d.IDYDZ,
          &d.ZQ_IDXDYDZ_SET1, &d.ZQ_IDXDYDZ_SET2, &d.ZQ_IDXDYDZ_SET3, &d.IDXDYDZ};
}

// The bool parameter selects whether the object is built with a DOMAIN owner, which then acts as
// registrar, or with no owner, when the object registers on itself.
class Registration : public Frame3, public ::testing::WithParamInterface<bool> {};

TEST_P(Registration, AllSixtySevenInOrderWithTheirRegistrar) {
  const bool withOwner = GetParam();
  ZQ_ModelType* owner = withOwner ? DOMAINFactory() : nullptr;
  // Cleared after the owner is made, so the owner's own registrations and port calls are not
  // counted against this object.
  davavi_test::Reset();
  auto* d = new ZQ_DISTRIBUTION3D(true, owner);
  ASSERT_NE(d, nullptr);
  // With an owner, the owner is the expected registrar; without one, the new object is.
  const ZQ_Container* registrar = withOwner ? static_cast<ZQ_Container*>(owner) : d;
  ExpectRegistrations(kRows, registrar, MembersOf(*d));
  // Both control ports are told at once not to be exported on their own.
  std::vector<const void*> unset;
  // Keeps only the UnsetIsToBeExported calls, by the property each one was made on.
  for (const auto& c : davavi_test::PortCalls())
    if (c.call == "UnsetIsToBeExported") unset.push_back(c.property);
  // Exactly two such calls, INPUTSIGNAL first, then OUTPUTSIGNAL; any other port touched this way
  // fails the comparison.
  EXPECT_EQ(unset, (std::vector<const void*>{&d->INPUTSIGNAL, &d->OUTPUTSIGNAL}));
  EXPECT_EQ(d->Owner, owner);
  delete d;
  // The owner is released only after the object is deleted.
  if (owner) owner->Release();
}

INSTANTIATE_TEST_SUITE_P(Registrar, Registration, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Owner" : "Itself"; });

// A false construct flag must leave the registration record empty, even though the object is still
// made.
TEST_F(Frame3, WithoutTheConstructFlagNothingRegisters) {
  auto* quiet = new ZQ_DISTRIBUTION3D(false, nullptr);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  delete quiet;
}

// The bookkeeping block starts defined, so that copying a fresh object copies defined values.
TEST_F(Frame3, BookkeepingStartsAtZeroInEveryConstructor) {
  // One owner is shared by both direct constructions below; the factory-made object is checked
  // separately and must come with a null owner.
  ZQ_ModelType* owner = DOMAINFactory();
  for (bool construct : {false, true}) {
    auto* d = new ZQ_DISTRIBUTION3D(construct, owner);
    EXPECT_EQ(d->FirstGroup, 0);
    EXPECT_EQ(d->LocalEquationCount, 0);
    EXPECT_EQ(d->LocalNonZeroCount, 0);
    EXPECT_EQ(d->Owner, owner);
    delete d;
  }
  ZQ_DISTRIBUTION3D* made = NewDistribution();
  EXPECT_EQ(made->FirstGroup, 0);
  EXPECT_EQ(made->LocalEquationCount, 0);
  EXPECT_EQ(made->LocalNonZeroCount, 0);
  EXPECT_EQ(made->Owner, nullptr);
  // Objects from NewDistribution are released by reference count, while directly constructed ones
  // are deleted.
  made->Release();
  owner->Release();
}

TEST_F(Frame3, Identity) {
  ZQ_DISTRIBUTION3D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(ZQ_DISTRIBUTION3D::ZQ_ContainerId(), kId);
  EXPECT_STREQ(d->ZQ_DefaultDESCRIPTION(), kId);
  // Dereferencing the object must give back the same object.
  EXPECT_EQ(&**d, d);
  struct Case {
    const char* id;
    bool derives;
  };
  // Matching is case-insensitive but exact otherwise: a missing version, a space instead of the
  // tab, another model name, empty and null all fail.
  const Case cases[] = {
      {"Model DISTRIBUTION3D\tV11", true}, {"model distribution3d\tv11", true},
      {"MODEL DISTRIBUTION3D\tV11", true}, {"Model DISTRIBUTION3D", false},
      {"Model DISTRIBUTION3D V11", false}, {"Model DISTRIBUTION2D\tV11", false},
      {"Model DISTRIBUTION1D\tV11", false}, {"Model DOMAIN\tV11", false},
      {"", false},                         {nullptr, false},
  };
  // A null id is printed as "null" in the failure message so that the stream is never handed a
  // null pointer.
  for (const Case& c : cases) EXPECT_EQ(d->ContainerDerivesFrom(c.id), c.derives) << (c.id ? c.id : "null");
  d->Release();
}

TEST_F(Frame3, ExportedUnderPlainNames) {
  // RTLD_DEFAULT searches the global symbol scope, so these lookups succeed only if the factory
  // and property-info functions are exported under these unmangled names.
  auto factory = reinterpret_cast<ZQ_ModelType* (*)()>(dlsym(RTLD_DEFAULT, "DISTRIBUTION3DFactory"));
  ASSERT_NE(factory, nullptr);
  auto info = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "DISTRIBUTION3DPropertyInfo"));
  ASSERT_NE(info, nullptr);
  // Two calls give the same pointer, and the 64-bit value it points at is zero.
  EXPECT_EQ(info(), info());
  EXPECT_EQ(*static_cast<std::uint64_t*>(info()), 0u);
  auto* compat = static_cast<const std::int32_t*>(dlsym(RTLD_DEFAULT, "_CompatibilityDISTRIBUTION3D"));
  ASSERT_NE(compat, nullptr);
  // The compatibility value is read as a 32-bit int; the 12 bytes after it must be zero, and the
  // Jacobian data symbol must start 16 bytes in, that is, right after those 4 plus 12 bytes.
  EXPECT_EQ(*compat, 6);
  const auto* pad = reinterpret_cast<const unsigned char*>(compat + 1);
  EXPECT_EQ(std::vector<unsigned char>(pad, pad + 12), std::vector<unsigned char>(12, 0));
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "_JacDataDISTRIBUTION3D"), reinterpret_cast<const char*>(compat) + 16);
}

TEST_F(Frame3, CreationAddsOneReferenceOrReturnsNullWithoutMemory) {
  // With every allocation failing, the factory must return null and leave no registration behind.
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(DISTRIBUTION3DFactory(), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  ZQ_DISTRIBUTION3D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  // A successful creation hands back exactly one reference and all 67 registrations.
  EXPECT_EQ(davavi_test::RefCount(*d), 1);
  EXPECT_EQ(davavi_test::Registrations().size(), kRegistrations);
  d->Release();
}

// The host allocation failing at each position of a creation: either no object and nothing
// left behind, or a whole one.
TEST_F(Frame3, CreationWithAllocationFailingAtEachPosition) {
  // Fails the n-th host allocation of one creation, for n = 1, 2, and so on. If a creation makes 5
  // allocations, n = 1 to 5 must each give null, and n = 6 is never reached, so that creation must
  // succeed and the loop ends.
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    davavi_test::Reset();
    const long live = davavi_test::LiveBlocks();
    const long calls = davavi_test::AllocationCalls();
    davavi_test::FailAllocationAt(n);
    ZQ_ModelType* made = DISTRIBUTION3DFactory();
    // True when the creation made at least n allocation calls, that is, when the planned failure
    // actually happened.
    const bool reached = davavi_test::AllocationCalls() - calls >= n;
    davavi_test::FailAllocationAt(0);
    if (made) {
      EXPECT_EQ(davavi_test::Registrations().size(), kRegistrations);
      made->Release();
    }
    // Checked after any successful object is released, so both outcomes must return the live block
    // count to where it started.
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
    if (!reached) {
      ASSERT_NE(made, nullptr) << "a creation that met no failure succeeds";
      break;
    }
    EXPECT_EQ(made, nullptr);
  }
}

// A registration that throws part way: the members built so far go, the exception passes on,
// nothing leaks.
TEST_F(Frame3, RegistrationThrowingAtEachPosition) {
  // Makes the n-th registration throw, for each of the 67 rows, and traces the name of the row
  // that threw.
  for (long n = 1; n <= static_cast<long>(kRegistrations); ++n) {
    SCOPED_TRACE(kRows[n - 1].name);
    const long live = davavi_test::LiveBlocks();
    davavi_test::ThrowOnRegistration(n);
    // The exception must leave the factory, and the partly built object must free every block it
    // took.
    EXPECT_ANY_THROW(DISTRIBUTION3DFactory());
    davavi_test::ThrowOnRegistration(0);
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
  }
}

// Runs the same checks for copy assignment and move assignment.
TEST_F(Frame3, AssignmentCopiesMembersAndBookkeeping) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    ZQ_DISTRIBUTION3D* a = NewDistribution();
    ZQ_DISTRIBUTION3D* b = NewDistribution();
    ZQ_ModelType* owner = DOMAINFactory();
    // Bookkeeping values and user settings on b differ from a fresh object, so a copy that skipped
    // any of them is detected.
    b->FirstGroup = 7;
    b->LocalEquationCount = 11;
    b->LocalNonZeroCount = 13;
    b->Owner = owner;
    davavi_test::UserSetInt(b->HIGHESTORDERZDERIVATIVEUSED, 2);
    davavi_test::UserSet(b->USERNOTES, "notes");
    davavi_test::UserSet(b->INTEGRALS, ZQ_StrSetValue("idy\"idxdz\""));
    // The integer range 2 to 5 reads back as the members "2 3 4 5", so the range includes both
    // ends.
    b->ZQ_IDXDYDZ_SET3.SetCurrentValue(ZQ_IntSetValue(2, 5));
    // Assignment takes nothing from the host allocator, so it cannot stop part way for memory.
    const long calls = davavi_test::AllocationCalls();
    // All allocations fail during the assignment, and the call count must not move, so the
    // assignment makes no call to the host allocator at all.
    davavi_test::FailAllAllocations(true);
    if (move) *a = std::move(*b);
    else *a = *b;
    davavi_test::FailAllAllocations(false);
    EXPECT_EQ(davavi_test::AllocationCalls(), calls);
    EXPECT_EQ(a->FirstGroup, 7);
    EXPECT_EQ(a->LocalEquationCount, 11);
    EXPECT_EQ(a->LocalNonZeroCount, 13);
    EXPECT_EQ(a->Owner, owner);
    EXPECT_EQ(a->HIGHESTORDERZDERIVATIVEUSED.v(), 2);
    EXPECT_STREQ(a->USERNOTES.v(), "notes");
    EXPECT_TRUE(davavi_test::Equal(a->INTEGRALS.v(), b->INTEGRALS.v()));
    EXPECT_EQ(d3test::Members(a->ZQ_IDXDYDZ_SET3), "2 3 4 5");
    a->Release();
    b->Release();
    owner->Release();
  }
}

// The evaluation stubs answer 0 for any arguments and change nothing.
TEST_F(Frame3, ResidualsAndJacobianAnswerZero) {
  // Arguments include a null buffer, negative indices and a real buffer, covering cases the stubs
  // must ignore.
  struct Case {
    double* values;
    int i, j;
  };
  double buffer[2] = {1.5, -2.5};
  const Case cases[] = {{nullptr, 0, 0}, {nullptr, -1, -7}, {nullptr, 3, 4}, {buffer, 2, 1}};
  Grid g({}, {}, {});
  ZQ_DISTRIBUTION3D& d = g.Dist();
  for (const Case& c : cases) {
    EXPECT_EQ(d.Residuals(c.values, c.i, c.j), 0);
    EXPECT_EQ(d.Jacobian(c.values, c.i, c.j), 0);
  }
  // The buffer keeps its values, so the stubs write nothing through the pointer.
  EXPECT_EQ(buffer[0], 1.5);
  EXPECT_EQ(buffer[1], -2.5);
  // No host calls and unchanged bookkeeping show the stubs have no side effects.
  EXPECT_TRUE(davavi_test::HostCalls().empty());
  EXPECT_EQ(d.FirstGroup, 0);
  EXPECT_EQ(d.LocalEquationCount, 0);
}

// The shells around the base's parts, on domains whose method selects no block and with no
// integral asked for, so that the catalogue adds nothing.
TEST_F(Frame3, EquationPassShells) {
  struct Case {
    const char* name;
    int base;
    // The structure column is base plus offset when base is not negative, for example 7 + 100 =
    // 107; the expression column is always the base.
    int offset;  // SetLocalEqnCount answers its argument plus this
    int structure;
    int expression;
  };
  const Case cases[] = {
      {"BaseCountPassesThrough", 7, 0, 7, 7},
      {"HostAnswerReturned", 7, 100, 107, 7},
      {"NegativeBaseReturnedUnchanged", -1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g({}, {}, {});
    ZQ_DISTRIBUTION3D& d = g.Dist();
    // Setting "none" on every domain selects no block, so the catalogue adds nothing and the
    // counts are the base's alone.
    for (ZQ_DOMAIN* dom : {&g.X(), &g.Y(), &g.Z()}) davavi_test::UserSet(dom->DISCRETIZATIONMETHOD, "none");
    d.ExecuteAssignments(1, 1);
    d.SetDims();
    // Preset so that the negative-base case can show that these fields are left alone.
    d.FirstGroup = 3;
    d.LocalEquationCount = 5;
    // Cleared after the set-up calls, so only the calls made during the two passes are recorded.
    davavi_test::Reset();
    davavi_test::SetBaseEquationCount(c.base);
    davavi_test::SetBaseJacPatternCount(c.base);
    davavi_test::SetLocalEqnCountOffset(c.offset);
    // Static last-group value that a successful SetUpEquations takes as FirstGroup.
    ZQ_ModelType::m_stLastGroup = 40;
    EXPECT_EQ(d.SetUpEquations(), c.structure);
    // With a base of -1 the shell returns at once, keeping 3 and 5; otherwise FirstGroup becomes
    // 40 and the local count restarts at 0.
    EXPECT_EQ(d.FirstGroup, c.base < 0 ? 3 : 40);
    EXPECT_EQ(d.LocalEquationCount, c.base < 0 ? 5 : 0);
    __int64* first = nullptr;
    __int64* second = nullptr;
    // JacPattern returns the base pattern count unchanged by the offset and adds no local
    // non-zeros.
    EXPECT_EQ(d.JacPattern(first, second, nullptr), c.expression);
    EXPECT_EQ(d.LocalNonZeroCount, 0);
    EXPECT_TRUE(davavi_test::RecordIfAny(d) == nullptr || davavi_test::RecordIfAny(d)->structure.empty());
    EXPECT_TRUE(davavi_test::RecordIfAny(d) == nullptr || davavi_test::RecordIfAny(d)->expressions.empty());
    std::vector<std::string> ops;
    for (const auto& h : davavi_test::HostCalls())
      if (h.object == static_cast<const void*>(static_cast<ZQ_ModelType*>(&d))) ops.push_back(h.op);
    // The calls must come in this order, with ResetExpressions made between the structure pass and
    // the pattern pass.
    EXPECT_EQ(ops, (std::vector<std::string>{"SetUpEquations", "ResetExpressions", "JacPattern"}));
  }
}

}  // namespace
