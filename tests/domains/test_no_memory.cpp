// The assignment program under allocation failure: failing the host's n-th allocation of a run,
// for every n up to the run's count, either leaves the domain exactly as a run with memory does
// and returns the base's status, or returns a negative status. A partial domain is never a success.
#include <sstream>

#include "domain_support.h"
#include "support/case_names.h"

namespace {

struct Case {
  const char* what;
  ZQ_ModelType* (*create)();
  dt::Setup setup;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Everything the program assigns, as text; reading makes any element that the run left out.
std::string Snapshot(ZQ_DOMAIN& d) {
  std::ostringstream out;
  out.precision(17);
  out << "LENGTH " << (*d.LENGTH).v() << " SPACING " << (*d.SPACINGPREFERENCE).v() << " MIN "
      << d.MINNODECOUNT.v() << " NP " << d.NUMPOLYPOINTS.v() << " HOD " << d.HIGHESTORDERDERIVATIVE.v()
      << " END " << d.ENDNODE.v() << " INTERIOR " << dt::SetText(d.INTERIOR) << "\n";
  for (int q = 1; q <= d.NUMPOLYPOINTS.v(); ++q) out << "POLYPOINT " << d.POLYPOINT(q).v() << "\n";
  for (int s = 1; s <= d.NUMSECTIONS.v(); ++s) {
    ZQ_SECTIONDATAMODEL& sec = dt::Sec(d, s);
    out << "SECTION " << s << ": " << dt::Loc(d, s) << " " << (*sec.SPACINGPREFERENCE).v() << " "
        << sec.LENGTH.v() << " " << sec.NODECOUNT.v() << " " << sec.BASE.v() << " " << dt::SpacingUsed(d, s) << " "
        << sec.NUMELEMENTS.v() << " " << sec.ELEMENTLENGTH.v() << " " << dt::SetText(sec.INTERIOR) << "\n";
  }
  for (int i = 0; i <= d.ENDNODE.v(); ++i) out << dt::Node(d, i) << " ";
  return out.str();
}

class NoMemory : public HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  // A new domain of the case's type, set up as the user set it.
  ZQ_ModelType* Fresh() {
    ZQ_ModelType* d = GetParam().create();
    if (d) dt::Apply(*static_cast<ZQ_DOMAIN*>(d), GetParam().setup);
    return d;
  }
};

TEST_P(NoMemory, AnAssignmentRunCompletesOrReportsFailure) {
  const long base = 3;  // a success of the host's base that the domain hands back
  davavi_test::SetBaseAssignmentStatus(base);
  std::string whole;
  {
    dt::Held<> d(Fresh());
    ASSERT_NE(d.p, nullptr);
    ASSERT_EQ(d->ExecuteAssignments(0, 0), base);
    whole = Snapshot(*d);
  }
  int failed = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    dt::Held<> d(Fresh());
    ASSERT_NE(d.p, nullptr);
    const long before = davavi_test::AllocationCalls();
    davavi_test::FailAllocationAt(n);
    const long status = d->ExecuteAssignments(0, 0);
    davavi_test::FailAllocationAt(0);
    const bool hit = davavi_test::AllocationCalls() - before >= n;
    if (status < 0) {
      EXPECT_TRUE(hit) << "a negative status without a failure";
      ++failed;
    } else {
      EXPECT_EQ(status, base);
      EXPECT_EQ(Snapshot(*d), whole) << "a partial domain reported as a success";
    }
    d->SetDims();
    if (!hit) break;
    ASSERT_LT(n, 10000) << "the run never ends";
  }
  EXPECT_GT(failed, 0);
}

TEST_P(NoMemory, AFailedBaseKeepsItsOwnStatus) {
  davavi_test::SetBaseAssignmentStatus(-7);
  dt::Held<> d(Fresh());
    ASSERT_NE(d.p, nullptr);
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(d->ExecuteAssignments(0, 0), -7);
}

INSTANTIATE_TEST_SUITE_P(
    Domains, NoMemory,
    ::testing::Values(Case{"BFD1 one section", DOMAINFactory, {}},
                      Case{"CFD4 two sections", DOMAINFactory, {.method = "CFD4", .sections = 2}},
                      Case{"OCFE3 three sections second derivatives", DOMAINFactory,
                           {.method = "OCFE3", .sections = 3, .hod = 2}},
                      Case{"length domain OCFE4", LENGTHDOMAINFactory, {.method = "OCFE4", .sections = 2}},
                      Case{"angle domain UBFD4", ANGLEDOMAINFactory, {.method = "UBFD4"}}),
    gt::NameByWhat());

}  // namespace
