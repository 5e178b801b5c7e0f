// The catalogue as compiled: sizes per block, operator mix, and every literal read back from its
// residual text by an independent reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "distribution1d/catalogue1d.h"
#include "distribution1d/emission.h"
#include "distribution1d/layout1d.h"

namespace {

using zq::d1::kTemplates;
using zq::residual::Kind;

struct Sizes {
  int vars, ops, ints, reals;
};

Sizes Count(int firstTemplate, int lastTemplate) {
  Sizes s{0, 0, 0, 0};
  for (int n = firstTemplate; n <= lastTemplate; ++n)
    for (const auto& t : kTemplates[n - 1].tree) {
      switch (t.kind) {
        case Kind::Var: ++s.vars; break;
        case Kind::Op: ++s.ops; break;
        case Kind::Int: ++s.ints; break;
        case Kind::Real: ++s.reals; break;
      }
    }
  return s;
}

// Host calls that one instance of every template of a block makes, block by block.
TEST(Catalogue, SizesPerBlock) {
  struct Row {
    int first, last;
    Sizes sizes;
  };
  const Row rows[] = {
      {1, 1, {1, 1, 0, 0}},         {2, 6, {21, 20, 1, 2}},       {7, 13, {34, 45, 15, 2}},
      {14, 18, {21, 20, 1, 2}},     {19, 25, {34, 45, 15, 2}},    {26, 33, {39, 49, 15, 2}},
      {34, 50, {108, 173, 75, 4}},  {51, 63, {90, 153, 69, 4}},   {64, 73, {49, 61, 0, 21}},
      {74, 86, {78, 113, 0, 46}},   {87, 102, {111, 171, 0, 73}},
  };
  for (const Row& r : rows) {
    Sizes s = Count(r.first, r.last);
    EXPECT_EQ(s.vars, r.sizes.vars) << "templates " << r.first << "-" << r.last;
    EXPECT_EQ(s.ops, r.sizes.ops) << "templates " << r.first << "-" << r.last;
    EXPECT_EQ(s.ints, r.sizes.ints) << "templates " << r.first << "-" << r.last;
    EXPECT_EQ(s.reals, r.sizes.reals) << "templates " << r.first << "-" << r.last;
  }
  Sizes all = Count(1, 102);
  EXPECT_EQ(all.vars, 586);
  EXPECT_EQ(all.ops, 851);
  EXPECT_EQ(all.ints, 191);
  EXPECT_EQ(all.reals, 158);
}

TEST(Catalogue, OperatorMix) {
  int mul = 0, sub = 0, add = 0, sq = 0, div = 0, unary = 0;
  for (const auto& tmpl : kTemplates)
    for (const auto& t : tmpl.tree) {
      if (t.kind != Kind::Op) continue;
      switch (t.op) {
        case 21: ++mul; break;
        case 20: ++sub; break;
        case 19: ++add; break;
        case 40: ++sq; break;
        case 22: ++div; break;
        case 1: ++unary; break;
        default: ADD_FAILURE() << "operator code " << int(t.op);
      }
    }
  EXPECT_EQ(mul, 444);
  EXPECT_EQ(sub, 196);
  EXPECT_EQ(add, 187);
  EXPECT_EQ(sq, 17);
  EXPECT_EQ(div, 6);
  EXPECT_EQ(unary, 1);
  // Divisions only in the element integrals of the three second-order difference blocks.
  for (const auto& tmpl : kTemplates)
    for (const auto& t : tmpl.tree)
      if (t.kind == Kind::Op && t.op == 22) {
        const int n = tmpl.number;
        EXPECT_TRUE(n == 12 || n == 13 || n == 24 || n == 25 || n == 32 || n == 33) << n;
      }
}

// The leaves of a text, left to right, read by a plain scanner: numbers (real when they hold a
// point) and names with their key text.
struct Leaf {
  bool isNumber, isReal;
  double value;
  std::string name;
};

std::vector<Leaf> ScanLeaves(const std::string& s) {
  std::vector<Leaf> out;
  std::size_t p = 0;
  while (p < s.size()) {
    char c = s[p];
    bool negNumber = c == '-' && p + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[p + 1]));
    if (std::isdigit(static_cast<unsigned char>(c)) || negNumber) {
      // A digit right after "^" is the square's 2, not a term.
      if (p > 0 && s[p - 1] == '^') {
        ++p;
        continue;
      }
      std::size_t e = p + 1;
      while (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) || s[e] == '.')) ++e;
      std::string text = s.substr(p, e - p);
      out.push_back({true, text.find('.') != std::string::npos, std::strtod(text.c_str(), nullptr), ""});
      p = e;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t e = p;
      while (e < s.size() && std::isalnum(static_cast<unsigned char>(s[e]))) ++e;
      std::string name = s.substr(p, e - p);
      if (name == "unary") {
        p = e;
        continue;
      }
      if (e < s.size() && s[e] == '(') {
        std::size_t close = s.find(')', e);
        name += s.substr(e, close - e + 1);
        e = close + 1;
      }
      out.push_back({false, false, 0.0, name});
      p = e;
    } else {
      ++p;
    }
  }
  return out;
}

std::string KeyText(const zq::residual::Token& t) {
  static const char* names[] = {"", "B", "E", "i", "j", "s"};
  static const char* vars[] = {"V", "D", "D2", "I", "h", "h"};
  std::string out = vars[t.var];
  if (t.nkeys == 0) return out;
  const auto& k = t.keys[0];
  out += "(";
  if (k.sym == zq::residual::kConstKey) {
    out += std::to_string(k.offset);
  } else {
    out += names[k.sym];
    if (k.offset > 0) out += "+" + std::to_string(k.offset);
    if (k.offset < 0) out += std::to_string(k.offset);
  }
  return out + ")";
}

// Prefix order keeps the leaves in their written order, so the compiled leaves must be the
// scanner's leaves one for one: the same numbers (reals as the nearest double to the decimal),
// the same kind of number and the same variable.
TEST(Catalogue, LeavesAsWritten) {
  for (const auto& tmpl : kTemplates) {
    std::vector<Leaf> scanned = ScanLeaves(std::string(tmpl.text));
    std::vector<const zq::residual::Token*> leaves;
    for (const auto& t : tmpl.tree)
      if (t.kind != Kind::Op) leaves.push_back(&t);
    ASSERT_EQ(leaves.size(), scanned.size()) << tmpl.text;
    for (std::size_t k = 0; k < leaves.size(); ++k) {
      const auto& t = *leaves[k];
      const Leaf& l = scanned[k];
      if (l.isNumber) {
        if (l.isReal) {
          ASSERT_EQ(t.kind, Kind::Real) << tmpl.text;
          EXPECT_EQ(t.rval, l.value) << tmpl.text;
        } else {
          ASSERT_EQ(t.kind, Kind::Int) << tmpl.text;
          EXPECT_EQ(t.ival, static_cast<int>(l.value)) << tmpl.text;
        }
      } else {
        ASSERT_EQ(t.kind, Kind::Var) << tmpl.text;
        EXPECT_EQ(KeyText(t), l.name) << tmpl.text;
      }
    }
  }
}

TEST(Catalogue, EveryStreamIsOneTreeWithDistinctLeaves) {
  for (const auto& tmpl : kTemplates) {
    int open = 1;
    for (int k = 0; k < tmpl.tree.count; ++k) {
      const auto& t = tmpl.tree.tok[k];
      open += t.kind == Kind::Op ? zq::residual::Arity(t.op) - 1 : -1;
      if (k < tmpl.tree.count - 1) {
        EXPECT_GT(open, 0) << tmpl.number;
      }
    }
    EXPECT_EQ(open, 0) << tmpl.number;
    EXPECT_GE(tmpl.tree.nvars, 1);
    EXPECT_LE(tmpl.tree.nvars, 7);
  }
}

TEST(Catalogue, NamesAndGroups) {
  constexpr zq::emit::EquationNames<102> names{};
  EXPECT_STREQ(names[1], "ZQ_Eqn1");
  EXPECT_STREQ(names[9], "ZQ_Eqn9");
  EXPECT_STREQ(names[10], "ZQ_Eqn10");
  EXPECT_STREQ(names[102], "ZQ_Eqn102");
  constexpr zq::emit::EquationNames<418> large{};
  EXPECT_STREQ(large[418], "ZQ_Eqn418");

  // Blocks in catalogue order with groups 2 to 11; their layouts name exactly their own
  // templates, each once, and together every template but the integral start equation.
  const char* order[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
  const int firstOf[] = {2, 7, 14, 19, 26, 34, 51, 64, 74, 87, 103};
  std::vector<int> seen(103, 0);
  for (int b = 0; b < zq::d1::kBlockCount; ++b) {
    const auto& block = zq::d1::kBlocks[b];
    EXPECT_STREQ(block.name, order[b]);
    EXPECT_EQ(block.group, b + 2);
    std::function<void(const zq::d1::Item*, int)> visit = [&](const zq::d1::Item* items, int n) {
      for (int k = 0; k < n; ++k) {
        for (int t = 0; t < items[k].ntmpl; ++t) {
          const int tmpl = items[k].tmpl[t];
          EXPECT_GE(tmpl, firstOf[b]) << block.name;
          EXPECT_LT(tmpl, firstOf[b + 1]) << block.name;
          ++seen[tmpl];
        }
        if (items[k].body) visit(items[k].body, items[k].nbody);
      }
    };
    visit(block.first.items, block.first.count);
    visit(block.second.items, block.second.count);
    visit(block.integral.items, block.integral.count);
  }
  for (int n = 2; n <= 102; ++n) EXPECT_EQ(seen[n], 1) << "template " << n;
}

}  // namespace
