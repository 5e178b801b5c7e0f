// The four typed arrays make their elements by one rule: in host memory, with the construct flag,
// without owner or reference; null and nothing left behind when the host has no memory.
#include <gtest/gtest.h>

#include "domains/domain.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "generic/multiport.h"
#include "support/host_fixture.h"

namespace {

class TypedArrays : public HostTest {};

template <class Array, class Element>
void ExpectNewElementsInHostMemory() {
  Array array;
  const long live = davavi_test::LiveBlocks();
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(array.NewElement(), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  davavi_test::FailAllocationAt(0);
  ZQ_Type* element = array.NewElement();
  ASSERT_NE(element, nullptr);
  EXPECT_GT(davavi_test::LiveBlocks(), live) << "the element is a host block";
  EXPECT_NE(dynamic_cast<Element*>(element), nullptr);
  EXPECT_EQ(davavi_test::RefCount(*element), 0);
  davavi_test::Delete(element);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

TEST_F(TypedArrays, NewElementsLiveInHostMemory) {
  const struct {
    const char* array;
    void (*check)();
  } cases[] = {
      {"ZQ_ARRAY_S", ExpectNewElementsInHostMemory<ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>, ZQ_GENERICPORT>},
      {"ZQ_ARRAY_I", ExpectNewElementsInHostMemory<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>, ZQ_REALPARAMETER>},
      {"ZQ_ARRAY_II",
       ExpectNewElementsInHostMemory<ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>, ZQ_PARTIALDERIVATIVE>},
      {"ZQ_ARRAY_III", ExpectNewElementsInHostMemory<ZQ_ARRAY_III<ZQ_REALVARIABLE, ZQ_REALVARIABLE>, ZQ_REALVARIABLE>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.array);
    c.check();
  }
}

}  // namespace
