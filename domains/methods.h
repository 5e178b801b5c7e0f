// The ten discretisation methods as a domain places them: the one table that the domain's program,
// the distributions' check of the domains they use and the driver read. Standard C++ only, so that
// any of them can include it.
#pragma once

namespace zq::domains {

struct Method {
  const char* name;
  int leastNodes;           // the least node intervals of a section: MINNODECOUNT
  int leastNodesStatement;  // the statement that assigns it
  int points;               // inner points of an element: NUMPOLYPOINTS, one position each
  int pointsStatement;      // its statement, 0 for none; the positions follow as k + 1, k + 2, ...
  double positions[3];      // of the inner points, as fractions of an element
  // Inner points that divide an element into equal intervals: every node of a section equally
  // spaced, ELEMENTLENGTH the node spacing.
  bool equalSpacing;
};

// In the order that orders the method blocks and groups of every distribution.
inline constexpr Method kMethods[] = {
    {"BFD1", 2, 6, 0, 0, {}, false},
    {"BFD2", 2, 6, 1, 11, {0.5}, true},
    {"FFD1", 2, 6, 0, 0, {}, false},
    {"FFD2", 2, 6, 1, 11, {0.5}, true},
    {"CFD2", 2, 6, 1, 11, {0.5}, true},
    {"CFD4", 4, 8, 3, 20, {0.25, 0.5, 0.75}, true},
    {"UBFD4", 4, 8, 3, 20, {0.25, 0.5, 0.75}, true},
    {"OCFE2", 2, 6, 1, 9, {0.5}, false},
    {"OCFE3", 3, 7, 2, 13, {0.21132, 0.78868}, false},
    {"OCFE4", 4, 8, 3, 16, {0.1127, 0.5, 0.8873}, false},
};

// The method whose name `same` accepts (each caller compares ignoring case in its own way), or
// null for a text that names none of the ten.
template <class Same>
constexpr const Method* FindMethod(Same&& same) {
  for (const Method& m : kMethods)
    if (same(m.name)) return &m;
  return nullptr;
}

// Every section's least node count is a whole number of elements, as the domain's numbering needs.
constexpr bool LeastCountsAreWholeElements() {
  for (const Method& m : kMethods)
    if (m.leastNodes % (m.points + 1) != 0) return false;
  return true;
}
static_assert(LeastCountsAreWholeElements());

}  // namespace zq::domains
