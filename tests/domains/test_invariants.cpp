// The node numbering contract, checked on random valid inputs: counts, numbering, element widths,
// element lengths, increasing positions that span the domain, and the interior rule.
#include <algorithm>
#include <random>
#include <set>

#include "domain_support.h"

namespace {

class Invariants : public HostTest {};

// The trials pick a method with random() % 10, so this list must hold exactly ten names.
const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

// The lowest NODECOUNT a section may end with for each method; any method not named here gets 2.
int LeastNodes(const std::string& m) {
  if (m == "OCFE3") return 3;
  if (m == "CFD4" || m == "UBFD4" || m == "OCFE4") return 4;
  return 2;
}

// rfind from position 0 is a prefix test, so this is true for every name that starts with OCFE.
bool Collocation(const std::string& m) { return m.rfind("OCFE", 0) == 0; }

}  // namespace

TEST_F(Invariants, HoldOnRandomValidInputs) {
  // A fixed seed makes every trial repeat exactly, and SCOPED_TRACE names the failing trial's
  // parameters.
  std::mt19937 random(20261212);
  for (int trial = 0; trial < 300; ++trial) {
    const std::string method = kMethods[random() % 10];
    const int sections = 1 + int(random() % 5);
    const double length = std::uniform_real_distribution<double>(0.05, 20.0)(random);
    const int hod = 1 + int(random() % 2);
    const bool ownSpacing = random() % 3 == 0;
    // The drawn factor is roughly the number of intervals per equal section: length 2, two
    // sections and factor 4 give spacing 0.25, about four intervals each.
    const double spacing = length / sections / std::uniform_real_distribution<double>(0.3, 40.0)(random);
    // User locations need a second section, since section 1 always starts at 0.
    const bool ownLocations = sections > 1 && random() % 2 == 0;
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ": " << method << ", " << sections
                                      << " sections, length " << length << ", hod " << hod);

    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = method.c_str(), .sections = sections, .length = length,
                   .spacing = ownSpacing ? 0.0 : spacing, .hod = hod});
    std::vector<double> locations = {0.0};
    if (ownLocations) {
      // Increasing section boundaries, each section at least a twentieth of an equal share.
      std::vector<double> cut;
      for (int s = 1; s < sections; ++s) cut.push_back(std::uniform_real_distribution<double>(0.0, 1.0)(random));
      std::sort(cut.begin(), cut.end());
      for (int s = 2; s <= sections; ++s) {
        const double share = length / sections;
        // Boundaries are a minimum gap plus a sorted cut scaled over the remaining length. For
        // length 1 and two sections, share 0.5 gives a gap of 0.025, so at = 0.025 + cut * 0.95,
        // which keeps each section at least 0.025 long.
        const double at = share * 0.05 * (s - 1) + cut[s - 2] * (length - share * 0.05 * sections);
        davavi_test::UserSet((*dt::Sec(*d, s).LOCATION), at);
      }
    }
    // A single run must already give the consistent numbering that these checks expect.
    d->ExecuteAssignments(0, 0);

    const int np = d->NUMPOLYPOINTS.v();
    // An element spans the inner points plus one interval, so a section's node count must be a
    // whole multiple of this width.
    const int width = np + 1;
    int base = 0;
    std::set<int> interior;
    // The base is summed here alongside the sections, so each section's BASE must equal the node
    // count of all earlier sections.
    for (int s = 1; s <= sections; ++s) {
      auto& sec = dt::Sec(*d, s);
      const int n = sec.NODECOUNT.v();
      EXPECT_EQ(sec.BASE.v(), base) << s;
      EXPECT_GE(n, LeastNodes(method));
      EXPECT_EQ(n % width, 0) << s;
      EXPECT_EQ(sec.NUMELEMENTS.v(), n / width);
      EXPECT_GT(sec.LENGTH.v(), 0.0);
      EXPECT_DOUBLE_EQ(dt::SpacingUsed(*d, s), sec.LENGTH.v() / n);
      const double el = sec.ELEMENTLENGTH.v();
      if (Collocation(method)) EXPECT_DOUBLE_EQ(el, width * dt::SpacingUsed(*d, s));
      else EXPECT_DOUBLE_EQ(el, dt::SpacingUsed(*d, s));
      // The section's first node sits at its location, its last at the next section's.
      EXPECT_NEAR(dt::Node(*d, base), dt::Loc(*d, s), 1e-12 * length);
      EXPECT_NEAR(dt::Node(*d, base + n), dt::Loc(*d, s) + sec.LENGTH.v(), 1e-12 * length);
      // The expected interior under second derivatives holds every node strictly inside a section.
      // Collocation also drops element ends, so OCFE3 with base 0 and nine nodes gives
      // {1,2,4,5,7,8}.
      for (int i = base + 1; i < base + n; ++i)
        if (!Collocation(method) || (i - base) % width != 0) interior.insert(i);
      base += n;
    }
    EXPECT_EQ(d->ENDNODE.v(), base);
    for (int i = 1; i <= base; ++i) EXPECT_LT(dt::Node(*d, i - 1), dt::Node(*d, i)) << i;
    EXPECT_EQ(dt::Node(*d, 0), 0.0);
    EXPECT_NEAR(dt::Node(*d, base), length, 1e-12 * length);

    // Every node is placed once per run.
    std::vector<int> placed(static_cast<std::size_t>(base) + 1, 0);
    // Each logged assignment is matched by address against every VALUE entry, so a node that is
    // placed twice or never placed is caught.
    for (const auto& r : davavi_test::Assignments())
      for (int i = 0; i <= base; ++i)
        if (r.target == &(*d->VALUE)(i)) ++placed[static_cast<std::size_t>(i)];
    for (int i = 0; i <= base; ++i) EXPECT_EQ(placed[static_cast<std::size_t>(i)], 1) << i;

    const ZQ_SetValue& got = d->INTERIOR.v();
    // With first derivatives only the two domain ends leave the interior, so the set is the range
    // 1 to base-1.
    if (hod < 2) {
      EXPECT_EQ(davavi_test::ToString(got), davavi_test::ToString(ZQ_IntSetValue(1, base - 1)));
    } else {
      std::vector<int> want(interior.begin(), interior.end());
      // ASSERT ends the trial before the loop below could index want past its size.
      ASSERT_EQ(got.SetSize(), int(want.size()));
      for (int j = 0; j < got.SetSize(); ++j) EXPECT_EQ(got.Integer(j), want[static_cast<std::size_t>(j)]);
    }
    EXPECT_EQ(dt::SetText(d->ZQ_VALUE_SET1), davavi_test::ToString(ZQ_IntSetValue(0, base)));
    EXPECT_EQ(d->ZQ_SECTION_SET1.v().SetSize(), sections);
    EXPECT_EQ(d->ZQ_POLYPOINT_SET1.v().SetSize(), np);
  }
}

// Each section's base comes from a sum kept as the section loop advances; it must be bit for bit
// the sum that the summation function forms afresh over the earlier sections.
TEST_F(Invariants, SectionBasesAreTheSumsOverEarlierSections) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    const std::string method = kMethods[random() % 10];
    // Up to 60 sections make long running sums, where a difference in summation order would show
    // up.
    const int sections = 1 + int(random() % 60);
    const double length = std::uniform_real_distribution<double>(0.5, 50.0)(random);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ": " << method << ", " << sections << " sections");
    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = method.c_str(), .sections = sections, .length = length,
                   .spacing = length / sections / std::uniform_real_distribution<double>(0.3, 30.0)(random)});
    // Unequal sections, so that the node counts differ from section to section.
    for (int s = 2; s <= sections; ++s)
      davavi_test::UserSet((*dt::Sec(*d, s).LOCATION), length * ((s - 1) + 0.9 * std::uniform_real_distribution<double>(0.0, 1.0)(random)) / sections);
    d->ExecuteAssignments(0, 0);
    for (int s = 1; s <= sections; ++s) {
      // The iterator is on a one-element set {s}, and Next must succeed to place it on s before
      // the summation reads it.
      ZQ_IntegerSetIter at(ZQ_IntSetValue(s, s));
      ASSERT_TRUE(at.Next());
      const double fresh = d->Sigma0000000005436330(at);
      // The summation returns a double, and the cast result must match BASE exactly.
      EXPECT_EQ(dt::Sec(*d, s).BASE.v(), static_cast<int>(fresh)) << s;
    }
  }
}
