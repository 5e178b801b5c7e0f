// A catalogue over two or three domains against the rules that number and walk it, written
// without its data: the order, names and groups of its blocks, and an axis as the walking rules
// read it, for listings of the instances that the rules give.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "distribution/catalogue.h"
#include "support/axes.h"

namespace disttest {

// The templates a block's program emits, as a set.
inline std::set<int> EmittedBy(const zq::dist::Program& prog) {
  std::set<int> out;
  for (int k = 0; k < prog.nnodes; ++k)
    if (prog.nodes[k].kind == zq::dist::NodeKind::Emit) out.insert(prog.nodes[k].number);
  return out;
}

// The integral start blocks first (no method), then for each of the ten methods in catalogue order
// one block per axis in axis order, in group `firstMethodGroup` + dims * m + a (m the method's
// place, a the axis), its templates numbered on in the order the blocks stand. startGroups: the
// group of each integral start template.
template <const auto& Cat>
void ExpectBlocksFollowTheGroupRule(const std::map<int, int>& startGroups, int firstMethodGroup) {
  static const char* const kMethods[] = {"BFD1", "BFD2",  "FFD1",  "FFD2",  "CFD2",
                                         "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
  const int dims = Cat.kDims;
  for (int n = 1; n <= Cat.kCount; ++n) EXPECT_EQ(std::string(Cat.names[n]), "ZQ_Eqn" + std::to_string(n));
  int b = 0;
  std::set<int> starts;
  for (; b < Cat.kBlocks && Cat.blocks[b].method == nullptr; ++b)
    for (int t : EmittedBy(Cat.blocks[b].program)) {
      starts.insert(t);
      EXPECT_EQ(static_cast<int>(Cat.blocks[b].group), static_cast<int>(Cat.tmpl[t].group)) << "template " << t;
      EXPECT_EQ(startGroups.count(t) ? startGroups.at(t) : -1, static_cast<int>(Cat.tmpl[t].group)) << "template " << t;
    }
  EXPECT_EQ(starts.size(), startGroups.size());
  ASSERT_EQ(Cat.kBlocks - b, 10 * dims) << "method blocks";
  int next = static_cast<int>(starts.size()) + 1;  // numbering goes on from the starts
  for (int m = 0; m < 10; ++m)
    for (int a = 0; a < dims; ++a, ++b) {
      const auto& block = Cat.blocks[b];
      const int group = firstMethodGroup + dims * m + a;
      SCOPED_TRACE(std::string(kMethods[m]) + " axis " + std::to_string(a));
      ASSERT_NE(block.method, nullptr);
      EXPECT_EQ(std::string(block.method), kMethods[m]);
      EXPECT_EQ(static_cast<int>(block.axis), a);
      EXPECT_EQ(static_cast<int>(block.group), group);
      const std::set<int> emitted = EmittedBy(block.program);
      ASSERT_FALSE(emitted.empty());
      EXPECT_EQ(*emitted.begin(), next);
      EXPECT_EQ(*emitted.rbegin() - *emitted.begin() + 1, static_cast<int>(emitted.size())) << "numbers with gaps";
      std::set<int> groups, axes;
      for (int t : emitted) groups.insert(Cat.tmpl[t].group), axes.insert(Cat.tmpl[t].axis);
      EXPECT_EQ(groups, std::set<int>{group}) << "groups of the block's templates";
      EXPECT_EQ(axes, std::set<int>{a}) << "axes of the block's templates";
      next = *emitted.rbegin() + 1;
    }
  EXPECT_EQ(next, Cat.kCount + 1);
}

// An axis as the walking rules read it: its nodes, its closed set {0} ∪ INTERIOR ∪ {END}, the
// first and last node of each section, and the element starts of each section.
struct RuleAxis {
  int end = 0;
  std::vector<int> all, closed;
  std::vector<std::pair<int, int>> sections;  // B and E
  std::vector<std::vector<int>> starts;       // b of each element, per section
  bool backward = false, forward = false;     // the element boundary condition
  int step = 1;                               // intervals per element

  std::vector<int> From(int first) const {
    std::vector<int> out;
    for (int n = first; n <= end; ++n) out.push_back(n);
    return out;
  }
};

inline RuleAxis Ruled(const DomainData& d) {
  RuleAxis r;
  r.end = d.End();
  r.all = r.From(0);
  r.closed.push_back(0);
  for (int n : d.Interior()) r.closed.push_back(n);
  if (r.end > 0) r.closed.push_back(r.end);
  r.step = d.Data().PolyPoints() + 1;
  int base = 0;
  for (const SectionData& s : d.Data().sections) {
    r.sections.push_back({base, base + s.intervals});
    r.starts.emplace_back();
    for (int b = base; b + r.step <= base + s.intervals; b += r.step) r.starts.back().push_back(b);
    base += s.intervals;
  }
  r.backward = d.Data().ebc == "Backward";
  r.forward = d.Data().ebc == "Forward";
  return r;
}

// Two listings, instance by instance: the first where they part.
inline void ExpectListing(const std::vector<std::string>& got, const std::vector<std::string>& rules) {
  std::size_t k = 0;
  while (k < got.size() && k < rules.size() && got[k] == rules[k]) ++k;
  EXPECT_EQ(got.size(), rules.size()) << "instances";
  if (k < got.size() || k < rules.size())
    ADD_FAILURE() << "instance " << k << " is " << (k < got.size() ? got[k] : "missing") << ", the rules give "
                  << (k < rules.size() ? rules[k] : "none");
}

}  // namespace disttest
