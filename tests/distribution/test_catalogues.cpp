// Rules the three equation catalogues keep together: a residual over two or three domains is a
// one-dimensional residual read along its axis, the chained integrals' target and source standing
// for the integral and the value; the few that are not are listed here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "distribution1d/catalogue1d.h"
#include "distribution2d/catalogue2d.h"
#include "distribution3d/catalogue3d.h"

namespace {

using zq::dist::Tree;

// The tree with T read as I and S as V: a chained integral integrates its source as the
// one-dimensional integral integrates VALUE.
Tree AsOneDimensional(Tree tree) {
  for (int k = 0; k < tree.count; ++k) {
    auto& leaf = tree.tok[k].leaf;
    if (tree.tok[k].kind != zq::dist::Kind::Var) continue;
    if (leaf.role == zq::dist::kRoleT) leaf.role = zq::dist::kRoleI;
    if (leaf.role == zq::dist::kRoleS) leaf.role = zq::dist::kRoleV;
  }
  return tree;
}

bool IsOneDimensional(const Tree& tree) {
  const auto& d1 = zq::d1::kCatalogue;
  const Tree read = AsOneDimensional(tree);
  for (int r = 0; r < d1.kRows; ++r)
    if (d1.trees[r] == read) return true;
  return false;
}

// The rows without a one-dimensional twin: over three domains, OCFE4's slope at the section's
// last node, whose terms are summed in another order than the one-dimensional row's.
const std::set<std::string_view> kOwnRows[] = {
    /* two domains */ {},
    /* three domains */
    {"((D(E) * h) - (((((13.0 * V(E)) - (14.78831 * V(E-1))) + (2.66667 * V(E-2))) - (1.87836 * V(E-3))) + V(E-4)))"},
};

template <const auto& Cat>
void ExpectRowsOfOneDimension(const std::set<std::string_view>& own) {
  std::set<std::string_view> found;
  for (int r = 0; r < Cat.kRows; ++r) {
    if (IsOneDimensional(Cat.trees[r])) continue;
    found.insert(Cat.texts[r]);
    EXPECT_TRUE(own.count(Cat.texts[r])) << "row " << r + 1 << " has no one-dimensional twin: " << Cat.texts[r];
  }
  for (std::string_view text : own) EXPECT_TRUE(found.count(text)) << "listed but has a twin: " << text;
}

TEST(Catalogues, EveryRowOverTwoDomainsIsAOneDimensionalRow) { ExpectRowsOfOneDimension<zq::d2::kCatalogue>(kOwnRows[0]); }

TEST(Catalogues, EveryRowOverThreeDomainsIsAOneDimensionalRow) { ExpectRowsOfOneDimension<zq::d3::kCatalogue>(kOwnRows[1]); }

// The reading keeps what tells residuals apart: the roles of target and source, the keys, the
// operators.
TEST(Catalogues, ATreeOfAnotherResidualHasNoTwin) {
  EXPECT_TRUE(IsOneDimensional(zq::dist::ParseResidual("(T(n+1) - (h * ((0.5 * S(n)) + (0.5 * S(n+1)))))")));
  EXPECT_FALSE(IsOneDimensional(zq::dist::ParseResidual("(S(n+1) - (h * ((0.5 * T(n)) + (0.5 * T(n+1)))))")));
  EXPECT_FALSE(IsOneDimensional(zq::dist::ParseResidual("(T(n+1) - (h * ((0.5 * S(n)) + (0.5 * S(n+2)))))")));
  EXPECT_FALSE(IsOneDimensional(zq::dist::ParseResidual("((D(n) * h) + (V(n-1) - V(n+1)))")));
  EXPECT_FALSE(IsOneDimensional(zq::dist::ParseResidual("((D(B) * h) + (V(B) + V(B+1)))")));
}

// One row per tree in each catalogue; the compile-time check refuses a second, and the counts
// here say how many residuals each catalogue holds.
TEST(Catalogues, OneRowPerTree) {
  EXPECT_EQ(zq::d1::kCatalogue.kRows, 73);
  EXPECT_EQ(zq::d2::kCatalogue.kRows, 90);
  EXPECT_EQ(zq::d3::kCatalogue.kRows, 88);
}

}  // namespace
