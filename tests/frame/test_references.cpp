// Reference holders: typed access, the ids they give the host, and the default objects they make.
#include <string>

#include "domains/domain.h"
#include "frame/parameters.h"
#include "frame_types.h"
#include "generic/multiport.h"
#include "support/host_fixture.h"

// Declares ZQ_TESTMODEL with this name; IdsFollowTheNearestDeclaredContainerId expects its id to
// be the name followed by "\tV11".
ZQ_MODEL_FRAME_ON_HOST(ZQ_TESTMODEL, "Model TESTMODEL")

namespace {

class References : public HostTest {};

// Asks each holder directly and through the host's base types, so the virtual dispatch must give
// the same string both ways.
template <class T>
void ExpectIds(const char* expected) {
  ZQ_External<T> external;
  ZQ_Virtual<T> holder;
  EXPECT_STREQ(external.ExternalTypeName(), expected);
  EXPECT_STREQ(holder.VirtualBaseType(), expected);
  // Through the host's view of the holders as well.
  ZQ_ExternalBase& e = external;
  ZQ_VirtualBase& v = holder;
  EXPECT_STREQ(e.ExternalTypeName(), expected);
  EXPECT_STREQ(v.VirtualBaseType(), expected);
}

// Types without an id of their own answer the nearest base's, e.g. ZQ_ANGLEPARAMETER gives
// ZQ_REALPARAMETER's.
TEST_F(References, IdsFollowTheNearestDeclaredContainerId) {
  ExpectIds<ZQ_ANGLEPARAMETER>(ZQ_REALPARAMETER::ZQ_ContainerId());
  ExpectIds<ZQ_LENGTHPARAMETER>(ZQ_REALPARAMETER::ZQ_ContainerId());
  ExpectIds<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN>(ZQ_STRINGPARAMETER::ZQ_ContainerId());
  ExpectIds<ZQ_ELEMENTBOUNDARYPARAM_DOMAIN>(ZQ_STRINGPARAMETER::ZQ_ContainerId());
  ExpectIds<ZQ_NUMSECTIONSPARAM_DOMAIN>(ZQ_INTEGERPARAMETER::ZQ_ContainerId());
  ExpectIds<ZQ_POLYPOINTSPARAM_DOMAIN>(ZQ_INTEGERPARAMETER::ZQ_ContainerId());
  ExpectIds<TestArray<ZQ_BASE_II>>(ZQ_Matrix::ZQ_ContainerId());
  ExpectIds<TestArray<ZQ_BASE_SIS>>(ZQ_Matrix::ZQ_ContainerId());
  ExpectIds<TestArray<ZQ_BASE_IIII>>(ZQ_Matrix::ZQ_ContainerId());
  ExpectIds<TestMultiport>(ZQ_MULTIPORT_BaseType::ZQ_ContainerId());
  ExpectIds<ZQ_TESTMODEL>("Model TESTMODEL\tV11");
  // Real and integer ids must differ, so the checks above cannot pass just because every id is
  // equal.
  EXPECT_STRNE(ZQ_REALPARAMETER::ZQ_ContainerId(), ZQ_INTEGERPARAMETER::ZQ_ContainerId());
}

// The library's own instances over arrays, multiports and domains.
TEST_F(References, LibraryInstancesAnswerTheirKindsId) {
  // All five array instances answer the matrix id, and all nine multiports the multiport base id.
  const char* matrix = ZQ_Matrix::ZQ_ContainerId();
  ExpectIds<ZQ_ARRAY_S<ZQ_CONTROLPORT, ZQ_CONTROLPORT>>(matrix);
  ExpectIds<ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>>(matrix);
  ExpectIds<ZQ_ARRAY_S<ZQ_CONNECTIONPORT, ZQ_CONNECTIONPORT>>(matrix);
  ExpectIds<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>>(matrix);
  ExpectIds<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>>(matrix);
  const char* multiport = ZQ_MULTIPORT_BaseType::ZQ_ContainerId();
  ExpectIds<ZQ_ZQ_MICONTROLPORT>(multiport);
  ExpectIds<ZQ_ZQ_MOCONTROLPORT>(multiport);
  ExpectIds<ZQ_ZQ_MIOCONTROLPORT>(multiport);
  ExpectIds<ZQ_ZQ_MIGENERICPORT>(multiport);
  ExpectIds<ZQ_ZQ_MOGENERICPORT>(multiport);
  ExpectIds<ZQ_ZQ_MIOGENERICPORT>(multiport);
  ExpectIds<ZQ_ZQ_MICONNECTIONPORT>(multiport);
  ExpectIds<ZQ_ZQ_MOCONNECTIONPORT>(multiport);
  ExpectIds<ZQ_ZQ_MIOCONNECTIONPORT>(multiport);
  ExpectIds<ZQ_DOMAIN>("Model DOMAIN\tV11");
  ExpectIds<ZQ_LENGTHDOMAIN>(ZQ_LENGTHDOMAIN::ZQ_ContainerId());
  // ZQ_LENGTHDOMAIN has an id of its own, distinct from ZQ_DOMAIN's literal one.
  EXPECT_STRNE(ZQ_LENGTHDOMAIN::ZQ_ContainerId(), ZQ_DOMAIN::ZQ_ContainerId());
}

TEST_F(References, LibraryDefaultObjectsOfArraysAndMultiports) {
  const long live = davavi_test::LiveBlocks();
  ZQ_Virtual<ZQ_ZQ_MIGENERICPORT> multiportHolder;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>> arrayHolder;
  // The failure is armed again before each call; each call must give nullptr and leave no block
  // behind.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(multiportHolder.NewDefaultVirtual(), nullptr);
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(arrayHolder.NewDefaultVirtual(), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  ZQ_Type* port = multiportHolder.NewDefaultVirtual();
  ZQ_Type* array = arrayHolder.NewDefaultVirtual();
  ASSERT_NE(port, nullptr);
  ASSERT_NE(array, nullptr);
  // A fresh default object is expected to carry no reference; the array starts with no elements.
  EXPECT_EQ(davavi_test::RefCount(*port), 0);
  EXPECT_EQ(static_cast<ZQ_Matrix*>(array)->m_elementVector.Elements(), 0);
  davavi_test::Delete(port);
  davavi_test::Delete(array);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

TEST_F(References, ExternalYieldsItsLinkAndCopiesIt) {
  ZQ_LENGTHPARAMETER length;
  ZQ_External<ZQ_LENGTHPARAMETER> a;
  // The link is null until set; once set, dereferencing yields the linked object.
  EXPECT_EQ(a.ExternalLink(), nullptr);
  davavi_test::SetExternalLink(a, &length);
  EXPECT_EQ(&*a, &length);

  ZQ_External<ZQ_LENGTHPARAMETER> copied(a);
  ZQ_External<ZQ_LENGTHPARAMETER> moved(std::move(a));
  EXPECT_EQ(&*copied, &length);
  EXPECT_EQ(&*moved, &length);
  // The move copies, so the moved-from holder is expected to keep its link.
  EXPECT_EQ(&*a, &length);  // a move copies: the source keeps its link

  ZQ_LENGTHPARAMETER other;
  ZQ_External<ZQ_LENGTHPARAMETER> b;
  davavi_test::SetExternalLink(b, &other);
  // Assigning replaces an existing link rather than keeping the old one.
  copied = b;
  EXPECT_EQ(&*copied, &other);
  moved = std::move(b);
  EXPECT_EQ(&*moved, &other);
  EXPECT_EQ(&*b, &other);
}

TEST_F(References, VirtualIsAnInitialisedStringParameter) {
  ZQ_Virtual<ZQ_NUMSECTIONSPARAM_DOMAIN> holder;
  // A fresh Virtual holder is initialised once yet has no current object; its value is a string,
  // copied by both assignments.
  EXPECT_EQ(davavi_test::SystemAttributeInits(holder), 1);
  EXPECT_EQ(davavi_test::CurrentIfAny(holder), nullptr);
  holder.SetCurrentValue("ZQ_NUMSECTIONSPARAM_DOMAIN");
  ZQ_Virtual<ZQ_NUMSECTIONSPARAM_DOMAIN> other;
  other = holder;
  EXPECT_STREQ(other.v(), "ZQ_NUMSECTIONSPARAM_DOMAIN");
  holder.SetCurrentValue("X");
  other = std::move(holder);
  EXPECT_STREQ(other.v(), "X");
}

TEST_F(References, VirtualYieldsItsCurrentObject) {
  ZQ_Virtual<ZQ_NUMSECTIONSPARAM_DOMAIN> holder;
  ZQ_NUMSECTIONSPARAM_DOMAIN mine;
  // With a current object set, dereferencing yields that object.
  davavi_test::SetVirtualLink(holder, &mine, false);
  EXPECT_EQ(&*holder, &mine);

  // Without one, the host makes the default object through the holder and owns it.
  ZQ_Virtual<ZQ_NUMSECTIONSPARAM_DOMAIN> fresh;
  // With none, dereferencing makes the default object, which then becomes current; the second
  // dereference returns the same object, so it is made once.
  ZQ_NUMSECTIONSPARAM_DOMAIN& made = *fresh;
  EXPECT_EQ(&made, davavi_test::CurrentIfAny(fresh));
  EXPECT_EQ(davavi_test::SystemAttributeInits(made), 1);
  // The made object holds 1, the sections default, which shows it went through initialisation.
  EXPECT_EQ(made.v(), 1);
  EXPECT_EQ(&*fresh, &made);
}

// Records the live block and registration counts after the holder exists, so only the failed
// default object is measured.
template <class T>
void ExpectDefaultObjectFailsToNull(const char* what) {
  ZQ_Virtual<T> holder;
  const long live = davavi_test::LiveBlocks();
  const std::size_t registrations = davavi_test::Registrations().size();
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(holder.NewDefaultVirtual(), nullptr) << what;
  EXPECT_EQ(davavi_test::LiveBlocks(), live) << what;
  EXPECT_EQ(davavi_test::Registrations().size(), registrations) << what;
  // Disarms the failure so later code in the same test allocates normally.
  davavi_test::FailAllocationAt(0);
}

TEST_F(References, DefaultObjectsFailToNullAndLeaveNothing) {
  ExpectDefaultObjectFailsToNull<ZQ_ANGLEPARAMETER>("angle");
  ExpectDefaultObjectFailsToNull<ZQ_LENGTHPARAMETER>("length");
  ExpectDefaultObjectFailsToNull<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN>("method");
  ExpectDefaultObjectFailsToNull<ZQ_ELEMENTBOUNDARYPARAM_DOMAIN>("boundary");
  ExpectDefaultObjectFailsToNull<ZQ_NUMSECTIONSPARAM_DOMAIN>("sections");
  ExpectDefaultObjectFailsToNull<ZQ_POLYPOINTSPARAM_DOMAIN>("points");
  ExpectDefaultObjectFailsToNull<TestArray<ZQ_BASE_ISS>>("array");
  ExpectDefaultObjectFailsToNull<TestMultiport>("multiport");
  ExpectDefaultObjectFailsToNull<ZQ_TESTMODEL>("model");

  // Holders themselves are library objects.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new ZQ_External<ZQ_ANGLEPARAMETER>(), nullptr);
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new ZQ_Virtual<ZQ_ANGLEPARAMETER>(), nullptr);
}

TEST_F(References, DefaultObjectsAreBuiltAsTheirKindWants) {
  const long live = davavi_test::LiveBlocks();

  ZQ_Virtual<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN> parameterHolder;
  ZQ_Type* parameter = parameterHolder.NewDefaultVirtual();
  ASSERT_NE(parameter, nullptr);
  // The allocation is exactly the parameter's size; the object is initialised (519), holds "BFD1"
  // and carries no reference.
  EXPECT_EQ(davavi_test::LastAllocationSize(), sizeof(ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN));
  auto* method = static_cast<ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN*>(parameter);
  EXPECT_EQ(davavi_test::SystemAttributeInits(*method), 1);  // construct flag set
  EXPECT_STREQ(method->v(), "BFD1");
  EXPECT_EQ(davavi_test::RefCount(*method), 0);

  ZQ_Virtual<TestMultiport> multiportHolder;
  ZQ_Type* multiport = multiportHolder.NewDefaultVirtual();
  ASSERT_NE(multiport, nullptr);
  // The multiport is expected to be built without the flag, unlike the parameter above.
  EXPECT_FALSE(static_cast<TestMultiport*>(multiport)->builtWithFlag);

  ZQ_Virtual<TestArray<ZQ_BASE_SI>> arrayHolder;
  ZQ_Type* array = arrayHolder.NewDefaultVirtual();
  ASSERT_NE(array, nullptr);
  // The array's default object is expected to have two keys.
  EXPECT_EQ(davavi_test::KeyCount(*static_cast<ZQ_Matrix*>(array)), 2);

  // Reset clears the recorded registrations, so the model's construction must add exactly one.
  davavi_test::Reset();
  ZQ_Virtual<ZQ_TESTMODEL> modelHolder;
  ZQ_Type* model = modelHolder.NewDefaultVirtual();
  ASSERT_NE(model, nullptr);
  auto* m = static_cast<ZQ_TESTMODEL*>(model);
  EXPECT_EQ(m->Owner, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*m), 0);  // the host takes it over; the library adds no reference
  ASSERT_EQ(davavi_test::Registrations().size(), 1u);
  EXPECT_EQ(davavi_test::Registrations()[0].registrar, m);
  // The registration must name the model itself as registrar and "LENGTH" as its name.
  EXPECT_EQ(davavi_test::Registrations()[0].name, "LENGTH");

  // Four objects are live: the parameter, the multiport, the array and the model.
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 4);
  // The host releases them through their deleting destructors, which end in MyFree.
  for (ZQ_Type* t : {parameter, multiport, array, model}) davavi_test::Delete(t);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

TEST_F(References, ThrowingConstructionReturnsTheMemory) {
  ZQ_Virtual<ZQ_TESTMODEL> holder;
  const long live = davavi_test::LiveBlocks();
  // The first registration throws; the exception must leave NewDefaultVirtual, and the memory for
  // the model must be released.
  davavi_test::ThrowOnRegistration(1);
  EXPECT_THROW(holder.NewDefaultVirtual(), std::runtime_error);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

using ReferencesDeathTest = References;

TEST_F(ReferencesDeathTest, UnlinkedDereferenceStopsClearly) {
  // The threadsafe style re-runs the test binary in the child, which death tests need once other
  // threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZQ_External<ZQ_LENGTHPARAMETER> unlinked;
  EXPECT_DEATH(*unlinked, "dereferenced without a linked object");
  // No current object and no memory for a default one.
  ZQ_Virtual<ZQ_LENGTHPARAMETER> empty;
  // The allocator is set to fail inside the death statement, so only the child process is affected
  // and the parent's allocator keeps working.
  EXPECT_DEATH(
      {
        davavi_test::FailAllAllocations(true);
        *empty;
      },
      "dereferenced without a linked object");
}

}  // namespace
