// Allocation through the host: every library object pairs MyAllocate with MyFree, a failed
// allocation is a null result at every place the frame creates an object, and nothing leaks.
#include "frame/parameters.h"
#include "frame_types.h"
#include "support/host_fixture.h"

namespace {

// The library states only the plain and the sized forms; a placement or destroying form of its
// own would be dead weight that hides the host's.
template <class T>
constexpr bool HasOwnPlacementForms = requires(void* p) { T::operator new(std::size_t{}, p); } ||
                                      requires(void* p) { T::operator delete(p, p); };
static_assert(!HasOwnPlacementForms<ZQ_ANGLEPARAMETER>);
static_assert(!HasOwnPlacementForms<ZQ_BASE_SISI>);
static_assert(!HasOwnPlacementForms<ZQ_External<ZQ_LENGTHPARAMETER>>);
static_assert(!HasOwnPlacementForms<ZQ_Virtual<ZQ_ANGLEPARAMETER>>);

class Allocation : public HostTest {};

TEST_F(Allocation, CountsReachTheHostUnchanged) {
  void* zero = ZQ_ANGLEPARAMETER::operator new(0);
  EXPECT_EQ(davavi_test::LastAllocationSize(), 0u);
  ASSERT_NE(zero, nullptr);
  ZQ_ANGLEPARAMETER::operator delete(zero, std::size_t{0});  // the sized form ends in MyFree too

  void* odd = ZQ_BASE_SISI::operator new[](13);
  EXPECT_EQ(davavi_test::LastAllocationSize(), 13u);
  ZQ_BASE_SISI::operator delete[](odd, std::size_t{13});
}

TEST_F(Allocation, ArraysOfLibraryObjects) {
  const long live = davavi_test::LiveBlocks();
  ZQ_LENGTHPARAMETER* many = new ZQ_LENGTHPARAMETER[3];
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 1);
  EXPECT_GE(davavi_test::LastAllocationSize(), 3 * sizeof(ZQ_LENGTHPARAMETER));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(davavi_test::SystemAttributeInits(many[i]), 1);
  delete[] many;
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new TestArray<ZQ_BASE_II>[2], nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

// Each way the host has to make an array element, with the element's allocation failing.
TEST_F(Allocation, ElementCreationFailsToNullEverywhere) {
  struct Site {
    const char* name;
    void (*run)(TestArray<ZQ_BASE_IS>&);
  };
  const Site sites[] = {
      {"Find", [](TestArray<ZQ_BASE_IS>& a) { EXPECT_EQ(a.Find(3, "c"), nullptr); }},
      {"CreateMissingArrayElement", [](TestArray<ZQ_BASE_IS>& a) { a.CreateMissingArrayElement("(3,c)"); }},
      {"NewElements", [](TestArray<ZQ_BASE_IS>& a) { EXPECT_EQ(a.NewElements(), 0); }},
  };
  for (const Site& site : sites) {
    TestArray<ZQ_BASE_IS> a;
    davavi_test::SetName(a, "A");
    a.refuse = true;
    a.Find(3, "c");  // keys in place, slot empty
    a.refuse = false;
    davavi_test::Reset();
    const long live = davavi_test::LiveBlocks();
    davavi_test::FailAllAllocations(true);
    site.run(a);
    davavi_test::FailAllAllocations(false);
    EXPECT_EQ(davavi_test::LiveBlocks(), live) << site.name;
    EXPECT_TRUE(davavi_test::Registrations().empty()) << site.name;
    EXPECT_EQ(davavi_test::At(a.m_elementVector, 0), nullptr) << site.name;
    EXPECT_EQ(a.newElementCalls, 2) << site.name;
    // The next attempt, with memory, succeeds in the same slot.
    EXPECT_EQ(a.NewElements(), 1) << site.name;
    EXPECT_NE(davavi_test::At(a.m_elementVector, 0), nullptr) << site.name;
  }
}

}  // namespace
