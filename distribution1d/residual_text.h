// Residual texts read at compile time.
//
// Each equation template states its residual once, as the fully parenthesised infix text that a
// reviewer reads: "((D(B) * h) + (V(B) - V(B+1)))". ParseResidual turns that text, while the
// program is compiled, into the prefix stream that the expression pass sends; the structure pass
// takes its non-zeros from the same stream (its variable leaves, in order), so the two passes
// cannot disagree. A text that does not parse, is not one tree, repeats a leaf or overflows the
// token capacity stops the compilation.
//
// Notation:
//   (a + b)  (a - b)  (a * b)  (a / b)   two-operand operators, left operand sent first
//   (a)^2                                 square of a
//   unary(a)                              the host's one-operand operator (code 1)
//   3  -50                                integer terms (a leading minus belongs to the number)
//   0.5  -3.0                             real terms (a decimal point makes a real)
//   NAME  NAME(k)  NAME(k1,k2)            variable or parameter terms; each key is a key symbol
//                                         with an optional signed offset (B+1, i-2, j) or a
//                                         plain integer
//
// Names and key symbols are resolved by a symbol table, so every distribution can use the same
// reader with its own names. The table is a type with two static constexpr functions:
//   int Var(std::string_view name, int keyCount)   the variable id, or -1 when unknown
//   int KeySym(std::string_view name)              the key symbol id (>= 1), or -1 when unknown
// Key symbol 0 is reserved for a plain integer key.
#pragma once

#include <cstdint>
#include <string_view>

namespace zq::residual {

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

inline constexpr int kMaxKeys = 3;
inline constexpr int kConstKey = 0;  // key symbol of a plain integer key

struct Key {
  std::uint8_t sym = 0;  // key symbol, kConstKey for a plain integer
  std::int8_t offset = 0;
};

struct Token {
  Kind kind = Kind::Op;
  std::uint8_t op = 0;     // operator code (Kind::Op)
  std::uint8_t var = 0;    // variable id (Kind::Var)
  std::uint8_t nkeys = 0;  // number of keys (Kind::Var)
  Key keys[kMaxKeys] = {};
  std::int32_t ival = 0;   // integer term
  double rval = 0.0;       // real term
};

// A variable leaf alone: which variable, with which keys.
struct VarRef {
  std::uint8_t var = 0;
  std::uint8_t nkeys = 0;
  Key keys[kMaxKeys] = {};
};

// One residual tree in prefix order, with its variable leaves in the same order.
template <int Cap>
struct Tree {
  static constexpr int kCapacity = Cap;
  static constexpr int kMaxVars = 16;
  Token tok[Cap] = {};
  int count = 0;
  VarRef vars[kMaxVars] = {};
  int nvars = 0;

  constexpr const Token* begin() const { return tok; }
  constexpr const Token* end() const { return tok + count; }
  constexpr const VarRef& var(int k) const { return vars[k]; }
};

namespace detail {

// Raised (as a non-constant expression) when a text does not parse.
inline void ParseError(const char*) {}

template <class Symbols, int Cap>
struct Parser {
  std::string_view s;
  std::size_t p = 0;
  Tree<Cap> out{};

  constexpr void Fail(const char* why) {
    ParseError(why);  // not constexpr: compilation stops here
  }
  constexpr void Skip() {
    while (p < s.size() && s[p] == ' ') ++p;
  }
  constexpr bool Peek(char c) {
    Skip();
    return p < s.size() && s[p] == c;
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
    if (out.count >= Cap) Fail("token capacity exceeded");
    out.tok[out.count++] = t;
  }
  // Inserts an operator before the subtree that starts at position at.
  constexpr void InsertOp(int at, std::uint8_t code) {
    if (out.count >= Cap) Fail("token capacity exceeded");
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

  constexpr Key ParseKey() {
    Skip();
    Key k{};
    if (p < s.size() && IsDigit(s[p])) {
      int v = 0;
      while (p < s.size() && IsDigit(s[p])) v = v * 10 + (s[p++] - '0');
      if (v > 127) Fail("key out of range");
      k.sym = kConstKey;
      k.offset = static_cast<std::int8_t>(v);
      return k;
    }
    std::string_view name = Ident();
    int sym = Symbols::KeySym(name);
    if (sym < 1 || sym > 255) Fail("unknown key symbol");
    k.sym = static_cast<std::uint8_t>(sym);
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
      bool neg = s[p] == '-';
      ++p;
      if (p >= s.size() || !IsDigit(s[p])) Fail("key offset expected");
      int v = 0;
      while (p < s.size() && IsDigit(s[p])) v = v * 10 + (s[p++] - '0');
      if (v > 127) Fail("key offset out of range");
      k.offset = static_cast<std::int8_t>(neg ? -v : v);
    }
    return k;
  }

  constexpr void Leaf() {
    Skip();
    if (p >= s.size()) Fail("operand expected");
    if (IsDigit(s[p]) || (s[p] == '-' && p + 1 < s.size() && IsDigit(s[p + 1]))) {
      Number();
      return;
    }
    if (!IsAlpha(s[p])) Fail("operand expected");
    std::string_view name = Ident();
    if (name == "unary") {
      int at = out.count;
      Expect('(');
      Expr();
      Expect(')');
      InsertOp(at, kOpUnary);
      return;
    }
    Token t{};
    t.kind = Kind::Var;
    if (p < s.size() && s[p] == '(') {
      ++p;
      for (;;) {
        if (t.nkeys >= kMaxKeys) Fail("too many keys");
        t.keys[t.nkeys++] = ParseKey();
        Skip();
        if (p < s.size() && s[p] == ',') {
          ++p;
          continue;
        }
        break;
      }
      Expect(')');
    }
    int id = Symbols::Var(name, t.nkeys);
    if (id < 0 || id > 255) Fail("unknown variable");
    t.var = static_cast<std::uint8_t>(id);
    Push(t);
  }

  constexpr void Expr() {
    Skip();
    if (p < s.size() && s[p] == '(') {
      ++p;
      int at = out.count;
      Expr();
      Skip();
      if (p >= s.size()) Fail("unbalanced parenthesis");
      char c = s[p];
      if (c == ')') {
        ++p;
        if (s.substr(p, 2) == "^2") {
          p += 2;
          InsertOp(at, kOpSquare);
          return;
        }
        Fail("parentheses around a single operand");
      }
      std::uint8_t code = 0;
      if (c == '+') code = kOpAdd;
      else if (c == '-') code = kOpSubtract;
      else if (c == '*') code = kOpMultiply;
      else if (c == '/') code = kOpDivide;
      else Fail("operator expected");
      ++p;
      // An operator stands between blanks, so that a minus sign that touches a digit is always
      // part of a number.
      if (p >= s.size() || s[p] != ' ') Fail("blank expected after operator");
      Expr();
      Expect(')');
      InsertOp(at, code);
      return;
    }
    Leaf();
  }

  static constexpr bool SameVar(const VarRef& a, const VarRef& b) {
    if (a.var != b.var || a.nkeys != b.nkeys) return false;
    for (int k = 0; k < a.nkeys; ++k)
      if (a.keys[k].sym != b.keys[k].sym || a.keys[k].offset != b.keys[k].offset) return false;
    return true;
  }

  constexpr Tree<Cap> Run() {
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
      VarRef ref{};
      ref.var = t.var;
      ref.nkeys = t.nkeys;
      for (int m = 0; m < t.nkeys; ++m) ref.keys[m] = t.keys[m];
      for (int m = 0; m < out.nvars; ++m)
        if (SameVar(out.vars[m], ref)) Fail("leaf occurs twice");
      if (out.nvars >= Tree<Cap>::kMaxVars) Fail("too many variable leaves");
      out.vars[out.nvars++] = ref;
    }
    return out;
  }
};

}  // namespace detail

template <class Symbols, int Cap>
consteval Tree<Cap> ParseResidual(std::string_view text) {
  detail::Parser<Symbols, Cap> parser{text};
  return parser.Run();
}

}  // namespace zq::residual
