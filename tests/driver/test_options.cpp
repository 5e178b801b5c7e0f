// The driver's command line: every option acts or is refused (an empty one too, at once), one
// grammar for every number, the host's bounds on user values, and the bound on a request's grid.
#include <gtest/gtest.h>

#include "driver_support.h"

namespace {

// One command line the driver must refuse; its name becomes the test's name.
struct Refusal {
  const char* name;
  const char* arguments;
  const char* message;  // part of what stderr says
};
// Listed by name, so that test names stay the same from build to build.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }


// Carries only the parameter type; each entry of kRefusals becomes one instance of the test below.
class RefusedCommandLine : public ::testing::TestWithParam<Refusal> {};

// A refusal comes at once: a request that hangs fails within the time it is given.
TEST_P(RefusedCommandLine, ExitsWithStatus2AndSaysWhy) {
  // The third argument is the time the run is given; a run that exceeds it comes back with the
  // status drv::kTimedOut.
  const drv::Outcome r = drv::Drive(GetParam().arguments, "", 20);
  // Stops here on a hang, so a run that was cut off is not reported as a wrong exit status.
  ASSERT_NE(r.status, drv::kTimedOut) << "the driver hung";
  // Status 2 marks a refused request, apart from status 1 for a run that failed after it started,
  // as in the memory tests below.
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  // Only a fragment is matched, so the wording around it may change without breaking the test.
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // Even a partial report on stdout fails the test.
  EXPECT_TRUE(r.out.empty()) << "nothing is reported for a refused request:\n" << r.out;
}

// Each name must be unique and made only of letters and digits, since the generator below hands it
// to gtest as a test name. Worked numbers: the default domain places 9 nodes, so --max-nodes 8 is
// refused; a 3D default is 9 × 9 × 9 = 729; axes of length 20 at spacing 1 place 21 nodes each,
// 21³ = 9261, shown as 9.26e+03; length 200 gives 201³ ≈ 8.12e+06; length 1e6 at spacing 0.01 is
// about 1e8 nodes, over the default 2000000.
const Refusal kRefusals[] = {
    // Options mixed or repeated.
    {"TwoTypes", "--type DOMAIN --type GENERICMODEL", "--type is given more than once"},
    {"TypeAndProcedure", "--type DOMAIN --procedure INTERPOLATE", "either --type or --procedure"},
    {"RepeatedModeOption", "--type DOMAIN --method CFD4 --method BFD1", "--method is given more than once"},
    {"RepeatedFlag", "--type GENERICMODEL --json --json", "--json is given more than once"},
    {"FlagWithValue", "--type GENERICMODEL --json=false", "--json takes no value"},
    {"ValueThatIsAnOption", "--type GENERICMODEL --set --json", "never begins with --"},
    {"ValueThatIsAnOptionAfterEquals", "--type DOMAIN --method=--json", "never begins with --"},
    {"AssignmentArgumentsInTheDomainMode", "--type DOMAIN --a 1", "--a does not act with --type DOMAIN"},
    {"AssignmentArgumentsInTheDistributionMode", "--type DISTRIBUTION1D --b 1", "--b does not act with --type DISTRIBUTION1D"},
    {"DomainOptionInTheStandardRun", "--type GENERICMODEL --method CFD4", "--method does not act with --type GENERICMODEL"},
    {"SettingsInTheProcedureMode", "--procedure INTERPOLATE --x 0 --xs 0,1 --ys 0,1 --set N=1", "--set does not act"},
    {"UnknownNameInTheDistributionMode", "--type DISTRIBUTION1D --set NOPE=1", "no property named NOPE"},
    {"UnknownDomainNameInTheDistributionMode", "--type DISTRIBUTION1D --set XDOMAIN.NOPE=1", "no property named NOPE"},
    {"ListWithAType", "--list --type DOMAIN", "--list takes no"},
    {"Positional", "--type GENERICMODEL extra", "unexpected argument 'extra'"},
    // Numbers: one decimal grammar.
    {"HexFloat", "--type DOMAIN --length 0x1p-1074", "--length needs a decimal number"},
    {"LeadingBlank", "--type DOMAIN --length ' 1'", "--length needs a decimal number"},
    {"TrailingBlank", "--type DOMAIN --length '1 '", "--length needs a decimal number"},
    {"Infinity", "--type DOMAIN --spacing inf", "--spacing needs a decimal number"},
    {"BeyondDouble", "--type DOMAIN --length 1e309", "beyond the range of a double"},
    {"UnderflowToZero", "--type DOMAIN --length 1e-400", "beyond the range of a double"},
    {"IntegerBeyondInt", "--type DOMAIN --sections 2147483648", "within the range of int"},
    {"IntegerWithFraction", "--type GENERICMODEL --a 1.0", "--a needs an integer"},
    {"SettingOfTheWrongKind", "--type DOMAIN --set NUMSECTIONS=two", "--set NUMSECTIONS needs an integer"},
    {"HexInASetting", "--type DOMAIN --set LENGTH=0x10", "--set LENGTH needs a decimal number"},
    // Sections past the domain's end.
    {"SectionPastTheEnd", "--type DOMAIN --locations 0,0.5,2", "within [0, 1)"},
    {"SectionAtTheEnd", "--type DOMAIN --length 2 --locations 0,2", "within [0, 2)"},
    {"SectionBeforeTheStart", "--type DISTRIBUTION1D --locations -0.5,0.5", "within [0, 1)"},
    // The host refuses user values outside what a parameter declares.
    {"BelowTheLowerBound", "--type DOMAIN --set NUMPOLYPOINTS=-1", "-1 is below the lower bound 0"},
    {"NoSections", "--type DOMAIN --set NUMSECTIONS=0", "0 is below the lower bound 1"},
    {"NotAValidMethod", "--type DOMAIN --set DISCRETIZATIONMETHOD=XYZ", "XYZ is not one of BFD1, BFD2"},
    {"NotAValidBoundaryCondition", "--type DISTRIBUTION1D --set XDOMAIN.ELEMENTBOUNDARYCONDITION=Up",
     "Up is not one of Backward, Forward"},
    // Grids beyond the node limit, refused before anything is created.
    {"HugeLength", "--type DOMAIN --length 1e6 --spacing 0.01", "more than --max-nodes 2000000"},
    {"TinySpacing", "--type DOMAIN --spacing 1e-300", "more than --max-nodes"},
    {"ManySections", "--type DOMAIN --sections 2147483647", "more than --max-nodes"},
    {"HugeMinimumNodeCount", "--type DOMAIN --set MINNODECOUNT=1000000000", "more than --max-nodes"},
    {"HugeEndNode", "--type DOMAIN --set ENDNODE=2000000000", "more than --max-nodes"},
    {"DistributionGrid", "--type DISTRIBUTION1D --spacing 1e-7", "more than --max-nodes"},
    {"DistributionDomainSetting", "--type DISTRIBUTION1D --set XDOMAIN.MINNODECOUNT=5000000", "more than --max-nodes"},
    {"LimitBelowTheGrid", "--type DOMAIN --max-nodes 8", "about 9 nodes, more than --max-nodes 8"},
    // Distributions over two and three domains: options per axis, the grid as the axes' product.
    {"UnprefixedOptionIn2d", "--type DISTRIBUTION2D --method CFD4", "--method does not act with --type DISTRIBUTION2D"},
    {"ThirdAxisIn2d", "--type DISTRIBUTION2D --z-sections 2", "--z-sections does not act with --type DISTRIBUTION2D"},
    {"AxisPrefixIn1d", "--type DISTRIBUTION1D --x-method CFD4", "--x-method does not act with --type DISTRIBUTION1D"},
    {"RepeatedAxisOption", "--type DISTRIBUTION3D --y-order 1 --y-order 2", "--y-order is given more than once"},
    {"BoundaryConditionOfOneAxis", "--type DISTRIBUTION2D --y-ebc Up", "--y-ebc needs Backward or Forward, not 'Up'"},
    {"OrderOfOneAxis", "--type DISTRIBUTION3D --z-order -1", "--z-order needs a whole number from 0 to 1000"},
    {"LocationsOfOneAxis", "--type DISTRIBUTION2D --y-length 2 --y-locations 0,2", "--y-locations must lie within [0, 2)"},
    {"IntegralOfAnotherDimension", "--type DISTRIBUTION2D --integrals idx,idz",
     "--integrals: 'idz' is not one of idx, idy, idxdy, or None"},
    {"IntegralIn1d", "--type DISTRIBUTION1D --integrals idy", "'idy' is not one of idx, or None"},
    {"NoneInAList", "--type DISTRIBUTION3D --integrals idx,None", "None stands alone"},
    {"EmptyIntegral", "--type DISTRIBUTION3D --integrals idx,", "'' is not one of"},
    {"DomainOfAnotherDimension", "--type DISTRIBUTION2D --set ZDOMAIN.LENGTH=2", "names no object ZDOMAIN"},
    {"UnknownNameOfTheThirdDomain", "--type DISTRIBUTION3D --set ZDOMAIN.NOPE=1", "no property named NOPE"},
    {"ProductOfTwoAxes", "--type DISTRIBUTION2D --x-spacing 1e-4 --y-spacing 1e-3", "about 1e+07 nodes"},
    {"ProductOfThreeAxes", "--type DISTRIBUTION3D --max-nodes 728", "about 729 nodes, more than --max-nodes 728"},
    {"SecondDomainSetting", "--type DISTRIBUTION2D --set YDOMAIN.MINNODECOUNT=300000", "more than --max-nodes"},
    {"ManySectionsOnOneAxis", "--type DISTRIBUTION3D --z-sections 2147483647", "more than --max-nodes"},
    // An empty positional argument.
    {"EmptyPositionalInTheDomainMode", "--type DOMAIN '' --method BFD1", "unexpected empty argument"},
    {"EmptyPositionalIn3d", "--type DISTRIBUTION3D --x-method BFD1 '' --z-order 2", "unexpected empty argument"},
    {"EmptyPositionalInTheProcedureMode", "--procedure INTERPOLATE '' --x 1", "unexpected empty argument"},
    {"EmptyAfterAnUnknownOption", "--type DOMAIN --nosuch '' --method BFD1", "--nosuch needs a value"},
    {"EmptyAfterAFlag", "--type DOMAIN --json ''", "unexpected empty argument"},
    // An empty option value.
    {"EmptyIntegrals", "--type DISTRIBUTION1D --integrals ''", "--integrals needs a value"},
    {"EmptyAxisMethod", "--type DISTRIBUTION2D --x-method ''", "--x-method needs a value"},
    {"EmptyAxisSections", "--type DISTRIBUTION2D --x-sections ''", "--x-sections needs a value"},
    {"EmptyNodeLimit", "--type DOMAIN --max-nodes ''", "--max-nodes needs a value"},
    {"EmptyLibrary", "--type GENERICMODEL --library ''", "--library needs a value"},
    {"EmptySetting", "--type DOMAIN --set ''", "--set needs a value"},
    {"EmptyType", "--type ''", "--type needs a value"},
    {"EmptyAfterEquals", "--type DOMAIN --locations=", "--locations needs a value"},
    // The node limit, against the nodes the domains place.
    {"TwoSectionsPerAxis",
     "--type DISTRIBUTION3D --x-sections 2 --x-length 20 --x-spacing 1 --y-sections 2 --y-length 20 --y-spacing 1 "
     "--z-sections 2 --z-length 20 --z-spacing 1 --max-nodes 2200",
     "about 9.26e+03 nodes, more than --max-nodes 2200"},
    {"LongAxesUnderTheDefaultLimit",
     "--type DISTRIBUTION3D --x-sections 2 --x-length 200 --x-spacing 1 --y-sections 2 --y-length 200 --y-spacing 1 "
     "--z-sections 2 --z-length 200 --z-spacing 1",
     "about 8.12e+06 nodes, more than --max-nodes 2000000"},
    {"OneNodeBeyondTheLimit", "--type DISTRIBUTION1D --sections 10 --max-nodes 80", "about 81 nodes"},
    {"DomainOneNodeBeyondTheLimit", "--type DOMAIN --sections 10 --max-nodes 80", "about 81 nodes"},
    {"EndNodeHeldByTheHost", "--type DISTRIBUTION3D --set XDOMAIN.ENDNODE=2000000000", "more than --max-nodes"},
    // Locations against the domain's length, however it was given.
    {"LocationPastASetLength", "--type DOMAIN --set LENGTH=0.5 --locations 0,0.7", "within [0, 0.5)"},
    {"LocationAtASetLength", "--type DOMAIN --length 4 --set LENGTH=2 --locations 0,2", "within [0, 2)"},
    {"LocationPastASetAxisLength", "--type DISTRIBUTION2D --set YDOMAIN.LENGTH=0.5 --y-locations 0,0.7",
     "--y-locations must lie within [0, 0.5)"},
    {"LengthInItsShortestForm", "--type DOMAIN --length 0.4 --locations 0,0.5", "within [0, 0.4), the domain's length"},
    // A value through --set gets the checks of the option that sets the same property.
    {"SetLengthBelowZero", "--type DOMAIN --set LENGTH=-1", "--set LENGTH needs a number above 0, not '-1'"},
    {"SetLengthZeroOfADomain", "--type DISTRIBUTION2D --set YDOMAIN.LENGTH=0", "--set YDOMAIN.LENGTH needs a number above 0"},
    {"SetSpacingBelowZero", "--type DISTRIBUTION1D --set XDOMAIN.SPACINGPREFERENCE=-0.1",
     "--set XDOMAIN.SPACINGPREFERENCE needs a number above 0"},
    {"SetOrderBelowZero", "--type DISTRIBUTION3D --set ZDOMAIN.HIGHESTORDERDERIVATIVE=-3",
     "--set ZDOMAIN.HIGHESTORDERDERIVATIVE needs a whole number from 0 to 1000, not '-3'"},
    {"SetIntegralNotOffered", "--type DISTRIBUTION1D --set INTEGRALS=idx,idy", "--set INTEGRALS: 'idy' is not one of idx, or None"},
    {"HostRefusalNamesTheSettingAsGiven", "--type DISTRIBUTION1D --set XDOMAIN.NUMPOLYPOINTS=-1",
     "--set XDOMAIN.NUMPOLYPOINTS: the host refuses the value, as -1 is below the lower bound 0"},
    {"EmptyFreeText", "--type GENERICMODEL --set USERNOTES=", "--set USERNOTES= needs a value"},
    {"EmptyDomainSetting", "--type DISTRIBUTION1D --set XDOMAIN.LENGTH=", "--set XDOMAIN.LENGTH= needs a value"},
    // One property, two values: refused, naming both.
    {"SectionsTwice", "--type DOMAIN --set NUMSECTIONS=3 --sections 2", "--sections 2 and --set NUMSECTIONS=3"},
    {"SectionsAgainstLocations", "--type DOMAIN --set NUMSECTIONS=3 --locations 0,0.5",
     "--locations gives 2 locations for 3 sections (--set NUMSECTIONS=3)"},
    {"LengthTwice", "--type DOMAIN --length 2 --set LENGTH=0.4", "--length 2 and --set LENGTH=0.4"},
    {"LengthOfTheDomainTwice", "--type DISTRIBUTION1D --length 2 --set XDOMAIN.LENGTH=0.4",
     "--length 2 and --set XDOMAIN.LENGTH=0.4"},
    {"AxisSpacingTwice", "--type DISTRIBUTION2D --x-spacing 0.1 --set XDOMAIN.SPACINGPREFERENCE=0.2",
     "--x-spacing 0.1 and --set XDOMAIN.SPACINGPREFERENCE=0.2"},
    {"AxisMethodTwice", "--type DISTRIBUTION3D --z-method OCFE3 --set ZDOMAIN.DISCRETIZATIONMETHOD=CFD4",
     "--z-method OCFE3 and --set ZDOMAIN.DISCRETIZATIONMETHOD=CFD4"},
    {"AxisOrderTwice", "--type DISTRIBUTION2D --y-order 2 --set YDOMAIN.HIGHESTORDERDERIVATIVE=1",
     "--y-order 2 and --set YDOMAIN.HIGHESTORDERDERIVATIVE=1"},
    {"AxisConditionTwice", "--type DISTRIBUTION2D --y-ebc Forward --set YDOMAIN.ELEMENTBOUNDARYCONDITION=Backward",
     "--y-ebc Forward and --set YDOMAIN.ELEMENTBOUNDARYCONDITION=Backward"},
    {"IntegralsTwice", "--type DISTRIBUTION2D --integrals idx --set INTEGRALS=idy", "--integrals idx and --set INTEGRALS=idy"},
    {"SettingTwice", "--type GENERICMODEL --set USERNOTES=a --set usernotes=a", "--set usernotes is given more than once"},
    // Messages that name the cause.
    {"OneLocation", "--type DOMAIN --locations 0 --sections 2", "gives 1 location for 2 sections"},
    {"OneSection", "--type DOMAIN --locations 0,0.5 --sections 1", "gives 2 locations for 1 section"},
    {"LengthTooSmallToCount", "--type DOMAIN --length 4.9e-324", "more nodes than can be counted"},
    {"KnotsAndValuesOfDifferentLengths", "--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,1",
     "--xs gives 3 knots and --ys 2 values"},
};

// Names each instance after its entry, so a failure reads as
// Driver/RefusedCommandLine.ExitsWithStatus2AndSaysWhy/TwoTypes.
INSTANTIATE_TEST_SUITE_P(Driver, RefusedCommandLine, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// A command line the driver must accept, with a fragment of stdout that appears only if the option
// took effect.
struct Acceptance {
  const char* name;
  const char* arguments;
  const char* shows;  // part of the report that shows the option acted
};
// Listed by name, so that test names stay the same from build to build.
void PrintTo(const Acceptance& c, std::ostream* os) { *os << c.name; }


// Carries only the parameter type; each entry of kAcceptances becomes one instance.
class AcceptedCommandLine : public ::testing::TestWithParam<Acceptance> {};

// Uses Drive's default time limit and checks only exit status 0 and the fragment in stdout; stderr
// is printed only to explain a failed status.
TEST_P(AcceptedCommandLine, ActsVisibly) {
  const drv::Outcome r = drv::Drive(GetParam().arguments);
  // Stops on a failed run, so the fragment is never searched for in a report that was not made.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(GetParam().shows), std::string::npos) << r.out;
}

// Fragments follow the readable layout, two more spaces of indent per level and one value per
// line. Worked: --length 2 at the default spacing of an eighth of a section gives 8 intervals of
// 0.25, so 9 nodes 0, 0.25, ...; 9 nodes per axis give 729 in 3D, so --max-nodes 729 is just
// accepted; --y-sections 3 gives 3 × 8 intervals, 25 nodes; +2, +0, .5 and 1.E0 all parse, and the
// three locations lie in [0, 2).
const Acceptance kAcceptances[] = {
    {"DenormalNumber", "--type DOMAIN --length 4.9e-324 --spacing 4.9e-324 --json", "\"nodes\": [\n      0.0,"},
    {"SignedNumbers", "--type DOMAIN --length +2 --locations +0,.5,1.E0", "sections (3)"},
    {"AssignmentArguments", "--type GENERICMODEL --a -3 --b +2", "a: -3"},
    {"DomainSettingInTheDistributionMode", "--type DISTRIBUTION1D --set XDOMAIN.NUMSECTIONS=2", "sections (2)"},
    {"DistributionSetting", "--type DISTRIBUTION1D --set INTEGRALS=idx", "unary(IDX(0))"},
    {"StringSetAsAList", "--type DISTRIBUTION1D --set INTEGRALS=None,idx", "unary(IDX(0))"},
    {"ValidMethodInAnyCase", "--type DOMAIN --set DISCRETIZATIONMETHOD=ocfe3", "nodes (10)"},
    {"LimitAtTheGrid", "--type DOMAIN --max-nodes 9", "nodes (9)"},
    {"SettingOfAReplaceableProperty", "--type DOMAIN --set LENGTH=2", "2\n"},
    {"LimitAtTheProductOfThreeAxes", "--type DISTRIBUTION3D --max-nodes 729", "  z:\n    nodes (9):"},
    {"SecondAxisSections", "--type DISTRIBUTION2D --y-sections 3", "  y:\n    nodes (25):"},
    // An option and --set that give one property the same value.
    {"LengthOnceAsEachForm", "--type DOMAIN --length 2 --set LENGTH=2.0", "  nodes (9):\n    0\n    0.25\n"},
    {"SectionsAsLocationsAndSet", "--type DOMAIN --set numsections=2 --locations 0,0.5", "sections (2)"},
    {"MethodInAnotherCase", "--type DISTRIBUTION2D --x-method ocfe3 --set XDOMAIN.DISCRETIZATIONMETHOD=OCFE3",
     "  x:\n    nodes (10):"},
    {"IntegralsAsOneSet", "--type DISTRIBUTION2D --integrals idx,idy --set INTEGRALS=IDY,idx", "unary(IDY(0,0))"},
};

// Names each instance after its entry, as for the refusals:
// Driver/AcceptedCommandLine.ActsVisibly/<name>.
INSTANTIATE_TEST_SUITE_P(Driver, AcceptedCommandLine, ::testing::ValuesIn(kAcceptances),
                         [](const ::testing::TestParamInfo<Acceptance>& i) { return std::string(i.param.name); });

// The default shown here, 2000000, is the one the refusals quote when no --max-nodes is given, as
// in HugeLength.
TEST(DriverHelp, ShowsTheNodeLimitWithItsDefaultAndTheHostEnvironment) {
  const drv::Outcome r = drv::Drive("--help");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--max-nodes VALUE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(default 2000000)"), std::string::npos) << r.out;
  // Both host controls are listed with the form of their values; the environment tests below
  // exercise them.
  EXPECT_NE(r.out.find("DAVAVI_FAIL_ALLOCATION=N"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DAVAVI_MEMORY_BUDGET=SIZE"), std::string::npos) << r.out;
}

// The help states the rule that FirstLocationMovesTheDomain in test_edges.cpp checks in a report:
// locations 0.2,0.5 put the end at 1.2.
TEST(DriverHelp, SaysThatAFirstLocationMovesTheDomain) {
  const drv::Outcome r = drv::Drive("--help");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("a first location above 0 moves the whole domain"), std::string::npos) << r.out;
}

TEST(DriverHelp, FlagsTakeNoValueAndEachAxisHasItsOptions) {
  const drv::Outcome r = drv::Drive("--help");
  ASSERT_EQ(r.status, 0);
  // --json stands alone on its line, with no VALUE after it, which matches the refusal of
  // --json=false.
  EXPECT_NE(r.out.find("  --json\n"), std::string::npos) << r.out;
  // The host parser's own help text must not appear, so only the driver's help is printed.
  EXPECT_EQ(r.out.find("Print this help message"), std::string::npos) << "one --help, the driver's";
  // Options for the y and z axes, as well as x, and the three-axis integral must all be listed.
  for (const char* option : {"--z-method VALUE", "--y-ebc VALUE", "--x-order VALUE", "idxdydz"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Each malformed value is refused as a bad option is, with status 2, and stderr must name the
// variable.
TEST(DriverEnvironment, MalformedHostControlsAreRefused) {
  for (const char* env : {"DAVAVI_FAIL_ALLOCATION=0", "DAVAVI_FAIL_ALLOCATION=x", "DAVAVI_MEMORY_BUDGET=1T",
                          "DAVAVI_MEMORY_BUDGET=-5"}) {
    // GENERICMODEL succeeds without these variables (see the 1G run below), so a refusal here
    // comes from the environment alone.
    const drv::Outcome r = drv::Drive("--type GENERICMODEL", env);
    EXPECT_EQ(r.status, 2) << env;
    // Takes the text before '=' as the variable's name: DAVAVI_MEMORY_BUDGET=1T gives
    // DAVAVI_MEMORY_BUDGET.
    EXPECT_NE(r.err.find(std::string(env).substr(0, std::string(env).find('='))), std::string::npos) << r.err;
  }
}

TEST(DriverEnvironment, AMemoryBudgetTakesTheCleanFailurePath) {
  // A budget of 16 is too small for the model itself: status 1, a message naming the host, and no
  // report.
  const drv::Outcome none = drv::Drive("--type GENERICMODEL", "DAVAVI_MEMORY_BUDGET=16");
  EXPECT_EQ(none.status, 1) << none.out << none.err;
  EXPECT_NE(none.err.find("the host had no memory"), std::string::npos) << none.err;
  EXPECT_TRUE(none.out.empty()) << none.out;
  // The same type under a 1G budget succeeds, so the failure above comes from the budget alone.
  EXPECT_EQ(drv::Drive("--type GENERICMODEL", "DAVAVI_MEMORY_BUDGET=1G").status, 0);

  // A grid within the node limit but beyond the budget.
  const drv::Outcome grid = drv::Drive("--type DOMAIN --spacing 1e-5", "DAVAVI_MEMORY_BUDGET=1M");
  // Spacing 1e-5 over the default unit length is about 100001 nodes, well within the default limit
  // of 2000000, so only the 1M budget can stop the run; a status of -1 is checked on its own
  // first.
  EXPECT_NE(grid.status, -1) << grid.err;
  EXPECT_EQ(grid.status, 1) << grid.err;
  // The message carries the driver's prefix, as in the address-space tests of test_edges.cpp.
  EXPECT_NE(grid.err.find("zqdrive: "), std::string::npos) << grid.err;
  // The same grid under 1G ends with status 0, so the node count by itself does not refuse it.
  EXPECT_EQ(drv::Drive("--type DOMAIN --spacing 1e-5", "DAVAVI_MEMORY_BUDGET=1G").status, 0);
}

}  // namespace
