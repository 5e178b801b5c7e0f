// Residual texts read at compile time.
//
// A residual is written once, by its role, as the fully parenthesised infix text a reviewer
// reads: "((D(B) * h) + (V(B) - V(B+1)))". ParseResidual turns it, while the program is
// compiled, into the prefix stream that the expression pass sends; the structure pass takes its
// non-zeros from the same stream (its variable leaves, in order), so the two passes cannot
// disagree. A text that does not parse, is not one tree, repeats a leaf or overflows the token
// capacity stops the compilation.
//
// Notation, one spelling for each thing so that equal residuals read alike in every catalogue:
//   (a + b)  (a - b)  (a * b)  (a / b)    two-operand operators, left operand first
//   (a)^2                                 square of a
//   unary(a)                              the host's one-operand operator (code 1)
//   3  -50                                integer terms (a leading minus is the number's)
//   0.5  -3.0                             real terms (a decimal point makes a real)
//   V(k) D(k) D2(k) I(k) T(k) S(k)        array terms by role, keyed along the axis the residual
//                                         is emitted for: VALUE, the axis's first and second
//                                         derivative and integral, and a chained integral's
//                                         target and source
//   h  h(s+1)  h(s-1)                     ELEMENTLENGTH of section s or a neighbour
// A key k is a plain integer or a key symbol with an optional signed offset: n (the node of the
// emitting loop along the axis), B and E (first and last node of section s), b (element start),
// s. The keys along the other axes are the current nodes of their loops.
#pragma once

#include <cstdint>
#include <string_view>

#include "distribution/refusal.h"

namespace zq::dist {

// Operator codes of the host's expression trees.
enum OpCode : std::uint8_t {
  kOpUnary = 1,
  kOpAdd = 19,
  kOpSubtract = 20,
  kOpMultiply = 21,
  kOpDivide = 22,
  kOpSquare = 40,
};

// Number of operands of an operator code.
constexpr int Arity(std::uint8_t code) { return (code == kOpUnary || code == kOpSquare) ? 1 : 2; }

enum class Kind : std::uint8_t { Op, Int, Real, Var };

// Roles of the variable leaves.
enum Role : std::uint8_t { kRoleV, kRoleD, kRoleD2, kRoleI, kRoleT, kRoleS, kRoleH, kRoleCount };

// Key symbols of a residual.
enum ResidualKey : std::uint8_t { kKeyConst, kKeyN, kKeyB, kKeyE, kKeyb, kKeyS, kResidualKeyCount };

struct Leaf {
  std::uint8_t role = 0;
  std::uint8_t sym = kKeyConst;
  std::int16_t offset = 0;  // the plain integer of a constant key
  constexpr bool operator==(const Leaf&) const = default;
};

struct Token {
  Kind kind = Kind::Op;
  std::uint8_t op = 0;  // operator code (Kind::Op)
  Leaf leaf{};          // Kind::Var
  std::int32_t ival = 0;
  double rval = 0.0;
};

// One residual tree in prefix order, with its variable leaves in the same order.
struct Tree {
  static constexpr int kCapacity = 40;
  static constexpr int kMaxVars = 16;
  Token tok[kCapacity] = {};
  int count = 0;
  Leaf vars[kMaxVars] = {};
  int nvars = 0;
  std::uint8_t roles = 0;  // bit per role used
  std::uint8_t keys = 0;   // bit per key symbol used

  constexpr const Token* begin() const { return tok; }
  constexpr const Token* end() const { return tok + count; }
  constexpr bool UsesRole(int r) const { return (roles >> r) & 1; }
  constexpr bool UsesKey(int k) const { return (keys >> k) & 1; }

  // The same tokens in the same order: the same residual, however it was spelled.
  constexpr bool operator==(const Tree& other) const {
    if (count != other.count) return false;
    for (int k = 0; k < count; ++k) {
      const Token& a = tok[k];
      const Token& b = other.tok[k];
      if (a.kind != b.kind || a.op != b.op || !(a.leaf == b.leaf) || a.ival != b.ival || a.rval != b.rval)
        return false;
    }
    return true;
  }
};

namespace detail {

// A template, so that a failing check is a compile error only where it is reached.
template <int = 0>
struct ResidualParser {
  std::string_view s;
  int row = 0;  // the catalogue row the text stands in, for the message of a failure
  std::size_t p = 0;
  Tree out{};

  constexpr void Fail(const char* why) { Refuse(why, Place::kRow, row); }
  constexpr void Skip() {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\n')) ++p;
  }
  constexpr void Expect(char c) {
    Skip();
    if (p >= s.size() || s[p] != c) Fail("unexpected character");
    ++p;
  }
  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr bool IsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }

  constexpr void Push(const Token& t) {
    if (out.count >= Tree::kCapacity) Fail("token capacity exceeded");
    out.tok[out.count++] = t;
  }
  // Inserts an operator before the subtree that starts at position at.
  constexpr void InsertOp(int at, std::uint8_t code) {
    if (out.count >= Tree::kCapacity) Fail("token capacity exceeded");
    for (int k = out.count; k > at; --k) out.tok[k] = out.tok[k - 1];
    Token t{};
    t.kind = Kind::Op;
    t.op = code;
    out.tok[at] = t;
    ++out.count;
  }

  constexpr void Number() {
    bool neg = false;
    if (s[p] == '-') {
      neg = true;
      ++p;
    }
    if (p >= s.size() || !IsDigit(s[p])) Fail("number expected");
    std::uint64_t mant = 0;
    int digits = 0, frac = 0;
    bool real = false;
    while (p < s.size() && (IsDigit(s[p]) || s[p] == '.')) {
      if (s[p] == '.') {
        if (real) Fail("second decimal point");
        real = true;
      } else {
        mant = mant * 10 + static_cast<std::uint64_t>(s[p] - '0');
        if (mant != 0 && ++digits > 17) Fail("too many digits");
        if (real) ++frac;
      }
      ++p;
    }
    Token t{};
    if (real) {
      if (frac == 0 || frac > 22 || mant >= (std::uint64_t{1} << 53)) Fail("real out of range");
      // Both operands are exact doubles, so the one division gives the double nearest to the
      // decimal as written.
      double pow10 = 1.0;
      for (int k = 0; k < frac; ++k) pow10 *= 10.0;
      t.kind = Kind::Real;
      t.rval = (neg ? -1.0 : 1.0) * (static_cast<double>(mant) / pow10);
    } else {
      if (mant > 0x7fffffffu) Fail("integer out of range");
      t.kind = Kind::Int;
      t.ival = static_cast<std::int32_t>(neg ? -static_cast<std::int64_t>(mant)
                                             : static_cast<std::int64_t>(mant));
    }
    Push(t);
  }

  constexpr std::string_view Ident() {
    std::size_t b = p;
    while (p < s.size() && (IsAlpha(s[p]) || IsDigit(s[p]))) ++p;
    return s.substr(b, p - b);
  }

  static constexpr int KeySymbol(std::string_view name) {
    if (name == "n") return kKeyN;
    if (name == "B") return kKeyB;
    if (name == "E") return kKeyE;
    if (name == "b") return kKeyb;
    if (name == "s") return kKeyS;
    return -1;
  }

  constexpr int SmallNumber() {
    int v = 0;
    while (p < s.size() && IsDigit(s[p])) {
      v = v * 10 + (s[p++] - '0');
      if (v > 9999) Fail("key out of range");
    }
    return v;
  }

  constexpr void Key(Leaf& leaf) {
    Skip();
    if (p < s.size() && IsDigit(s[p])) {
      leaf.sym = kKeyConst;
      leaf.offset = static_cast<std::int16_t>(SmallNumber());
      return;
    }
    const int sym = KeySymbol(Ident());
    if (sym < 0) Fail("unknown key symbol");
    leaf.sym = static_cast<std::uint8_t>(sym);
    Skip();
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
      const bool neg = s[p] == '-';
      ++p;
      Skip();
      if (p >= s.size() || !IsDigit(s[p])) Fail("key offset expected");
      const int v = SmallNumber();
      leaf.offset = static_cast<std::int16_t>(neg ? -v : v);
    }
  }

  static constexpr int RoleOf(std::string_view name) {
    if (name == "V") return kRoleV;
    if (name == "D") return kRoleD;
    if (name == "D2") return kRoleD2;
    if (name == "I") return kRoleI;
    if (name == "T") return kRoleT;
    if (name == "S") return kRoleS;
    if (name == "h") return kRoleH;
    return -1;
  }

  // A one-operand form name(operand).
  constexpr void OneOperand(std::uint8_t code) {
    const int at = out.count;
    Expect('(');
    Expr();
    Expect(')');
    InsertOp(at, code);
  }

  constexpr void Operand() {
    Skip();
    if (p >= s.size()) Fail("operand expected");
    if (IsDigit(s[p]) || (s[p] == '-' && p + 1 < s.size() && IsDigit(s[p + 1]))) {
      Number();
      return;
    }
    if (!IsAlpha(s[p])) Fail("operand expected");
    const std::string_view name = Ident();
    if (name == "unary") return OneOperand(kOpUnary);
    const int role = RoleOf(name);
    if (role < 0) Fail("unknown variable");
    Token t{};
    t.kind = Kind::Var;
    t.leaf.role = static_cast<std::uint8_t>(role);
    const bool open = p < s.size() && s[p] == '(';
    if (role == kRoleH) {
      // h alone is h(s); a key of h is s with an offset.
      t.leaf.sym = kKeyS;
      if (open) {
        ++p;
        Key(t.leaf);
        if (t.leaf.sym != kKeyS || t.leaf.offset == 0) Fail("the key of h is s with an offset; h(s) is written h");
        Expect(')');
      }
    } else {
      if (!open) Fail("an array term needs its key");
      ++p;
      Key(t.leaf);
      Expect(')');
    }
    Push(t);
  }

  constexpr std::uint8_t Operator() {
    Skip();
    if (p >= s.size()) Fail("operator expected");
    std::uint8_t code = 0;
    if (s[p] == '+') code = kOpAdd;
    else if (s[p] == '-') code = kOpSubtract;
    else if (s[p] == '*') code = kOpMultiply;
    else if (s[p] == '/') code = kOpDivide;
    else Fail("operator expected");
    ++p;
    // An operator stands between blanks, so that a minus sign that touches a digit is always
    // part of a number.
    if (p >= s.size() || s[p] != ' ') Fail("blank expected after operator");
    return code;
  }

  constexpr void Expr() {
    Skip();
    if (p < s.size() && s[p] == '(') {
      ++p;
      const int at = out.count;
      Expr();
      Skip();
      if (p < s.size() && s[p] == ')') {
        ++p;
        if (s.substr(p, 2) == "^2") {
          p += 2;
          InsertOp(at, kOpSquare);
          return;
        }
        Fail("parentheses around a single operand");
      }
      const std::uint8_t code = Operator();
      Expr();
      Expect(')');
      InsertOp(at, code);
      return;
    }
    Operand();
  }

  constexpr Tree Run() {
    Expr();
    Skip();
    if (p != s.size()) Fail("text after the residual");
    // One tree: the open-operand counter reaches zero at the last token and not before.
    int open = 1;
    for (int k = 0; k < out.count; ++k) {
      const Token& t = out.tok[k];
      open += (t.kind == Kind::Op) ? Arity(t.op) - 1 : -1;
      if (open == 0 && k != out.count - 1) Fail("more than one tree");
    }
    if (open != 0) Fail("incomplete tree");
    for (int k = 0; k < out.count; ++k) {
      const Token& t = out.tok[k];
      if (t.kind != Kind::Var) continue;
      for (int m = 0; m < out.nvars; ++m)
        if (out.vars[m] == t.leaf) Fail("leaf occurs twice");
      if (out.nvars >= Tree::kMaxVars) Fail("too many variable leaves");
      out.vars[out.nvars++] = t.leaf;
      out.roles = static_cast<std::uint8_t>(out.roles | (1u << t.leaf.role));
      out.keys = static_cast<std::uint8_t>(out.keys | (1u << t.leaf.sym));
    }
    return out;
  }
};

}  // namespace detail

// row: the text's row in its catalogue, counted from 1, named where the text fails (0: none).
consteval Tree ParseResidual(std::string_view text, int row = 0) {
  detail::ResidualParser<> parser{text, row};
  return parser.Run();
}

}  // namespace zq::dist
