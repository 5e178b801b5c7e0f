// Layout of the one-dimensional equation catalogue and the walker that runs it.
//
// A method block is three lists of items (first derivatives, second derivatives, integrals). An
// item is a guard, a loop and the templates it writes, in order; an element loop holds a list of
// items of its own, run once per element with j bound. Items chain like if / else if: an item
// marked Else runs only when no earlier item of its chain ran.
//
// The walker reads everything it tests through a context, at the moment it tests it, so the
// same walker serves the structure pass, the expression pass and the tests; the context also
// builds the loops (host set values and iterators) and receives every instance.
#pragma once

#include <cstdint>

#include "distribution1d/catalogue1d.h"

namespace zq::d1 {

enum class Cond : std::uint8_t {
  Always,
  SIs1,                // s == 1
  SNot1,               // s != 1
  SIsNS,               // s == NS
  SNotNS,              // s != NS
  SIs1OrHoxduAbove1,   // s == 1, or else HOXDU > 1
  SIsNSOrHoxduAbove1,  // s == NS, or else HOXDU > 1
  PrevLengthDiffers,   // h(s-1) and h unequal or unordered
  NextLengthDiffers,   // h(s+1) and h unequal or unordered
  SIs1AndBackward,     // s == 1, and then Backward
  SIsNSAndForward,     // s == NS, and then Forward
  Backward,
  BoundaryBackward,    // HOXD == 2, Backward and j != 0
  BoundaryForward,     // HOXD == 2, Forward and the element's last node (j + arg) is not the
                       // domain's last node
};

enum class Chain : std::uint8_t { New, Else };
enum class Loop : std::uint8_t { Once, Nodes, Elements };

// A node-range bound: key symbol B or E plus an offset.
struct Bound {
  std::uint8_t sym = kKeyB;
  std::int8_t offset = 0;
};

struct Item {
  Chain chain = Chain::New;
  Cond cond = Cond::Always;
  Loop loop = Loop::Once;
  Bound first{}, last{};          // Loop::Nodes: i over [first : last]
  std::uint8_t tmpl[4] = {};      // templates written per pass of the loop, in order
  std::uint8_t ntmpl = 0;
  const Item* body = nullptr;     // Loop::Elements: the items run per element
  std::uint8_t nbody = 0;
  std::int8_t arg = 0;            // Cond::BoundaryForward: offset of the element's last node
};

struct ItemList {
  const Item* items = nullptr;
  std::uint8_t count = 0;
};

enum class BlockKind : std::uint8_t { FiniteDifference, Collocation };

struct Block {
  const char* name;
  std::uint8_t group;  // offset to FirstGroup
  BlockKind kind;
  ItemList first, second, integral;
};

// Group of the integral start equation, template 1.
inline constexpr int kIntegralStartGroup = 1;
inline constexpr int kIntegralStartTemplate = 1;

namespace layout {

constexpr Bound B(int off = 0) { return Bound{kKeyB, static_cast<std::int8_t>(off)}; }
constexpr Bound E(int off = 0) { return Bound{kKeyE, static_cast<std::int8_t>(off)}; }

struct Tmpls {
  std::uint8_t t[4] = {};
  std::uint8_t n = 0;
  constexpr Tmpls(int a) : t{static_cast<std::uint8_t>(a)}, n(1) {}
  constexpr Tmpls(int a, int b)
      : t{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}, n(2) {}
  constexpr Tmpls(int a, int b, int c)
      : t{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c)},
        n(3) {}
  constexpr Tmpls(int a, int b, int c, int d)
      : t{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
          static_cast<std::uint8_t>(d)},
        n(4) {}
};

constexpr Item Make(Chain chain, Cond cond, Loop loop, Bound f, Bound l, Tmpls t) {
  Item it{};
  it.chain = chain;
  it.cond = cond;
  it.loop = loop;
  it.first = f;
  it.last = l;
  for (int k = 0; k < t.n; ++k) it.tmpl[k] = t.t[k];
  it.ntmpl = t.n;
  return it;
}
// Templates once, in order, when cond holds.
constexpr Item Once(Tmpls t) { return Make(Chain::New, Cond::Always, Loop::Once, {}, {}, t); }
constexpr Item If(Cond c, Tmpls t) { return Make(Chain::New, c, Loop::Once, {}, {}, t); }
constexpr Item ElseIf(Cond c, Tmpls t) { return Make(Chain::Else, c, Loop::Once, {}, {}, t); }
constexpr Item Else(Tmpls t) { return Make(Chain::Else, Cond::Always, Loop::Once, {}, {}, t); }
// A node loop i over [f : l].
constexpr Item Nodes(Bound f, Bound l, Tmpls t) {
  return Make(Chain::New, Cond::Always, Loop::Nodes, f, l, t);
}
constexpr Item ElseNodes(Bound f, Bound l, Tmpls t) {
  return Make(Chain::Else, Cond::Always, Loop::Nodes, f, l, t);
}
// The element loop over [1 : NUMELEMENTS(s)] with j bound, running body per element.
template <std::size_t N>
constexpr Item PerElement(const Item (&body)[N]) {
  Item it{};
  it.loop = Loop::Elements;
  it.body = body;
  it.nbody = static_cast<std::uint8_t>(N);
  return it;
}
constexpr Item ForwardBoundary(int lastOffset, Tmpls t) {
  Item it = Make(Chain::Else, Cond::BoundaryForward, Loop::Once, {}, {}, t);
  it.arg = static_cast<std::int8_t>(lastOffset);
  return it;
}
template <std::size_t N>
constexpr ItemList List(const Item (&items)[N]) {
  return ItemList{items, static_cast<std::uint8_t>(N)};
}

using enum Cond;

// "BFD1"
inline constexpr Item kBfd1First[] = {If(SIs1, 2), Nodes(B(1), E(), 3)};
inline constexpr Item kBfd1Second[] = {Nodes(B(1), E(-1), 4), If(SNot1, 5)};
inline constexpr Item kBfd1Integral[] = {Nodes(B(), E(-1), 6)};
// "BFD2"
inline constexpr Item kBfd2First[] = {If(SIs1, 7), Once(8), Nodes(B(2), E(), 9)};
inline constexpr Item kBfd2Second[] = {Nodes(B(1), E(-1), 10), If(SNot1, 11)};
inline constexpr Item kBfd2Element[] = {Once({12, 13})};
inline constexpr Item kBfd2Integral[] = {PerElement(kBfd2Element)};
// "FFD1"
inline constexpr Item kFfd1First[] = {Nodes(B(), E(-1), 14), If(SIsNS, 15)};
inline constexpr Item kFfd1Second[] = {Nodes(B(1), E(-1), 16), If(SNotNS, 17)};
inline constexpr Item kFfd1Integral[] = {Nodes(B(), E(-1), 18)};
// "FFD2"
inline constexpr Item kFfd2First[] = {Nodes(B(), E(-2), 19), Once(20), If(SIsNS, 21)};
inline constexpr Item kFfd2Second[] = {Nodes(B(1), E(-1), 22), If(SNotNS, 23)};
inline constexpr Item kFfd2Element[] = {Once({24, 25})};
inline constexpr Item kFfd2Integral[] = {PerElement(kFfd2Element)};
// "CFD2"
inline constexpr Item kCfd2First[] = {If(SIs1, 26), Nodes(B(1), E(-1), 27),
                                      If(SIsNSOrHoxduAbove1, 28), Else(29)};
inline constexpr Item kCfd2Second[] = {Nodes(B(1), E(-1), 30), If(SNot1, 31)};
inline constexpr Item kCfd2Element[] = {Once({32, 33})};
inline constexpr Item kCfd2Integral[] = {PerElement(kCfd2Element)};
// "CFD4"
inline constexpr Item kCfd4First[] = {
    If(SIs1OrHoxduAbove1, {34, 35}), ElseIf(PrevLengthDiffers, 36), Else(37),
    Nodes(B(2), E(-2), 38),
    If(SIsNSOrHoxduAbove1, {39, 40}), ElseIf(NextLengthDiffers, {41, 42}),
    ElseNodes(E(-1), E(), 43)};
inline constexpr Item kCfd4Second[] = {Once(44), Nodes(B(2), E(-2), 45), Once(46)};
inline constexpr Item kCfd4Element[] = {Once({47, 48, 49, 50})};
inline constexpr Item kCfd4Integral[] = {PerElement(kCfd4Element)};
// "UBFD4"
inline constexpr Item kUbfd4First[] = {If(SIs1, 51), Once({52, 53}), Nodes(B(3), E(-1), 54),
                                       Once(55)};
inline constexpr Item kUbfd4Second[] = {Once({56, 57}), Nodes(B(3), E(-1), 58), If(SNot1, 59)};
inline constexpr Item kUbfd4Element[] = {Once({60, 61, 62, 63})};
inline constexpr Item kUbfd4Integral[] = {PerElement(kUbfd4Element)};
// "OCFE2"
inline constexpr Item kOcfe2FirstElement[] = {Once(66), If(Backward, 67), Else(68)};
inline constexpr Item kOcfe2First[] = {If(SIs1AndBackward, 64), ElseIf(SIsNSAndForward, 65),
                                       PerElement(kOcfe2FirstElement)};
inline constexpr Item kOcfe2SecondElement[] = {If(BoundaryBackward, 69), ForwardBoundary(2, 70),
                                               Once(71)};
inline constexpr Item kOcfe2Second[] = {PerElement(kOcfe2SecondElement)};
inline constexpr Item kOcfe2Element[] = {Once({72, 73})};
inline constexpr Item kOcfe2Integral[] = {PerElement(kOcfe2Element)};
// "OCFE3"
inline constexpr Item kOcfe3FirstElement[] = {Once({76, 77}), If(Backward, 78), Else(79)};
inline constexpr Item kOcfe3First[] = {If(SIs1AndBackward, 74), ElseIf(SIsNSAndForward, 75),
                                       PerElement(kOcfe3FirstElement)};
inline constexpr Item kOcfe3SecondElement[] = {If(BoundaryBackward, 80), ForwardBoundary(3, 81),
                                               Once({82, 83})};
inline constexpr Item kOcfe3Second[] = {PerElement(kOcfe3SecondElement)};
inline constexpr Item kOcfe3Element[] = {Once({84, 85, 86})};
inline constexpr Item kOcfe3Integral[] = {PerElement(kOcfe3Element)};
// "OCFE4"
inline constexpr Item kOcfe4FirstElement[] = {Once({89, 90, 91}), If(Backward, 92), Else(93)};
inline constexpr Item kOcfe4First[] = {If(SIs1AndBackward, 87), ElseIf(SIsNSAndForward, 88),
                                       PerElement(kOcfe4FirstElement)};
inline constexpr Item kOcfe4SecondElement[] = {If(BoundaryBackward, 94), ForwardBoundary(4, 95),
                                               Once({96, 97, 98})};
inline constexpr Item kOcfe4Second[] = {PerElement(kOcfe4SecondElement)};
inline constexpr Item kOcfe4Element[] = {Once({99, 100, 101, 102})};
inline constexpr Item kOcfe4Integral[] = {PerElement(kOcfe4Element)};

}  // namespace layout

// The ten method blocks in catalogue order.
inline constexpr Block kBlocks[] = {
    {"BFD1", 2, BlockKind::FiniteDifference, layout::List(layout::kBfd1First),
     layout::List(layout::kBfd1Second), layout::List(layout::kBfd1Integral)},
    {"BFD2", 3, BlockKind::FiniteDifference, layout::List(layout::kBfd2First),
     layout::List(layout::kBfd2Second), layout::List(layout::kBfd2Integral)},
    {"FFD1", 4, BlockKind::FiniteDifference, layout::List(layout::kFfd1First),
     layout::List(layout::kFfd1Second), layout::List(layout::kFfd1Integral)},
    {"FFD2", 5, BlockKind::FiniteDifference, layout::List(layout::kFfd2First),
     layout::List(layout::kFfd2Second), layout::List(layout::kFfd2Integral)},
    {"CFD2", 6, BlockKind::FiniteDifference, layout::List(layout::kCfd2First),
     layout::List(layout::kCfd2Second), layout::List(layout::kCfd2Integral)},
    {"CFD4", 7, BlockKind::FiniteDifference, layout::List(layout::kCfd4First),
     layout::List(layout::kCfd4Second), layout::List(layout::kCfd4Integral)},
    {"UBFD4", 8, BlockKind::FiniteDifference, layout::List(layout::kUbfd4First),
     layout::List(layout::kUbfd4Second), layout::List(layout::kUbfd4Integral)},
    {"OCFE2", 9, BlockKind::Collocation, layout::List(layout::kOcfe2First),
     layout::List(layout::kOcfe2Second), layout::List(layout::kOcfe2Integral)},
    {"OCFE3", 10, BlockKind::Collocation, layout::List(layout::kOcfe3First),
     layout::List(layout::kOcfe3Second), layout::List(layout::kOcfe3Integral)},
    {"OCFE4", 11, BlockKind::Collocation, layout::List(layout::kOcfe4First),
     layout::List(layout::kOcfe4Second), layout::List(layout::kOcfe4Integral)},
};
inline constexpr int kBlockCount = sizeof(kBlocks) / sizeof(kBlocks[0]);

// Values of the key symbols for one instance: kBinding[sym] is the value of that symbol.
struct Binding {
  int v[kKeyCount] = {};
  constexpr int Key(residual::Key k) const { return v[k.sym] + k.offset; }
};

// The walker. Ctx provides, each read at the moment it is called:
//   bool Idx()                       "idx" is requested
//   bool Method(const char* name)    the domain's method text equals name, ignoring case
//   bool Backward(), Forward()       the element boundary condition
//   int Hoxdu(), Hoxd(), NumSections(), Base(s), NodeCount(s), NumElements(s), PolyPoints()
//   bool LengthsDiffer(s1, s2)       the lengths of sections s1 and s2, read in that order,
//                                    compare unequal or unordered
//   void ForRange(a, b, fn)          fn(k) for k over the host's range [a : b]
//   void ForOne(v, fn)               fn(v) through a host set holding v alone
//   void Emit(const Template&, int group, const Binding&)
template <class Ctx>
class Walker {
 public:
  explicit Walker(Ctx& ctx) : c_(ctx) {}

  void Run() {
    if (c_.Idx()) {
      Binding b{};
      c_.Emit(kTemplates[kIntegralStartTemplate - 1], kIntegralStartGroup, b);
    }
    for (const Block& block : kBlocks) {
      // Each block makes its own test; at most one matches.
      if (!c_.Method(block.name)) continue;
      group_ = block.group;
      if (block.kind == BlockKind::FiniteDifference)
        RunFiniteDifference(block);
      else
        RunCollocation(block);
    }
  }

 private:
  void RunFiniteDifference(const Block& block) {
    if (c_.Hoxdu() > 0) Sections(block.first);
    if (c_.Hoxdu() > 1) Sections(block.second);
    if (c_.Idx()) Sections(block.integral);
  }

  void Sections(const ItemList& list) {
    c_.ForRange(1, c_.NumSections(), [&](int s) {
      Binding b = SectionBinding(s);
      RunItems(list.items, list.count, b);
    });
  }

  void RunCollocation(const Block& block) {
    c_.ForRange(1, c_.NumSections(), [&](int s) {
      Binding b = SectionBinding(s);
      if (c_.Hoxdu() > 0) RunItems(block.first.items, block.first.count, b);
      if (c_.Hoxdu() > 1) RunItems(block.second.items, block.second.count, b);
      if (c_.Idx()) RunItems(block.integral.items, block.integral.count, b);
    });
  }

  Binding SectionBinding(int s) {
    Binding b{};
    b.v[kKeyS] = s;
    b.v[kKeyB] = c_.Base(s);
    b.v[kKeyE] = b.v[kKeyB] + c_.NodeCount(s);
    return b;
  }

  void RunItems(const Item* items, int count, Binding& b) {
    bool chainTaken = false;
    for (int k = 0; k < count; ++k) {
      const Item& it = items[k];
      if (it.chain == Chain::New) chainTaken = false;
      else if (chainTaken) continue;
      if (!Holds(it, b)) continue;
      chainTaken = true;
      switch (it.loop) {
        case Loop::Once:
          EmitAll(it, b);
          break;
        case Loop::Nodes:
          c_.ForRange(b.v[it.first.sym] + it.first.offset, b.v[it.last.sym] + it.last.offset,
                      [&](int i) {
                        b.v[kKeyI] = i;
                        EmitAll(it, b);
                      });
          break;
        case Loop::Elements:
          c_.ForRange(1, c_.NumElements(b.v[kKeyS]), [&](int e) {
            int j = b.v[kKeyB] + (e - 1) * (c_.PolyPoints() + 1);
            c_.ForOne(j, [&](int jj) {
              b.v[kKeyJ] = jj;
              RunItems(it.body, it.nbody, b);
            });
          });
          break;
      }
    }
  }

  void EmitAll(const Item& it, const Binding& b) {
    for (int k = 0; k < it.ntmpl; ++k) c_.Emit(kTemplates[it.tmpl[k] - 1], group_, b);
  }

  bool Holds(const Item& it, const Binding& b) {
    const int s = b.v[kKeyS];
    switch (it.cond) {
      case Cond::Always: return true;
      case Cond::SIs1: return s == 1;
      case Cond::SNot1: return s != 1;
      case Cond::SIsNS: return s == c_.NumSections();
      case Cond::SNotNS: return s != c_.NumSections();
      case Cond::SIs1OrHoxduAbove1: return s == 1 || c_.Hoxdu() > 1;
      case Cond::SIsNSOrHoxduAbove1: return s == c_.NumSections() || c_.Hoxdu() > 1;
      case Cond::PrevLengthDiffers: return c_.LengthsDiffer(s - 1, s);
      case Cond::NextLengthDiffers: return c_.LengthsDiffer(s + 1, s);
      case Cond::SIs1AndBackward: return s == 1 && c_.Backward();
      case Cond::SIsNSAndForward: return s == c_.NumSections() && c_.Forward();
      case Cond::Backward: return c_.Backward();
      case Cond::BoundaryBackward: return c_.Hoxd() == 2 && c_.Backward() && b.v[kKeyJ] != 0;
      case Cond::BoundaryForward:
        // Every element end but the domain's last node, internal section junctions included,
        // so that Forward gives each element boundary its slope-continuity equation as
        // Backward does.
        return c_.Hoxd() == 2 && c_.Forward() &&
               (b.v[kKeyJ] + it.arg != b.v[kKeyE] || s != c_.NumSections());
    }
    return false;
  }

  Ctx& c_;
  int group_ = 0;
};

template <class Ctx>
void WalkCatalogue(Ctx& ctx) {
  Walker<Ctx>(ctx).Run();
}

}  // namespace zq::d1
