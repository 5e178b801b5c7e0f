// An equation catalogue: residual rows by role and block programs, read and checked while the
// program is compiled. distribution1d/catalogue1d.h is a complete one.
//
// 1. The distribution's Arrays table: static constexpr int kDims (1 to 3) and
//    static constexpr int Role(int role, int axis), the array id of V, D, D2 and I read along an
//    axis, or -1. Array ids are the distribution's own small integers; its walker context maps
//    them to element tables (elements.h).
//
// 2. A residual row: the residual written once (residual.h), then every template that sends it,
//    each with the axis it is read along and, for a chained integral, the arrays of T and S:
//
//      R("((D(B) * h) + (V(B) - V(B+1)))", X(5), Y(10)),              // start, along x and y
//      R("(T(n+1) - (h * ((0.5 * S(n)) + (0.5 * S(n+1)))))",            // chained integral
//        Y(15, kIdxdy, kIdx)),                                          // T = IDXDY, S = IDX
//      R("unary(T(0))", X(1, kIdx), Y(2, kIdy), X(3, kIdxdy)),           // integral starts
//
//    V, D, D2 and I are VALUE and the first derivative, second derivative and integral of the
//    axis the template is read along; keys along that axis are written in the row (n is the
//    node of the axis's loop: i, j or k); keys along the other axes are their loops' nodes.
//    Where another template sends the same tree, add its number to the row.
//
// 3. A block: its method (nullptr: always runs), its axis, its group within the type and its loop
//    program (program.h):
//
//      {"BFD1", kAxisY, 5, R"~(
//         if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn10 ;
//                                                      j ∈ [B+1 : E] → ZQ_Eqn11 ) ;
//         if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn12 ;
//                                        if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn13 ) ;
//         if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn14)~"},
//
//    Blocks run in the order listed, each when the DISCRETIZATIONMETHOD of its axis's domain
//    equals its method, ignoring case; s, B, E, NE, P, EBC and h belong to the block's axis.
//
// 4. kCatalogue = MakeCatalogue<Arrays, Count>(rows, blocks). It checks, or stops the
//    compilation naming the rule and the row, block or template it found broken (refusal.h):
//    every template 1 to Count is defined by exactly one row and emitted by some block; no two
//    rows hold the same tree, whatever their spelling; a block emits only templates read along
//    its own axis (or, needing no section, along another), each in one group, and only where
//    every key of the template's residual (the other axes' nodes included) is bound by its
//    loops; every role a residual uses has an array; a program binds no variable twice and uses
//    none outside its loop. Walk<kCatalogue>(context, pass) (walker.h) then runs it.
#pragma once

#include <cstdint>
#include <string_view>

#include "distribution/program.h"
#include "distribution/refusal.h"
#include "distribution/residual.h"

namespace zq::dist {

// One template that sends a row: its number, the axis it is read along, and for a chained
// integral the arrays of T and S.
struct Use {
  int number = 0;
  int axis = 0;
  int target = -1;
  int source = -1;
};
constexpr Use X(int number, int target = -1, int source = -1) { return Use{number, kAxisX, target, source}; }
constexpr Use Y(int number, int target = -1, int source = -1) { return Use{number, kAxisY, target, source}; }
constexpr Use Z(int number, int target = -1, int source = -1) { return Use{number, kAxisZ, target, source}; }

struct Row {
  static constexpr int kMaxUses = 16;
  std::string_view text;
  Use uses[kMaxUses] = {};
  int count = 0;
};

template <class... U>
consteval Row R(std::string_view text, U... uses) {
  static_assert(sizeof...(U) >= 1 && sizeof...(U) <= Row::kMaxUses, "a row names 1 to 16 templates");
  return Row{text, {uses...}, static_cast<int>(sizeof...(U))};
}

struct BlockText {
  const char* method;  // nullptr: the block always runs
  int axis;
  int group;
  std::string_view program;
};

// How the walker finds one term of a template: the array (or kLength for h), and the key along
// the template's axis as a loop value (kConstant: none) plus an offset.
struct TermPlan {
  static constexpr std::uint8_t kLength = 0xff, kConstant = 0xff;
  std::uint8_t array = 0;
  std::uint8_t slot = kConstant;
  std::int16_t offset = 0;
};

// A template as the walker meets it.
struct TemplateEntry {
  static constexpr std::uint8_t kNone = 0xff;
  std::uint16_t row = 0;
  std::uint8_t axis = 0;
  std::uint8_t group = 0;
  std::uint8_t arrays[kRoleCount] = {};  // array id per role, kNone where the row has no such role
  std::uint8_t nterms = 0;
  TermPlan terms[Tree::kMaxVars] = {};   // the variable leaves of the row's tree, in order
};

struct Block {
  const char* method = nullptr;
  std::uint8_t axis = 0;
  std::uint8_t group = 0;
  Program program{};
};

// "ZQ_Eqn1" ... "ZQ_Eqn<Count>", built while compiling.
template <int Count>
struct EquationNames {
  static constexpr int kWidth = 12;  // "ZQ_Eqn" + up to five digits + terminator
  char text[Count][kWidth] = {};

  consteval EquationNames() {
    for (int n = 1; n <= Count; ++n) {
      char* out = text[n - 1];
      const char prefix[] = "ZQ_Eqn";
      int k = 0;
      for (; prefix[k]; ++k) out[k] = prefix[k];
      char digits[8] = {};
      int nd = 0;
      for (int v = n; v > 0; v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
      while (nd > 0) out[k++] = digits[--nd];
      out[k] = '\0';
    }
  }
  constexpr const char* operator[](int number) const { return text[number - 1]; }
};

template <int Dims, int Count, int Rows, int Blocks>
struct Catalogue {
  static constexpr int kDims = Dims;
  static constexpr int kCount = Count;
  static constexpr int kRows = Rows;
  static constexpr int kBlocks = Blocks;
  int dims = Dims;
  Tree trees[Rows] = {};
  std::string_view texts[Rows] = {};
  TemplateEntry tmpl[Count + 1] = {};  // by number; tmpl[0] unused
  Block blocks[Blocks] = {};
  EquationNames<Count> names{};

  constexpr const Tree& TreeOf(int number) const { return trees[tmpl[number].row]; }
  constexpr std::string_view TextOf(int number) const { return texts[tmpl[number].row]; }
};

namespace detail {

// The symbols that a template's residual needs bound where it is emitted.
constexpr std::uint16_t Needs(const Tree& tree, int axis, int dims) {
  std::uint16_t needs = 0;
  if (tree.UsesKey(kKeyN)) needs |= Bit(kSymI + axis);
  if (tree.UsesKey(kKeyB)) needs |= Bit(kSymBase);
  if (tree.UsesKey(kKeyE)) needs |= Bit(kSymEnd);
  if (tree.UsesKey(kKeyb)) needs |= Bit(kSymStart);
  if (tree.UsesKey(kKeyS) || tree.UsesRole(kRoleH)) needs |= Bit(kSymS);
  for (int d = 0; d < dims; ++d)
    if (d != axis) needs |= Bit(kSymI + d);
  return needs;
}

// The loop value that a residual key symbol reads, along an axis.
constexpr std::uint8_t SlotOf(int key, int axis) {
  switch (key) {
    case kKeyN: return static_cast<std::uint8_t>(kSymI + axis);
    case kKeyB: return kSymBase;
    case kKeyE: return kSymEnd;
    case kKeyb: return kSymStart;
    case kKeyS: return kSymS;
  }
  return TermPlan::kConstant;
}

// place: the block's place in the catalogue, counted from 1.
template <class Cat>
constexpr void CheckEmissions(Cat& cat, const Program& prog, const Block& block, int place,
                              bool* emitted) {
  for (int k = 0; k < prog.nnodes; ++k) {
    const Node& n = prog.nodes[k];
    if (n.kind != NodeKind::Emit) continue;
    if (n.number < 1 || n.number > Cat::kCount) Refuse("a block emits a template the catalogue does not have", Place::kBlock, place);
    TemplateEntry& t = cat.tmpl[n.number];
    // A template read along another axis than its block's may stand there only when it needs
    // nothing of a section (an edge equation such as unary(T(0)) beside its twin).
    if (t.axis != block.axis) {
      const Tree& tree = cat.trees[t.row];
      if (tree.UsesKey(kKeyB) || tree.UsesKey(kKeyE) || tree.UsesKey(kKeyb) || tree.UsesKey(kKeyS) ||
          tree.UsesRole(kRoleH))
        Refuse("a block emits a template read along another axis", Place::kBlock, place);
    }
    if (emitted[n.number] && t.group != block.group) Refuse("a template emitted in two groups", Place::kBlock, place);
    t.group = block.group;
    emitted[n.number] = true;
    const std::uint16_t needs = Needs(cat.trees[t.row], t.axis, cat.dims);
    if ((needs & n.bound) != needs) Refuse("a template emitted where a key of its residual is not bound", Place::kBlock, place);
  }
}

}  // namespace detail

template <class Arrays, int Count, std::size_t Rows, std::size_t Blocks>
consteval Catalogue<Arrays::kDims, Count, static_cast<int>(Rows), static_cast<int>(Blocks)> MakeCatalogue(
    const Row (&rows)[Rows], const BlockText (&blocks)[Blocks]) {
  static_assert(Arrays::kDims >= 1 && Arrays::kDims <= kMaxAxes);
  static_assert(Count >= 1 && Count <= 65535);
  Catalogue<Arrays::kDims, Count, static_cast<int>(Rows), static_cast<int>(Blocks)> cat{};
  cat.dims = Arrays::kDims;
  bool defined[Count + 1] = {};
  for (std::size_t r = 0; r < Rows; ++r) {
    const int row = static_cast<int>(r) + 1;
    cat.trees[r] = ParseResidual(rows[r].text, row);
    cat.texts[r] = rows[r].text;
    const Tree& tree = cat.trees[r];
    // One row per tree: a template that sends a tree already written joins that row.
    for (std::size_t q = 0; q < r; ++q)
      if (cat.trees[q] == tree) detail::Refuse("a tree written in two rows", detail::Place::kRow, row);
    for (int u = 0; u < rows[r].count; ++u) {
      const Use& use = rows[r].uses[u];
      if (use.number < 1 || use.number > Count) detail::Refuse("template number out of range", detail::Place::kRow, row);
      if (defined[use.number]) detail::Refuse("a template number defined twice", detail::Place::kRow, row);
      defined[use.number] = true;
      if (use.axis < 0 || use.axis >= Arrays::kDims) detail::Refuse("no such axis", detail::Place::kRow, row);
      TemplateEntry& t = cat.tmpl[use.number];
      t.row = static_cast<std::uint16_t>(r);
      t.axis = static_cast<std::uint8_t>(use.axis);
      for (int role = 0; role < kRoleCount; ++role) {
        int array = -1;
        if (role == kRoleT) array = use.target;
        else if (role == kRoleS) array = use.source;
        else if (role != kRoleH) array = Arrays::Role(role, use.axis);
        if (tree.UsesRole(role) && role != kRoleH && (array < 0 || array >= 0xff))
          detail::Refuse("a residual role without an array", detail::Place::kRow, row);
        if (!tree.UsesRole(role) && (role == kRoleT || role == kRoleS) && array >= 0)
          detail::Refuse("a chained array named for a residual without T or S", detail::Place::kRow, row);
        t.arrays[role] = tree.UsesRole(role) && role != kRoleH ? static_cast<std::uint8_t>(array)
                                                                : TemplateEntry::kNone;
      }
      t.nterms = static_cast<std::uint8_t>(tree.nvars);
      for (int k = 0; k < tree.nvars; ++k) {
        const Leaf& leaf = tree.vars[k];
        TermPlan& plan = t.terms[k];
        plan.array = leaf.role == kRoleH ? TermPlan::kLength : t.arrays[leaf.role];
        plan.slot = detail::SlotOf(leaf.sym, use.axis);
        plan.offset = leaf.offset;
      }
    }
  }
  for (int n = 1; n <= Count; ++n)
    if (!defined[n]) detail::Refuse("a template number without a row", detail::Place::kTemplate, n);
  bool emitted[Count + 1] = {};
  for (std::size_t b = 0; b < Blocks; ++b) {
    const int place = static_cast<int>(b) + 1;
    const BlockText& text = blocks[b];
    if (text.group < 0 || text.group > 255) detail::Refuse("group out of range", detail::Place::kBlock, place);
    Block& block = cat.blocks[b];
    block.method = text.method;
    block.axis = static_cast<std::uint8_t>(text.axis);
    block.group = static_cast<std::uint8_t>(text.group);
    block.program = ParseProgram(text.program, Arrays::kDims, text.axis, place);
    detail::CheckEmissions(cat, block.program, block, place, emitted);
  }
  for (int n = 1; n <= Count; ++n)
    if (!emitted[n]) detail::Refuse("a template that no block emits", detail::Place::kTemplate, n);
  return cat;
}

}  // namespace zq::dist
