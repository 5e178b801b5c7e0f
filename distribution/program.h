// Loop programs: the guards, loops and emissions of one block of a catalogue, as text read at
// compile time.
//
//   if HOXDU > 0: s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn2 ; i ∈ [B+1 : E] → ZQ_Eqn3 ) ;
//   if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn6
//
// Statements:
//   a ; b                       a, then b (a program is such a sequence)
//   ( a ; b )                   a group of statements, as one statement
//   v ∈ SET → a                 a loop: a runs once per element of SET, with v bound to it
//   if COND: a                  a runs when COND holds
//   if COND: a else b           b runs when COND fails ("otherwise" may stand for else)
//   ZQ_EqnN                     one instance of template N with the loop values as they stand
// Sets, each built from host set values when its loop starts:
//   [lo : hi]                   the range lo to hi, empty when hi < lo
//   {x}                         the one-element set holding x
//   {0} ∪ IY ∪ {EY}             node 0, the interior nodes and the end node of an axis ("+" may
//                               stand for ∪)
// Loop variables: i, j, k (nodes along x, y, z), s (section of the block's axis, which also binds
// B, E = B + N and N of that section), e (element), b (element start). A variable is bound only
// inside its loop and cannot be bound twice.
// Integer expressions (+, -, * or ×, parentheses, integers) over the loop variables and over
// values read when used: NS, NE (elements of section s), P (polynomial points) of the block's
// axis; EX, EY, EZ (end nodes); HOXD, HOYD, HOZD and HOXDU, HOYDU, HOZDU (the distribution's
// derivative orders per axis).
// Conditions: expressions compared with =, ≠, <, >, ≤, ≥ (or !=, <=, >=); "name" ∈ INTEGRALS;
// EBC = "Backward" or ≠ (the block axis's element boundary condition, ignoring case); h(s-1) ≠ h,
// h(s+1) = h and the like (section lengths; a length that is not a number is unequal to all);
// joined by "and" and "or" (left to right, stopping early) and "not", with parentheses.
// The ASCII forms "in", "->", "!=", "<=", ">=" may stand for ∈, →, ≠, ≤, ≥.
//
// A program that does not parse, uses a value where it is not bound, or binds a variable twice,
// stops the compilation.
#pragma once

#include <cstdint>
#include <string_view>

#include "distribution/refusal.h"

namespace zq::dist {

inline constexpr int kMaxAxes = 3;
enum Axis : std::uint8_t { kAxisX, kAxisY, kAxisZ };

// Symbols of a loop program. The first ones are bound by loops.
enum Sym : std::uint8_t {
  kSymI,      // node along x
  kSymJ,      // node along y
  kSymK,      // node along z
  kSymS,      // section
  kSymElem,   // e: element
  kSymStart,  // b: element start
  kSymBase,   // B
  kSymEnd,    // E
  kSymCount,  // N
  kBoundSymbols,
  kSymNS = kBoundSymbols,
  kSymNE,
  kSymP,
  kSymEX,
  kSymEY,
  kSymEZ,
  kSymHOXD,
  kSymHOYD,
  kSymHOZD,
  kSymHOXDU,
  kSymHOYDU,
  kSymHOZDU,
  kSymbols
};

constexpr std::uint16_t Bit(int sym) { return static_cast<std::uint16_t>(1u << sym); }

enum class Op : std::uint8_t { Const, Sym, Add, Sub, Mul };
struct Instr {
  Op op = Op::Const;
  std::int32_t v = 0;
};
struct ExprRef {
  std::uint16_t at = 0, len = 0;
};

enum class Cmp : std::uint8_t { Eq, Ne, Lt, Gt, Le, Ge };
enum class CondKind : std::uint8_t { Compare, Lengths, Boundary, Member, And, Or, Not };
struct Cond {
  CondKind kind = CondKind::Compare;
  Cmp cmp = Cmp::Eq;
  ExprRef a{}, b{};          // Compare
  std::int8_t ha = 0, hb = 0;  // Lengths: section offsets of the two sides
  std::int16_t l = -1, r = -1;  // And, Or, Not: operands; Boundary, Member: name
};

enum class NodeKind : std::uint8_t { Seq, If, Loop, Emit };
enum class SetKind : std::uint8_t { Range, One, Closed };
struct Node {
  NodeKind kind = NodeKind::Seq;
  std::uint8_t var = 0;        // Loop: the variable
  SetKind set = SetKind::Range;
  std::uint8_t axis = 0;       // Loop over a closed node set: its axis
  std::int16_t a = -1, b = -1;  // Seq: first kid and count; If: then, else; Loop: body
  std::int16_t cond = -1;      // If
  ExprRef lo{}, hi{};          // Loop: bounds ([lo : hi] or {lo})
  std::uint16_t number = 0;    // Emit: template number
  std::uint16_t bound = 0;     // Emit: the symbols bound where it stands
};

struct Program {
  static constexpr int kNodes = 96, kKids = 96, kConds = 48, kCode = 256, kNames = 12, kNameLength = 16;
  Node nodes[kNodes] = {};
  std::int16_t kids[kKids] = {};
  Cond conds[kConds] = {};
  Instr code[kCode] = {};
  char names[kNames][kNameLength] = {};
  int nnodes = 0, nkids = 0, nconds = 0, ncode = 0, nnames = 0;
  int root = -1;
};

namespace detail {

// A template, so that a failing check is a compile error only where it is reached.
template <int = 0>
struct ProgramParser {
  std::string_view s;
  int dims;
  int axis;
  int block = 0;  // the block's place in its catalogue, for the message of a failure
  std::size_t p = 0;
  Program out{};

  constexpr void Fail(const char* why) { Refuse(why, Place::kBlock, block); }
  constexpr void Skip() {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\t')) ++p;
  }
  constexpr bool Peek(std::string_view w) {
    Skip();
    return s.substr(p, w.size()) == w;
  }
  // A word matches only as a whole word.
  constexpr bool PeekWord(std::string_view w) {
    if (!Peek(w)) return false;
    const std::size_t e = p + w.size();
    return e >= s.size() || !IsWordChar(s[e]);
  }
  constexpr bool Accept(std::string_view w) {
    if (!Peek(w)) return false;
    p += w.size();
    return true;
  }
  constexpr bool AcceptWord(std::string_view w) {
    if (!PeekWord(w)) return false;
    p += w.size();
    return true;
  }
  constexpr void Expect(std::string_view w, const char* why) {
    if (!Accept(w)) Fail(why);
  }
  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || IsDigit(c);
  }
  constexpr std::string_view Word() {
    Skip();
    const std::size_t b = p;
    while (p < s.size() && IsWordChar(s[p])) ++p;
    return s.substr(b, p - b);
  }

  // ∈ → ≠ ≤ ≥ × ∪ and their ASCII forms.
  constexpr bool AcceptIn() { return Accept("\xE2\x88\x88") || AcceptWord("in"); }
  constexpr bool AcceptArrow() { return Accept("\xE2\x86\x92") || Accept("->"); }
  constexpr bool AcceptUnion() { return Accept("\xE2\x88\xAA") || Accept("+"); }

  constexpr int NewNode(const Node& n) {
    if (out.nnodes >= Program::kNodes) Fail("too many statements");
    out.nodes[out.nnodes] = n;
    return out.nnodes++;
  }
  constexpr int NewCond(const Cond& c) {
    if (out.nconds >= Program::kConds) Fail("too many conditions");
    out.conds[out.nconds] = c;
    return out.nconds++;
  }
  constexpr void Emit(Op op, std::int32_t v = 0) {
    if (out.ncode >= Program::kCode) Fail("expressions too long");
    out.code[out.ncode++] = Instr{op, v};
  }
  constexpr int NewName(std::string_view text) {
    if (out.nnames >= Program::kNames || text.size() >= Program::kNameLength) Fail("too many or too long names");
    for (std::size_t k = 0; k < text.size(); ++k) out.names[out.nnames][k] = text[k];
    return out.nnames++;
  }

  // --- expressions ---------------------------------------------------------------------------

  static constexpr int SymbolOf(std::string_view w) {
    constexpr std::string_view names[] = {"i",  "j",  "k",  "s",    "e",    "b",    "B",     "E",     "N",
                                          "NS", "NE", "P",  "EX",   "EY",   "EZ",   "HOXD",  "HOYD",  "HOZD",
                                          "HOXDU", "HOYDU", "HOZDU"};
    static_assert(sizeof(names) / sizeof(names[0]) == kSymbols);
    for (int k = 0; k < kSymbols; ++k)
      if (names[k] == w) return k;
    return -1;
  }

  // Which symbols must be bound for a symbol to have a value here.
  constexpr void Require(int sym, std::uint16_t bound) {
    if (sym < kBoundSymbols && !(bound & Bit(sym))) Fail("a loop variable used outside its loop");
    if (sym == kSymNE && !(bound & Bit(kSymS))) Fail("NE outside a section loop");
    if ((sym == kSymI || sym == kSymJ || sym == kSymK) && sym - kSymI >= dims) Fail("no such axis");
    if ((sym == kSymEX || sym == kSymEY || sym == kSymEZ) && sym - kSymEX >= dims) Fail("no such axis");
    if (sym >= kSymHOXD && sym <= kSymHOZD && sym - kSymHOXD >= dims) Fail("no such axis");
    if (sym >= kSymHOXDU && sym <= kSymHOZDU && sym - kSymHOXDU >= dims) Fail("no such axis");
  }

  constexpr void Primary(std::uint16_t bound) {
    Skip();
    if (p >= s.size()) Fail("value expected");
    if (s[p] == '(') {
      ++p;
      Sum(bound);
      Expect(")", "closing parenthesis expected");
      return;
    }
    bool neg = false;
    if (s[p] == '-') {
      neg = true;
      ++p;
    }
    if (p < s.size() && IsDigit(s[p])) {
      std::int64_t v = 0;
      while (p < s.size() && IsDigit(s[p])) {
        v = v * 10 + (s[p++] - '0');
        if (v > 0x7fffffff) Fail("number out of range");
      }
      Emit(Op::Const, static_cast<std::int32_t>(neg ? -v : v));
      return;
    }
    if (neg) Fail("a minus sign belongs to a number here");
    const int sym = SymbolOf(Word());
    if (sym < 0) Fail("unknown value");
    Require(sym, bound);
    Emit(Op::Sym, sym);
  }
  constexpr void Product(std::uint16_t bound) {
    Primary(bound);
    for (;;) {
      if (Accept("*") || Accept("\xC3\x97")) {
        Primary(bound);
        Emit(Op::Mul);
      } else {
        return;
      }
    }
  }
  constexpr void Sum(std::uint16_t bound) {
    Product(bound);
    for (;;) {
      Skip();
      if (Accept("+")) {
        Product(bound);
        Emit(Op::Add);
      } else if (p < s.size() && s[p] == '-' && !Peek("->")) {
        ++p;
        Product(bound);
        Emit(Op::Sub);
      } else {
        return;
      }
    }
  }
  constexpr ExprRef Expression(std::uint16_t bound) {
    const int at = out.ncode;
    Sum(bound);
    return ExprRef{static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(out.ncode - at)};
  }

  // --- conditions ----------------------------------------------------------------------------

  constexpr bool AcceptCmp(Cmp& c) {
    if (Accept("\xE2\x89\xA0") || Accept("!=")) c = Cmp::Ne;
    else if (Accept("\xE2\x89\xA4") || Accept("<=")) c = Cmp::Le;
    else if (Accept("\xE2\x89\xA5") || Accept(">=")) c = Cmp::Ge;
    else if (Accept("=")) c = Cmp::Eq;
    else if (Accept("<")) c = Cmp::Lt;
    else if (Accept(">")) c = Cmp::Gt;
    else return false;
    return true;
  }
  constexpr Cmp EqualityCmp() {
    Cmp c{};
    if (!AcceptCmp(c) || (c != Cmp::Eq && c != Cmp::Ne)) Fail("= or ≠ expected");
    return c;
  }
  constexpr std::string_view Quoted() {
    Expect("\"", "quoted name expected");
    const std::size_t b = p;
    while (p < s.size() && s[p] != '"') ++p;
    if (p >= s.size()) Fail("unterminated name");
    return s.substr(b, p++ - b);
  }
  // h, h(s), h(s+1), h(s-1): the section offset.
  constexpr std::int8_t Length(std::uint16_t bound) {
    if (!AcceptWord("h")) Fail("h expected");
    if (!(bound & Bit(kSymS))) Fail("h outside a section loop");
    if (!Accept("(")) return 0;
    if (Word() != "s") Fail("the key of h is s with an offset");
    int off = 0;
    if (Accept("+")) off = 1;
    else if (Accept("-")) off = -1;
    if (off != 0) {
      Skip();
      if (p >= s.size() || !IsDigit(s[p])) Fail("offset expected");
      off *= s[p++] - '0';
    }
    Expect(")", "closing parenthesis expected");
    return static_cast<std::int8_t>(off);
  }
  // Whether the parenthesis at p opens a condition rather than an expression.
  constexpr bool ParenthesisHoldsCondition() {
    int depth = 0;
    for (std::size_t q = p; q < s.size(); ++q) {
      const char c = s[q];
      if (c == '(') ++depth;
      else if (c == ')') {
        if (--depth == 0) return false;
      } else if (depth == 1) {
        const std::string_view rest = s.substr(q);
        for (std::string_view w : {"=", "<", ">", "!", "\xE2\x89", "\xE2\x88\x88", "\""})
          if (rest.substr(0, w.size()) == w) return true;
        if ((q == 0 || !IsWordChar(s[q - 1])) &&
            (rest.substr(0, 4) == "and " || rest.substr(0, 3) == "or " || rest.substr(0, 4) == "not "))
          return true;
      }
    }
    return false;
  }
  constexpr int Atom(std::uint16_t bound) {
    Cond c{};
    if (Peek("\"")) {
      c.kind = CondKind::Member;
      c.l = static_cast<std::int16_t>(NewName(Quoted()));
      if (!AcceptIn()) Fail("∈ expected");
      if (Word() != "INTEGRALS") Fail("INTEGRALS expected");
      return NewCond(c);
    }
    if (AcceptWord("EBC")) {
      c.kind = CondKind::Boundary;
      c.cmp = EqualityCmp();
      c.l = static_cast<std::int16_t>(NewName(Quoted()));
      return NewCond(c);
    }
    if (PeekWord("h")) {
      c.kind = CondKind::Lengths;
      c.ha = Length(bound);
      c.cmp = EqualityCmp();
      c.hb = Length(bound);
      return NewCond(c);
    }
    c.kind = CondKind::Compare;
    c.a = Expression(bound);
    if (!AcceptCmp(c.cmp)) Fail("comparison expected");
    c.b = Expression(bound);
    return NewCond(c);
  }
  constexpr int Unit(std::uint16_t bound) {
    if (AcceptWord("not")) {
      Cond c{};
      c.kind = CondKind::Not;
      c.l = static_cast<std::int16_t>(Unit(bound));
      return NewCond(c);
    }
    if (Peek("(") && ParenthesisHoldsCondition()) {
      ++p;
      const int c = Condition(bound);
      Expect(")", "closing parenthesis expected");
      return c;
    }
    return Atom(bound);
  }
  // Operands joined by a word, left to right: a and b and c.
  constexpr int Joined(std::uint16_t bound, std::string_view word, CondKind kind,
                       int (ProgramParser::*operand)(std::uint16_t)) {
    int c = (this->*operand)(bound);
    while (AcceptWord(word)) {
      Cond n{};
      n.kind = kind;
      n.l = static_cast<std::int16_t>(c);
      n.r = static_cast<std::int16_t>((this->*operand)(bound));
      c = NewCond(n);
    }
    return c;
  }
  constexpr int Conjunction(std::uint16_t bound) { return Joined(bound, "and", CondKind::And, &ProgramParser::Unit); }
  constexpr int Condition(std::uint16_t bound) {
    return Joined(bound, "or", CondKind::Or, &ProgramParser::Conjunction);
  }

  // --- statements ----------------------------------------------------------------------------

  constexpr int Sequence(std::uint16_t bound) {
    int items[Program::kKids] = {};
    int n = 0;
    do {
      if (n >= Program::kKids) Fail("too many statements in a sequence");
      items[n++] = Statement(bound);
    } while (Accept(";"));
    if (n == 1) return items[0];
    if (out.nkids + n > Program::kKids) Fail("too many statements");
    Node seq{};
    seq.kind = NodeKind::Seq;
    seq.a = static_cast<std::int16_t>(out.nkids);
    seq.b = static_cast<std::int16_t>(n);
    for (int k = 0; k < n; ++k) out.kids[out.nkids++] = static_cast<std::int16_t>(items[k]);
    return NewNode(seq);
  }

  constexpr int Statement(std::uint16_t bound) {
    if (Accept("(")) {
      const int seq = Sequence(bound);
      Expect(")", "closing parenthesis expected");
      return seq;
    }
    if (AcceptWord("if")) {
      Node n{};
      n.kind = NodeKind::If;
      n.cond = static_cast<std::int16_t>(Condition(bound));
      Expect(":", "colon expected after a condition");
      n.a = static_cast<std::int16_t>(Statement(bound));
      if (AcceptWord("else") || AcceptWord("otherwise")) n.b = static_cast<std::int16_t>(Statement(bound));
      return NewNode(n);
    }
    const std::size_t at = p;
    const std::string_view w = Word();
    if (w.substr(0, 6) == "ZQ_Eqn") {
      int number = 0;
      if (w.size() == 6) Fail("template number expected");
      for (std::size_t k = 6; k < w.size(); ++k) {
        if (!IsDigit(w[k])) Fail("template number expected");
        number = number * 10 + (w[k] - '0');
        if (number > 65535) Fail("template number out of range");
      }
      Node n{};
      n.kind = NodeKind::Emit;
      n.number = static_cast<std::uint16_t>(number);
      n.bound = bound;
      return NewNode(n);
    }
    const int var = SymbolOf(w);
    if (var < 0 || var >= kSymBase) {
      p = at;
      Fail("statement expected");
    }
    if (bound & Bit(var)) Fail("a loop variable bound twice");
    if (var <= kSymK && var - kSymI >= dims) Fail("no such axis");
    if (!AcceptIn()) Fail("∈ expected");
    Node n{};
    n.kind = NodeKind::Loop;
    n.var = static_cast<std::uint8_t>(var);
    if (Accept("[")) {
      n.set = SetKind::Range;
      n.lo = Expression(bound);
      Expect(":", "colon expected in a range");
      n.hi = Expression(bound);
      Expect("]", "closing bracket expected");
    } else if (Accept("{")) {
      n.set = SetKind::One;
      n.lo = Expression(bound);
      Expect("}", "closing brace expected");
      if (AcceptUnion()) {
        // {0} ∪ IA ∪ {EA}
        n.set = SetKind::Closed;
        if (n.lo.len != 1 || out.code[n.lo.at].op != Op::Const || out.code[n.lo.at].v != 0)
          Fail("a closed node set starts with {0}");
        const std::string_view interior = Word();
        if (interior.size() != 2 || interior[0] != 'I' || interior[1] < 'X' || interior[1] > 'Z')
          Fail("IX, IY or IZ expected");
        n.axis = static_cast<std::uint8_t>(interior[1] - 'X');
        if (n.axis >= dims) Fail("no such axis");
        if (!AcceptUnion()) Fail("∪ expected");
        Expect("{", "{E.} expected");
        const std::string_view end = Word();
        if (end.size() != 2 || end[0] != 'E' || end[1] != interior[1]) Fail("the end node of the same axis expected");
        Expect("}", "closing brace expected");
      }
    } else {
      Fail("a set expected");
    }
    if (!AcceptArrow()) Fail("→ expected after a loop's set");
    std::uint16_t inner = static_cast<std::uint16_t>(bound | Bit(var));
    if (var == kSymS) inner = static_cast<std::uint16_t>(inner | Bit(kSymBase) | Bit(kSymEnd) | Bit(kSymCount));
    n.a = static_cast<std::int16_t>(Statement(inner));
    return NewNode(n);
  }

  constexpr Program Run() {
    if (axis >= dims) Fail("the block's axis is not an axis of the catalogue");
    out.root = Sequence(0);
    Skip();
    if (p != s.size()) Fail("text after the program");
    return out;
  }
};

}  // namespace detail

// dims: the axes of the catalogue; axis: the block's own axis (sections, elements, EBC); block:
// its place in the catalogue, counted from 1, named where the text fails (0: none).
consteval Program ParseProgram(std::string_view text, int dims, int axis, int block = 0) {
  detail::ProgramParser<> parser{text, dims, axis, block};
  return parser.Run();
}

}  // namespace zq::dist
