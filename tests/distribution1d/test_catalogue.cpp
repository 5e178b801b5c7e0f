// The catalogue as compiled: sizes per block, operator mix, and every literal read back from its
// residual text by an independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "distribution1d/catalogue1d.h"

namespace {

using zq::d1::kCatalogue;
using zq::dist::Kind;

struct Sizes {
  int vars, ops, ints, reals;
};

Sizes Count(int firstTemplate, int lastTemplate) {
  Sizes s{0, 0, 0, 0};
  for (int n = firstTemplate; n <= lastTemplate; ++n)
    for (const auto& t : kCatalogue.TreeOf(n)) {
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
  for (int n = 1; n <= zq::d1::kTemplateCount; ++n)
    for (const auto& t : kCatalogue.TreeOf(n)) {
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
  for (int n = 1; n <= zq::d1::kTemplateCount; ++n)
    for (const auto& t : kCatalogue.TreeOf(n))
      if (t.kind == Kind::Op && t.op == 22) {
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

std::string KeyText(const zq::dist::Token& t) {
  static const char* keys[] = {"", "n", "B", "E", "b", "s"};
  static const char* roles[] = {"V", "D", "D2", "I", "T", "S", "h"};
  std::string out = roles[t.leaf.role];
  const auto& k = t.leaf;
  if (k.role == zq::dist::kRoleH && k.offset == 0) return out;
  out += "(";
  if (k.sym == zq::dist::kKeyConst) {
    out += std::to_string(k.offset);
  } else {
    out += keys[k.sym];
    if (k.offset > 0) out += "+" + std::to_string(k.offset);
    if (k.offset < 0) out += std::to_string(k.offset);
  }
  return out + ")";
}

// Prefix order keeps the leaves in their written order, so the compiled leaves must be the
// scanner's leaves one for one: the same numbers (reals as the nearest double to the decimal),
// the same kind of number and the same variable.
TEST(Catalogue, LeavesAsWritten) {
  for (int n = 1; n <= zq::d1::kTemplateCount; ++n) {
    struct {
      std::string_view text;
    } tmpl{kCatalogue.TextOf(n)};
    std::vector<Leaf> scanned = ScanLeaves(std::string(tmpl.text));
    std::vector<const zq::dist::Token*> leaves;
    for (const auto& t : kCatalogue.TreeOf(n))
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

// The operators of a fully parenthesised text, each the operator of the parenthesis pair it
// stands in, ordered by where its pair opens: the prefix order, read without the reader.
std::vector<int> ScanOperators(const std::string& s) {
  std::vector<std::pair<std::size_t, int>> byOpening;
  std::vector<std::size_t> open;
  for (std::size_t p = 0; p < s.size(); ++p) {
    const char c = s[p];
    if (c == '(') {
      // "unary(" and a key's parenthesis: the first is an operator, the second is not.
      const bool key = p > 0 && std::isalnum(static_cast<unsigned char>(s[p - 1]));
      if (key && p >= 5 && s.compare(p - 5, 5, "unary") == 0) byOpening.push_back({p, 1});
      open.push_back(key ? std::string::npos : p);
    } else if (c == ')') {
      const std::size_t at = open.back();
      open.pop_back();
      if (s.compare(p + 1, 2, "^2") == 0) byOpening.push_back({at, 40});
    } else if (c == ' ' && p + 2 < s.size() && s[p + 2] == ' ' && std::strchr("+-*/", s[p + 1])) {
      const int code = s[p + 1] == '+' ? 19 : s[p + 1] == '-' ? 20 : s[p + 1] == '*' ? 21 : 22;
      byOpening.push_back({open.back(), code});
    }
  }
  std::sort(byOpening.begin(), byOpening.end());
  std::vector<int> out;
  for (const auto& [at, code] : byOpening) out.push_back(code);
  return out;
}

TEST(Catalogue, OperatorsAsWritten) {
  for (int n = 1; n <= zq::d1::kTemplateCount; ++n) {
    std::vector<int> ops;
    for (const auto& t : kCatalogue.TreeOf(n))
      if (t.kind == Kind::Op) ops.push_back(t.op);
    EXPECT_EQ(ops, ScanOperators(std::string(kCatalogue.TextOf(n)))) << "template " << n;
  }
}

// The templates a block's program emits, in the order they stand in it.
std::vector<int> Emitted(const zq::dist::Program& prog) {
  std::vector<int> out;
  for (int k = 0; k < prog.nnodes; ++k)
    if (prog.nodes[k].kind == zq::dist::NodeKind::Emit) out.push_back(prog.nodes[k].number);
  return out;
}

TEST(Catalogue, NamesAndGroups) {
  EXPECT_STREQ(kCatalogue.names[1], "ZQ_Eqn1");
  EXPECT_STREQ(kCatalogue.names[9], "ZQ_Eqn9");
  EXPECT_STREQ(kCatalogue.names[10], "ZQ_Eqn10");
  EXPECT_STREQ(kCatalogue.names[102], "ZQ_Eqn102");
  constexpr zq::dist::EquationNames<418> large{};
  EXPECT_STREQ(large[418], "ZQ_Eqn418");

  // The integral start block, then the method blocks in catalogue order with groups 2 to 11;
  // their programs name exactly their own templates, each once.
  const char* order[] = {nullptr, "BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
  const int firstOf[] = {1, 2, 7, 14, 19, 26, 34, 51, 64, 74, 87, 103};
  ASSERT_EQ(kCatalogue.kBlocks, 11);
  std::vector<int> seen(103, 0);
  for (int b = 0; b < kCatalogue.kBlocks; ++b) {
    const auto& block = kCatalogue.blocks[b];
    if (order[b]) {
      EXPECT_STREQ(block.method, order[b]);
    } else {
      EXPECT_EQ(block.method, nullptr);
    }
    EXPECT_EQ(block.group, b + 1);
    for (int t : Emitted(block.program)) {
      EXPECT_GE(t, firstOf[b]) << b;
      EXPECT_LT(t, firstOf[b + 1]) << b;
      EXPECT_EQ(kCatalogue.tmpl[t].group, b + 1) << t;
      ++seen[t];
    }
  }
  for (int n = 1; n <= 102; ++n) EXPECT_EQ(seen[n], 1) << "template " << n;
}

}  // namespace
