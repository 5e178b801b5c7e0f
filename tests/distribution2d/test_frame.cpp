// The class frame: registration, identity, creation, assignment, the exported entry points and
// the shells of the two equation passes.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dist2d_support.h"
#include "support/registration_rows.h"

namespace {

class Frame2D : public HostTest {};

using davavi_test::Form;

// Creates through the exported factory, which hands back an object already holding one reference
// (see CreationAddsOneReference), so every caller here ends with Release rather than delete.
ZQ_DISTRIBUTION2D* NewDistribution() { return static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory()); }

// The 33 registrations, in their order: each array's index sets just before the array.
const RegistrationRow kRows[] = {
    {"XDOMAIN", Form::External, nullptr, nullptr, 0},
    {"YDOMAIN", Form::External, nullptr, nullptr, 0},
    {"ZQ_VALUE_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_VALUE_SET2", Form::Plain, nullptr, nullptr, 0},
    {"VALUE", Form::Virtual, "Variable value at a node point", nullptr, 0},
    {"USERNOTES", Form::Plain, nullptr, nullptr, 0},
    {"INPUTSIGNAL", Form::Plain, nullptr, nullptr, 4},
    {"OUTPUTSIGNAL", Form::Plain, nullptr, nullptr, 8},
    {"HIGHESTORDERXDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERYDERIVATIVE", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERXDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
    {"HIGHESTORDERYDERIVATIVEUSED", Form::Plain, nullptr, nullptr, 0},
    {"INTEGRALS", Form::Plain, "Integrals to be calculated. Valid values: idx, idy, idxdy", nullptr, 0},
    {"ZQ_DDX_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDX_SET2", Form::Plain, nullptr, nullptr, 0},
    {"DDX", Form::Units, "1st-order partial deriv wrt x", "Value/XDomain.Length", 0},
    {"ZQ_DDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_DDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"DDY", Form::Units, "1st-order partial deriv wrt y", "Value/YDomain.Length", 0},
    {"ZQ_D2DX2_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_D2DX2_SET2", Form::Plain, nullptr, nullptr, 0},
    {"D2DX2", Form::Units, "2nd-order partial deriv wrt x", "Value/XDomain.Length/XDomain.Length", 0},
    {"ZQ_D2DY2_SET1", Form::Plain, nullptr, nullptr, 0},
    {"D2DY2", Form::Units, "2nd-order partial deriv wrt y", "Value/YDomain.Length/YDomain.Length", 0},
    {"ZQ_IDX_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDX_SET2", Form::Plain, nullptr, nullptr, 0},
    {"IDX", Form::Plain, "integral of distributed variable wrt x", nullptr, 0},
    {"ZQ_IDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"IDY", Form::Plain, "integral of distributed variable wrt y", nullptr, 0},
    {"ZQ_IDXDY_SET1", Form::Plain, nullptr, nullptr, 0},
    {"ZQ_IDXDY_SET2", Form::Plain, nullptr, nullptr, 0},
    {"IDXDY", Form::Plain, "integral of distributed variable wrt x and y", nullptr, 0},
};

// The member registered under each row's name.
std::vector<const void*> Members(const ZQ_DISTRIBUTION2D& d) {
  // Kept in exactly the order of kRows, so entry k is the member ExpectRegistrations pairs with
  // row k; a new registration has to be added at the same place in both lists or every later
  // pairing shifts.
  return {&d.XDOMAIN,       &d.YDOMAIN,       &d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2,
          &d.VALUE,         &d.USERNOTES,     &d.INPUTSIGNAL,   &d.OUTPUTSIGNAL,
          &d.HIGHESTORDERXDERIVATIVE,         &d.HIGHESTORDERYDERIVATIVE,
          &d.HIGHESTORDERXDERIVATIVEUSED,     &d.HIGHESTORDERYDERIVATIVEUSED,
          &d.INTEGRALS,     &d.ZQ_DDX_SET1,   &d.ZQ_DDX_SET2,   &d.DDX,
          &d.ZQ_DDY_SET1,   &d.ZQ_DDY_SET2,   &d.DDY,           &d.ZQ_D2DX2_SET1,
          &d.ZQ_D2DX2_SET2, &d.D2DX2,         &d.ZQ_D2DY2_SET1, &d.D2DY2,
          &d.ZQ_IDX_SET1,   &d.ZQ_IDX_SET2,   &d.IDX,           &d.ZQ_IDY_SET1,
          &d.ZQ_IDY_SET2,   &d.IDY,           &d.ZQ_IDXDY_SET1, &d.ZQ_IDXDY_SET2,
          &d.IDXDY};
}

// The parameter chooses the registrar: true builds the distribution under a DOMAIN owner, which
// then receives the registrations, while false leaves the distribution to register on itself.
class Registration2D : public HostTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Registration2D, ThirtyThreePropertiesInOrder) {
  const bool withOwner = GetParam();
  ZQ_ModelType* owner = withOwner ? DOMAINFactory() : nullptr;
  // Reset clears what the owner's own construction recorded, so the registrations and port calls
  // checked below are only the distribution's.
  davavi_test::Reset();
  auto* d = new ZQ_DISTRIBUTION2D(true, owner);
  ASSERT_NE(d, nullptr);
  const ZQ_Container* registrar = withOwner ? static_cast<ZQ_Container*>(owner) : d;
  ExpectRegistrations(kRows, registrar, Members(*d));
  std::vector<const void*> told;
  // Every port call made during construction must be UnsetIsToBeExported, and the only two
  // expected are the signal ports, input before output.
  for (const auto& c : davavi_test::PortCalls()) {
    EXPECT_EQ(c.call, "UnsetIsToBeExported");
    told.push_back(c.property);
  }
  EXPECT_EQ(told, (std::vector<const void*>{&d->INPUTSIGNAL, &d->OUTPUTSIGNAL}));
  EXPECT_EQ(d->Owner, owner);
  // Built with plain new, so it is deleted directly; the owner came from its factory and is
  // released instead.
  delete d;
  if (owner) owner->Release();
}

INSTANTIATE_TEST_SUITE_P(Registrars, Registration2D, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Owner" : "Itself"; });

// A derived level builds this one without the flag: nothing is registered, the owner is kept.
TEST_F(Frame2D, WithoutTheConstructFlagNothingRegisters) {
  ZQ_ModelType* owner = DOMAINFactory();
  davavi_test::Reset();
  // The false flag is the path a derived level takes: the object still records its owner but makes
  // no registration and no port call.
  auto* d = new ZQ_DISTRIBUTION2D(false, static_cast<ZQ_Container*>(owner));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_TRUE(davavi_test::PortCalls().empty());
  EXPECT_EQ(d->Owner, owner);
  delete d;
  owner->Release();
}

// The input port is told not to be exported before the output port is registered: a registration
// of OUTPUTSIGNAL that throws finds INPUTSIGNAL already told. Each failing registration undoes
// the construction and returns every block.
TEST_F(Frame2D, ThrowingRegistrationUndoesTheConstruction) {
  // Registration n of the 33 throws in turn; for each n the live block count must end where it was
  // before the factory call, so no block allocated by the partial construction is left behind.
  for (long n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    davavi_test::Reset();
    const long live = davavi_test::LiveBlocks();
    davavi_test::ThrowOnRegistration(n);
    EXPECT_THROW(DISTRIBUTION2DFactory(), std::runtime_error);
    davavi_test::ThrowOnRegistration(0);
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
    // OUTPUTSIGNAL is the eighth row, so when its registration throws, the UnsetIsToBeExported
    // call for INPUTSIGNAL must already have been made and be the only port call recorded.
    if (n == 8) {
      EXPECT_EQ(davavi_test::PortCalls().size(), 1u);
    }
  }
}

// Every constructor starts the bookkeeping block at zero, whatever the memory held before.
TEST_F(Frame2D, BookkeepingStartsAtZero) {
  for (bool construct : {false, true}) {
    // Storage filled with a non-zero byte pattern and built by placement new, so any bookkeeping
    // field the constructor left untouched would read as those bytes instead of zero; the
    // destructor is called by hand because the storage is a local array, not a heap block.
    alignas(ZQ_DISTRIBUTION2D) unsigned char raw[sizeof(ZQ_DISTRIBUTION2D)];
    std::memset(raw, 0xA5, sizeof raw);
    auto* d = ::new (static_cast<void*>(raw)) ZQ_DISTRIBUTION2D(construct, nullptr);
    EXPECT_EQ(d->FirstGroup, 0);
    EXPECT_EQ(d->LocalEquationCount, 0);
    EXPECT_EQ(d->LocalNonZeroCount, 0);
    EXPECT_EQ(d->Owner, nullptr);
    d->~ZQ_DISTRIBUTION2D();
  }
}

TEST_F(Frame2D, IdentityAndEvaluation) {
  ZQ_DISTRIBUTION2D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  // ContainerDerivesFrom accepts this identity ignoring letter case only: the tab must be present,
  // and a space in its place, another dimension, the empty string, the base types' ids and null
  // are all refused.
  const char* id = "Model DISTRIBUTION2D\tV11";
  EXPECT_STREQ(ZQ_DISTRIBUTION2D::ZQ_ContainerId(), id);
  EXPECT_STREQ(d->ZQ_DefaultDESCRIPTION(), id);
  EXPECT_TRUE(d->ContainerDerivesFrom("model distribution2d\tv11"));
  EXPECT_TRUE(d->ContainerDerivesFrom("MODEL Distribution2D\tV11"));
  for (const char* other : {"Model DISTRIBUTION2D", "Model DISTRIBUTION2D V11", "Model DISTRIBUTION1D\tV11",
                            "Model DISTRIBUTION3D\tV11", ""}) {
    EXPECT_FALSE(d->ContainerDerivesFrom(other)) << other;
  }
  EXPECT_FALSE(d->ContainerDerivesFrom(ZQ_Container::ZQ_ContainerId()));
  EXPECT_FALSE(d->ContainerDerivesFrom(ZQ_Type::ZQ_ContainerId()));
  EXPECT_FALSE(d->ContainerDerivesFrom(nullptr));
  // Both evaluation entry points return zero here even with a null buffer and unusual sizes.
  EXPECT_EQ(d->Residuals(nullptr, 0, 0), 0);
  EXPECT_EQ(d->Jacobian(nullptr, -1, 7), 0);
  // Dereferencing the distribution yields the distribution itself, as dereferencing an external
  // linked to it does below.
  EXPECT_EQ(&**d, d);

  ZQ_External<ZQ_DISTRIBUTION2D> ext;
  ZQ_Virtual<ZQ_DISTRIBUTION2D> virt;
  EXPECT_STREQ(ext.ExternalTypeName(), id);
  EXPECT_STREQ(virt.VirtualBaseType(), id);
  davavi_test::SetExternalLink(ext, d);
  EXPECT_EQ(&*ext, d);
  // A default distribution made for the host: registered, no owner, no reference added.
  davavi_test::Reset();
  // The virtual's default instance registers every row with itself as registrar, has no owner and
  // starts at reference count zero, which is why it is disposed of with Delete rather than
  // Release.
  ZQ_Type* made = virt.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(davavi_test::Registrations().size(), std::size(kRows));
  EXPECT_EQ(davavi_test::Registrations().front().registrar, made);
  EXPECT_EQ(static_cast<ZQ_DISTRIBUTION2D*>(made)->Owner, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*made), 0);
  davavi_test::Delete(made);
  // With every allocation failing, the default factory yields null instead of throwing.
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(virt.NewDefaultVirtual(), nullptr);
  davavi_test::FailAllAllocations(false);
  d->Release();
}

TEST_F(Frame2D, CreationAddsOneReference) {
  davavi_test::Reset();
  ZQ_DISTRIBUTION2D* d = NewDistribution();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*d), 1);
  EXPECT_EQ(davavi_test::Registrations().front().registrar, d);
  d->Release();
  // Without memory: null, nothing built, nothing registered.
  davavi_test::Reset();
  davavi_test::FailAllAllocations(true);
  // The exported factory also yields null without memory, and since nothing was built nothing is
  // registered.
  EXPECT_EQ(DISTRIBUTION2DFactory(), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_TRUE(davavi_test::Registrations().empty());
}

TEST_F(Frame2D, ExportedUnderPlainNames) {
  // Looking the symbols up through dlsym with RTLD_DEFAULT finds them by their unmangled names, so
  // they need C linkage.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "DISTRIBUTION2DFactory"), reinterpret_cast<void*>(&DISTRIBUTION2DFactory));
  auto info = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "DISTRIBUTION2DPropertyInfo"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(*static_cast<std::uint64_t*>(info()), 0u);
  auto* compat = static_cast<const std::int32_t*>(dlsym(RTLD_DEFAULT, "_CompatibilityDISTRIBUTION2D"));
  ASSERT_NE(compat, nullptr);
  // The compatibility block starts with a 32-bit 6 followed by twelve zero bytes, and the Jacobian
  // data symbol begins right after those 16 bytes.
  EXPECT_EQ(*compat, 6);
  const char* zeros[12] = {};
  EXPECT_EQ(std::memcmp(compat + 1, zeros, 12), 0);
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "_JacDataDISTRIBUTION2D"), reinterpret_cast<const char*>(compat) + 16);
}

// Both forms copy the members and the bookkeeping block; neither registers anything.
TEST_F(Frame2D, AssignmentCopiesMembersAndBookkeeping) {
  ZQ_DISTRIBUTION2D* a = NewDistribution();
  ZQ_DISTRIBUTION2D* b = NewDistribution();
  ZQ_ModelType* owner = DOMAINFactory();
  // Each kind of member gets a distinct non-default value (bookkeeping counts, owner, an int
  // property, a set, an external link) so the copy can be seen to carry every kind.
  b->FirstGroup = 7;
  b->LocalEquationCount = 11;
  b->LocalNonZeroCount = 13;
  b->Owner = owner;
  davavi_test::UserSetInt(b->HIGHESTORDERYDERIVATIVEUSED, 2);
  b->ZQ_IDXDY_SET2.SetCurrentValue(ZQ_IntSetValue(0, 5));
  davavi_test::SetExternalLink(b->YDOMAIN, owner);
  // Reset just before assigning, so any registration the assignment made would show up in the
  // check that follows.
  davavi_test::Reset();
  *a = *b;
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_EQ(a->FirstGroup, 7);
  EXPECT_EQ(a->LocalEquationCount, 11);
  EXPECT_EQ(a->LocalNonZeroCount, 13);
  EXPECT_EQ(a->Owner, owner);
  EXPECT_EQ(a->HIGHESTORDERYDERIVATIVEUSED.v(), 2);
  // ZQ_IntSetValue(0, 5) holds both ends, giving the six items 0 to 5.
  EXPECT_EQ(d2test::Items(a->ZQ_IDXDY_SET2.v()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(a->YDOMAIN.ExternalLink(), owner);
  b->FirstGroup = 8;
  *a = std::move(*b);
  EXPECT_EQ(a->FirstGroup, 8);
  // Self-assignment keeps everything.
  *a = *a;
  EXPECT_EQ(a->FirstGroup, 8);
  EXPECT_EQ(a->Owner, owner);
  a->Release();
  b->Release();
  owner->Release();
}

// With no derivative in use and no integral requested, each pass is its base's part and the
// frame's bookkeeping.
TEST_F(Frame2D, PassesChainToTheBase) {
  d2test::Grid g;
  // Empty section lists on both axes.
  g.Set({}, {});
  // The numbering stated has no sections, which no method block could address.
  for (ZQ_DOMAIN* dom : {&g.X(), &g.Y()}) davavi_test::UserSet(dom->DISCRETIZATIONMETHOD, "none");
  ZQ_DISTRIBUTION2D& d = g.Dist();
  // With both used-derivative orders at 0 and INTEGRALS never set, neither pass adds equations of
  // its own, so every count returned comes from the base and the offset.
  davavi_test::UserSetInt(d.HIGHESTORDERXDERIVATIVEUSED, 0);
  davavi_test::UserSetInt(d.HIGHESTORDERYDERIVATIVEUSED, 0);
  d.ExecuteAssignments(1, 1);
  d.SetDims();
  davavi_test::Reset();
  // Worked numbers: base count 5 plus the local equation offset 100 gives the 105 SetUpEquations
  // returns, while the frame's own LocalEquationCount stays 0.
  davavi_test::SetBaseEquationCount(5);
  davavi_test::SetBaseJacPatternCount(5);
  davavi_test::SetLocalEqnCountOffset(100);
  // FirstGroup is taken from m_stLastGroup as it stands when the pass starts, here 12.
  ZQ_ModelType::m_stLastGroup = 12;
  EXPECT_EQ(d.SetUpEquations(), 105);
  EXPECT_EQ(d.FirstGroup, 12);
  EXPECT_EQ(d.LocalEquationCount, 0);
  std::vector<__int64> pattern(8);
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = pattern.data();
  // JacPattern returns the base's 5 and leaves the write cursor at the buffer start, so the frame
  // wrote no entries of its own.
  EXPECT_EQ(d.JacPattern(first, second, nullptr), 5);
  EXPECT_EQ(first, pattern.data());
  EXPECT_EQ(d.LocalNonZeroCount, 0);
  std::vector<std::string> ops;
  // Only calls made on this object as a ZQ_ModelType are kept; their order shows the base setup,
  // then the expression reset, then the base pattern pass.
  for (const auto& h : davavi_test::HostCalls())
    if (h.object == static_cast<const void*>(static_cast<ZQ_ModelType*>(&d))) ops.push_back(h.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"SetUpEquations", "ResetExpressions", "JacPattern"}));
  // A failed base pass comes back unchanged and keeps the bookkeeping.
  davavi_test::SetBaseEquationCount(-4);
  ZQ_ModelType::m_stLastGroup = 30;
  // A negative base count comes back unchanged, and FirstGroup stays 12 although m_stLastGroup has
  // moved to 30, so a failed pass leaves the bookkeeping as it was.
  EXPECT_EQ(d.SetUpEquations(), -4);
  EXPECT_EQ(d.FirstGroup, 12);
  davavi_test::SetBaseJacPatternCount(-2);
  EXPECT_EQ(d.JacPattern(first, second, nullptr), -2);
}

}  // namespace
