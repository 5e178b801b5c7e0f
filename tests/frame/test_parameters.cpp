// The six parameter types: their defaults, their construction and their reference holders.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/parameters.h"
#include "support/host_fixture.h"

namespace {

// The fixture adds nothing to HostTest, so every test here runs with its host set-up and reads
// host state through the davavi_test helpers.
class Parameters : public HostTest {};

// Copies the items of a set value in index order, 0 to SetSize()-1, so a whole set can be compared
// with one EXPECT_EQ; an empty set gives an empty vector.
std::vector<std::string> Items(const SUValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}

// Checks each class's own overrides against literal values, and its inherited defaults against a
// base-class instance.
TEST_F(Parameters, DefaultsAnswerTheirConstants) {
  ZQ_ANGLEPARAMETER angle;
  ZQ_LENGTHPARAMETER length;
  EXPECT_EQ(angle.ZQ_PQCol(), 1);
  EXPECT_EQ(angle.ZQ_PQRow(), 32);
  EXPECT_EQ(length.ZQ_PQCol(), 1);
  EXPECT_EQ(length.ZQ_PQRow(), 17);
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(angle.ZQ_DefaultPHYSICALQUANTITY()))), "Angle");
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(angle.ZQ_DefaultBASEUOMNAME()))), "rad");
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(length.ZQ_DefaultPHYSICALQUANTITY()))), "Length");
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(length.ZQ_DefaultBASEUOMNAME()))), "m");
  // What they do not override stays the real parameter's.
  ZQ_REALPARAMETER plain;
  // EXPECT_EQ compares the returned pointers here, so passing means the inherited default is the
  // very same object the base class answers, not merely an equal value.
  EXPECT_EQ(angle.ZQ_DefaultVALUE(), plain.ZQ_DefaultVALUE());
  EXPECT_EQ(length.ZQ_DefaultUPPER(), plain.ZQ_DefaultUPPER());

  ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN method;
  ZQ_ELEMENTBOUNDARYPARAM_DOMAIN boundary;
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(method.ZQ_DefaultVALUE()))), "BFD1");
  EXPECT_STREQ(davavi_test::StrValue(davavi_test::Value(*(boundary.ZQ_DefaultVALUE()))), "Backward");
  ZQ_STRINGPARAMETER text;
  EXPECT_EQ(method.ZQ_DefaultTAG(), text.ZQ_DefaultTAG());

  ZQ_NUMSECTIONSPARAM_DOMAIN sections;
  ZQ_POLYPOINTSPARAM_DOMAIN points;
  EXPECT_EQ(davavi_test::IntValue(davavi_test::Value(*(sections.ZQ_DefaultVALUE()))), 1);
  EXPECT_EQ(davavi_test::IntValue(davavi_test::Value(*(sections.ZQ_DefaultLOWER()))), 1);
  EXPECT_EQ(davavi_test::IntValue(davavi_test::Value(*(points.ZQ_DefaultVALUE()))), 0);
  EXPECT_EQ(davavi_test::IntValue(davavi_test::Value(*(points.ZQ_DefaultLOWER()))), 0);
  // Only the type check tells an integer 1 from a real 1.0, since IntValue alone would not show
  // the kind.
  EXPECT_EQ(davavi_test::Type(davavi_test::Value(*(sections.ZQ_DefaultVALUE()))), ZQ_TypeInteger);
  ZQ_INTEGERPARAMETER integer;
  EXPECT_EQ(sections.ZQ_DefaultUPPER(), integer.ZQ_DefaultUPPER());
  // Value and lower bound are separate statics, even where they hold the same number.
  EXPECT_NE(sections.ZQ_DefaultVALUE(), sections.ZQ_DefaultLOWER());
  EXPECT_NE(points.ZQ_DefaultVALUE(), points.ZQ_DefaultLOWER());
}

TEST_F(Parameters, ValidValueLiteralsSplitIntoTheirItems) {
  ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN method;
  ZQ_ELEMENTBOUNDARYPARAM_DOMAIN boundary;
  // Both defaults are read as whole sets; the expected item lists below are in the order the set
  // yields them.
  const SUValue& methods = davavi_test::Value(*(method.ZQ_DefaultVALID()));
  const SUValue& conditions = davavi_test::Value(*(boundary.ZQ_DefaultVALID()));
  EXPECT_EQ(davavi_test::Type(methods), ZQ_TypeStringSet);
  EXPECT_EQ(Items(methods), (std::vector<std::string>{"BFD1", "BFD2", "CFD2", "CFD4", "FFD1", "FFD2", "OCFE2",
                                                      "OCFE3", "OCFE4", "UBFD4"}));
  EXPECT_EQ(Items(conditions), (std::vector<std::string>{"Backward", "Forward"}));
  // No item may keep a space, comma or double quote, so the split must strip every separator and
  // quote rather than leave them on an item.
  for (const SUValue* set : {&methods, &conditions})
    for (const std::string& item : Items(*set)) EXPECT_EQ(item.find_first_of(" ,\""), std::string::npos) << item;
  // The host asks through ZQ_VALIDValue as well.
  EXPECT_EQ(method.ZQ_VALIDValue(), method.ZQ_DefaultVALID());
}

// Every override of every class, as a function of a fresh instance.
template <class P, ZQ_Value* (P::*Op)() const>
ZQ_Value* Ask() {
  // Built with false, the flag that ExpectInitialisation shows gives no system attribute
  // initialisation, so a call to Ask measures only the override itself.
  P p(false);
  // Calling through a member pointer lets one plain function-pointer type hold overrides of
  // different classes in a single array.
  return (p.*Op)();
}

TEST_F(Parameters, EachDefaultKeepsTheAddressOfItsFirstCall) {
  using Op = ZQ_Value* (*)();
  // Twelve entries, two overrides from each of six classes.
  const Op ops[] = {
      Ask<ZQ_ANGLEPARAMETER, &ZQ_ANGLEPARAMETER::ZQ_DefaultPHYSICALQUANTITY>,
      Ask<ZQ_ANGLEPARAMETER, &ZQ_ANGLEPARAMETER::ZQ_DefaultBASEUOMNAME>,
      Ask<ZQ_LENGTHPARAMETER, &ZQ_LENGTHPARAMETER::ZQ_DefaultPHYSICALQUANTITY>,
      Ask<ZQ_LENGTHPARAMETER, &ZQ_LENGTHPARAMETER::ZQ_DefaultBASEUOMNAME>,
      Ask<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN, &ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN::ZQ_DefaultVALUE>,
      Ask<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN, &ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN::ZQ_DefaultVALID>,
      Ask<ZQ_ELEMENTBOUNDARYPARAM_DOMAIN, &ZQ_ELEMENTBOUNDARYPARAM_DOMAIN::ZQ_DefaultVALUE>,
      Ask<ZQ_ELEMENTBOUNDARYPARAM_DOMAIN, &ZQ_ELEMENTBOUNDARYPARAM_DOMAIN::ZQ_DefaultVALID>,
      Ask<ZQ_NUMSECTIONSPARAM_DOMAIN, &ZQ_NUMSECTIONSPARAM_DOMAIN::ZQ_DefaultVALUE>,
      Ask<ZQ_NUMSECTIONSPARAM_DOMAIN, &ZQ_NUMSECTIONSPARAM_DOMAIN::ZQ_DefaultLOWER>,
      Ask<ZQ_POLYPOINTSPARAM_DOMAIN, &ZQ_POLYPOINTSPARAM_DOMAIN::ZQ_DefaultVALUE>,
      Ask<ZQ_POLYPOINTSPARAM_DOMAIN, &ZQ_POLYPOINTSPARAM_DOMAIN::ZQ_DefaultLOWER>,
  };
  // First calls race from several threads; all of them must see one object per override.
  constexpr int kThreads = 8;
  // Each thread fills only its own vector, so the threads need no lock while they record what they
  // saw.
  std::vector<std::vector<ZQ_Value*>> seen(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The threads spin until go is set, so they start together and their first calls are likely
      // to overlap.
      while (!go.load()) {
      }
      for (Op op : ops) seen[static_cast<std::size_t>(t)].push_back(op());
    });
  go.store(true);
  // All threads are joined before seen is read, which makes their writes visible here.
  for (auto& t : threads) t.join();
  std::vector<ZQ_Value*> addresses;
  // The main thread's addresses are the reference; every thread's sequence must equal them element
  // by element.
  for (Op op : ops) addresses.push_back(op());
  for (const auto& s : seen) EXPECT_EQ(s, addresses);
  // No two overrides may share an object: 12 entries give 66 pairs, and each pair must differ.
  for (std::size_t i = 0; i < addresses.size(); ++i)
    for (std::size_t j = i + 1; j < addresses.size(); ++j) EXPECT_NE(addresses[i], addresses[j]) << i << "," << j;
  // Asking again neither builds nor allocates.
  const long calls = davavi_test::AllocationCalls();
  // Results are discarded; only the allocation count matters.
  for (Op op : ops) op();
  EXPECT_EQ(davavi_test::AllocationCalls(), calls);
}

template <class P>
void ExpectInitialisation(const char* what, const SUValue& expected, const SUValue& baseDefault) {
  P on;
  EXPECT_EQ(davavi_test::SystemAttributeInits(on), 1) << what;
  EXPECT_TRUE(davavi_test::Equal(davavi_test::CurrentValue(on), expected)) << what << ": " << davavi_test::ToString(davavi_test::CurrentValue(on));
  P off(false);
  EXPECT_EQ(davavi_test::SystemAttributeInits(off), 0) << what;
  EXPECT_TRUE(davavi_test::Equal(davavi_test::CurrentValue(off), baseDefault)) << what << ": " << davavi_test::ToString(davavi_test::CurrentValue(off));
  // The heap form also goes through the host's allocator, so a null here would mean the allocation
  // failed.
  P* made = new P();  // the parameterless form is the flag-true one
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(davavi_test::SystemAttributeInits(*made), 1) << what;
  delete made;
}

// Text, Integer and Real each build a one-kind SUValue to compare against with davavi_test::Equal.
SUValue Text(const char* s) {
  SUValue v;
  davavi_test::SetString(v, s);
  return v;
}
SUValue Integer(int i) {
  SUValue v;
  davavi_test::SetInteger(v, i);
  return v;
}
SUValue Real(double d) {
  SUValue v;
  davavi_test::SetReal(v, d);
  return v;
}

// Sections expect 1 with initialisation and 0 without, so their value shows the initialisation
// ran; points expect 0 both ways, so only their count tells.
TEST_F(Parameters, InitialisationRunsOnceWithTheClassDefaults) {
  // The value the initialisation stores is the one ZQ_DefaultVALUE answered while it ran, so
  // the class's own default shows that its table was in place.
  ExpectInitialisation<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN>("method", Text("BFD1"), Text(""));
  ExpectInitialisation<ZQ_ELEMENTBOUNDARYPARAM_DOMAIN>("boundary", Text("Backward"), Text(""));
  ExpectInitialisation<ZQ_NUMSECTIONSPARAM_DOMAIN>("sections", Integer(1), Integer(0));
  ExpectInitialisation<ZQ_POLYPOINTSPARAM_DOMAIN>("points", Integer(0), Integer(0));
  ExpectInitialisation<ZQ_ANGLEPARAMETER>("angle", Real(0.0), Real(0.0));
  ExpectInitialisation<ZQ_LENGTHPARAMETER>("length", Real(0.0), Real(0.0));
}

TEST_F(Parameters, DereferenceAndAssignment) {
  ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN a, b;
  // Dereferencing a parameter yields the parameter itself, not a copy or another object.
  EXPECT_EQ(&*a, &a);
  b.SetCurrentValue("OCFE3");
  a = b;
  EXPECT_STREQ((*a).v(), "OCFE3");
  b.SetCurrentValue("CFD4");
  a = std::move(b);
  EXPECT_STREQ(a.fv(), "CFD4");
  // After the move, both a and b are expected to hold "CFD4".
  EXPECT_STREQ(b.fv(), "CFD4");  // the string kind has no move: the source keeps its value

  ZQ_NUMSECTIONSPARAM_DOMAIN n, m;
  EXPECT_EQ(&*n, &n);
  // SetCurrentValue is given a double even for the integer kind; v() is then expected to answer 4.
  m.SetCurrentValue(4.0);
  n = m;
  EXPECT_EQ((*n).v(), 4);
  m.SetCurrentValue(6.0);
  n = std::move(m);
  EXPECT_EQ(n.fv(), 6);

  ZQ_LENGTHPARAMETER x, y;
  EXPECT_EQ(&*x, &x);
  y.SetCurrentValue(2.5);
  x = y;
  EXPECT_EQ(x.v(), 2.5);
  y.SetCurrentValue(3.5);
  x = std::move(y);
  EXPECT_EQ(x.v(), 3.5);
}

TEST_F(Parameters, HeapObjectsComeFromTheHostAndFailToNull) {
  const long live = davavi_test::LiveBlocks();
  ZQ_REALPARAMETER* angle = new ZQ_ANGLEPARAMETER();
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 1);
  // The size recorded is that of the derived class, though the pointer has the real-parameter
  // type.
  EXPECT_EQ(davavi_test::LastAllocationSize(), sizeof(ZQ_ANGLEPARAMETER));
  davavi_test::Delete(angle);  // through the host base: the sized release ends in MyFree
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  // With allocation failing at the first call, new is expected to yield nullptr rather than throw,
  // and no block may stay live.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new ZQ_POLYPOINTSPARAM_DOMAIN(), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

}  // namespace
