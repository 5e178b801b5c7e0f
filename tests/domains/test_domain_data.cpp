// The distribution tests set their domains' data directly (support/axes.h). Those data must be
// what the domain's own assignments give for the same sections, so that the tests see the index
// sets a real model sees: numbering, node counts, elements and the INTERIOR sets for every method,
// one section or three of unequal length, and highest derivative orders 1 to 3.
#include <ostream>
#include <string>
#include <vector>

#include "domain_support.h"
#include "support/axes.h"
#include "support/case_names.h"

namespace {

using disttest::AxisData;

struct DataCase {
  std::string what;
  AxisData axis;
};
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.what; }

std::vector<int> Items(const ZQ_Set& set) {
  std::vector<int> out;
  const SUValue& v = set.v();
  for (int p = 0, n = v.SetSize(); p < n; ++p) out.push_back(v.Integer(p));
  return out;
}

// The domain placed by its assignments, with each section's location and spacing fixed by the
// user so that its node count is the case's.
void Place(ZQ_DOMAIN& d, const AxisData& a) {
  double length = 0.0;
  for (const auto& s : a.sections) length += s.length;
  dt::Apply(d, {.method = a.method.c_str(), .sections = static_cast<int>(a.sections.size()), .length = length,
                .hod = a.order});
  davavi_test::UserSet(d.ELEMENTBOUNDARYCONDITION, a.ebc.c_str());
  double at = 0.0;
  for (std::size_t k = 0; k < a.sections.size(); ++k) {
    ZQ_SECTIONDATAMODEL& sec = dt::Sec(d, static_cast<int>(k) + 1);
    if (k > 0) davavi_test::UserSet((*sec.LOCATION), at);
    davavi_test::UserSet((*sec.SPACINGPREFERENCE), a.sections[k].length / a.sections[k].intervals);
    at += a.sections[k].length;
  }
  d.ExecuteAssignments(0, 0);
}

class DomainData : public HostTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(DomainData, HoldsWhatTheDomainsAssignmentsGive) {
  const AxisData& a = GetParam().axis;
  disttest::DomainData data(a);
  ZQ_DOMAIN& set = data.Domain();
  auto placed = dt::NewDomain();
  Place(*placed, a);
  ZQ_DOMAIN& real = *placed;

  EXPECT_EQ(set.NUMPOLYPOINTS.v(), real.NUMPOLYPOINTS.v());
  EXPECT_EQ(set.HIGHESTORDERDERIVATIVE.v(), real.HIGHESTORDERDERIVATIVE.v());
  ASSERT_EQ(set.ENDNODE.v(), real.ENDNODE.v());
  ASSERT_EQ(data.End(), real.ENDNODE.v());
  for (int s = 1; s <= static_cast<int>(a.sections.size()); ++s) {
    SCOPED_TRACE("section " + std::to_string(s));
    ZQ_SECTIONDATAMODEL &mine = dt::Sec(set, s), &theirs = dt::Sec(real, s);
    EXPECT_EQ(mine.BASE.v(), theirs.BASE.v());
    EXPECT_EQ(mine.NODECOUNT.v(), theirs.NODECOUNT.v());
    EXPECT_EQ(mine.NUMELEMENTS.v(), theirs.NUMELEMENTS.v());
    EXPECT_NEAR(mine.ELEMENTLENGTH.v(), theirs.ELEMENTLENGTH.v(), 1e-12);
    EXPECT_EQ(Items(mine.INTERIOR), Items(theirs.INTERIOR));
  }
  const std::vector<int> interior = Items(real.INTERIOR);
  EXPECT_EQ(Items(set.INTERIOR), interior);
  EXPECT_EQ(data.Interior(), interior);
  EXPECT_EQ(data.Closed(), static_cast<int>(interior.size()) + 2);
  // The domain's collocation points carry five decimals; the data's are exact.
  const double tolerance = a.Collocation() ? 1e-5 : 1e-12;
  for (int i = 0; i <= data.End(); ++i) EXPECT_NEAR(data.Position(i), dt::Node(real, i), tolerance) << "node " << i;
}

// Every method, one section or three of unequal length (three elements each, twice that in the
// last), orders 1 to 3.
std::vector<DataCase> Cases() {
  std::vector<DataCase> out;
  for (const char* method : {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"}) {
    for (int order : {1, 2, 3}) {
      AxisData a;
      a.method = method;
      a.ebc = order == 2 ? "Forward" : "Backward";
      a.order = order;
      const int n = 3 * (a.PolyPoints() + 1);
      a.sections = {{n, 1.0}};
      out.push_back({a.Name(), a});
      a.sections = {{n, 0.3}, {n, 0.25}, {2 * n, 0.45}};
      out.push_back({a.Name(), a});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Methods, DomainData, ::testing::ValuesIn(Cases()), gt::NameByWhat{});

}  // namespace
