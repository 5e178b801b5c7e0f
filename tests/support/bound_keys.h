// Whether a distribution's arrays stay inside the index sets they are bound to (SetDim): every key
// value an array holds, and so every element a pass made, lies in its bound set. Used where the
// host keeps domain values that no domain's own assignments would make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/domain.h"
#include "host/standin/standin.h"
#include "support/passes_agree.h"

namespace disttest {

// Every key value of every array (its own key sets, Keys) lies in the set the array is bound to.
template <class KeysOf>
void ExpectKeysWithinBoundSets(const std::vector<ZQ_Matrix*>& arrays, KeysOf keysOf) {
  for (std::size_t a = 0; a < arrays.size(); ++a) {
    for (int d = 0; d < davavi_test::KeyCount(*(arrays[a])); ++d) {
      const ZQ_Set* bound = arrays[a]->m_declaredSets[d];
      ASSERT_NE(bound, nullptr) << "array " << a << " key " << d;
      const SUValue& keys = keysOf(arrays[a], d);
      for (int p = 0; p < keys.SetSize(); ++p) {
        int pos = 0;
        EXPECT_TRUE(bound->v().SetContains(keys.Integer(p), pos))
            << "array " << a << " key " << d << " holds " << keys.Integer(p) << ", outside its index set";
      }
    }
  }
}

// The members of an integer set value in its order, "0 1 2" ("" when empty).
inline std::string MembersOf(const SUValue& value) {
  std::string out;
  for (int p = 0, n = value.SetSize(); p < n; ++p) out += (p ? " " : "") + std::to_string(value.Integer(p));
  return out;
}

// A domain value the host keeps, whatever the domain's assignments would make of it.
enum class Held { EndNode, Interior, FirstBase, FirstNodeCount };

struct HeldCase {
  const char* name;
  int axis;
  Held field;
  int value;
  const char* valueKeys;  // VALUE's index set along the axis after the assignments
  bool whole;             // both passes finish
};

inline void Hold(ZQ_DOMAIN& dom, Held field, int value) {
  switch (field) {
    case Held::EndNode: davavi_test::UserSetInt(dom.ENDNODE, value); break;
    case Held::Interior: davavi_test::UserSet(dom.INTERIOR, ZQ_IntSetValue(std::to_string(value).c_str())); break;
    case Held::FirstBase: davavi_test::UserSetInt((*dom.SECTION)(1).BASE, value); break;
    case Held::FirstNodeCount: davavi_test::UserSetInt((*dom.SECTION)(1).NODECOUNT, value); break;
  }
}

// Held values run again through the assignments and SetDims, then both passes: the sets read each
// range as the host does, the passes finish exactly when every key they meet lies in its array's
// index set, and they make no element outside it.
template <class Road, class KeysOf>
void ExpectSetsAndPassesAgree(Road& road, const HeldCase& c, ZQ_DOMAIN& dom, const ZQ_Set& valueSet,
                              const std::vector<ZQ_Matrix*>& arrays, KeysOf keysOf) {
  Hold(dom, c.field, c.value);
  road.Dist().ExecuteAssignments(1, 1);
  road.Dist().SetDims();
  EXPECT_EQ(MembersOf(valueSet.v()), c.valueKeys);
  road.Passes();
  ExpectKeysWithinBoundSets(arrays, keysOf);
  // Every term named, also before a pass stopped, is an element of the distribution or a length.
  if (const davavi::EquationRecord* record = davavi_test::RecordIfAny(road.Dist()))
    for (const auto& instance : record->structure)
      for (const ZQ_VarParam* term : instance.nonzeros) road.Name(term);
  if (c.whole) {
    ExpectPassesAgree(road);
  } else {
    EXPECT_LT(road.StructureResult(), 0);
    EXPECT_LT(road.ExpressionResult(), 0);
  }
}

}  // namespace disttest
