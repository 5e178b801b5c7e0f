// The domain's numbered assignment program: method defaults, sections, node counts, numbering,
// interior sets and node positions. Every value carries (b, a, k), k the statement's number.
//
// The real arithmetic follows the statements' operation order exactly, so that node positions
// are reproducible to the bit; nothing here may be reassociated or contracted.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "domains/conversion.h"
#include "domains/domain.h"
#include "domains/methods.h"

static_assert(std::numeric_limits<double>::is_iec559, "divisions by zero must give IEEE infinities");

namespace {

using zq::domains::RoundToInt;
using zq::domains::TruncToInt;
using SectionArray = ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>;
using NodeArray = ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>;

// [first : last] from 64-bit bounds. Empty whenever last < first (the host would read a last bound
// of INT_MIN as "first alone", which no statement means); bounds beyond int are cut to it.
ZQ_IntSetValue Range(long long first, long long last) {
  if (last < first || first > INT_MAX || last < INT_MIN) return ZQ_IntSetValue(1, 0);
  return ZQ_IntSetValue(static_cast<int>(std::max<long long>(first, INT_MIN)),
                        static_cast<int>(std::min<long long>(last, INT_MAX)));
}

template <class V>
void Put(ZQ_VarParamProp& target, const V& value, int b, int a, int k) {
  ZQ_Value v(value, static_cast<unsigned>(b), static_cast<unsigned>(a), k);
  target.Assign(&v);  // the status is the host's business
}

ZQ_REALPARAMETER* RealOf(ZQ_Virtual<ZQ_REALPARAMETER>& holder) {
  return static_cast<ZQ_REALPARAMETER*>(holder.VirtualLink());
}

// Statement 31's node count: the least multiple of NP + 1 not below n, formed in 64 bits. A count
// beyond int becomes the largest multiple of NP + 1 that int holds.
int WholeElements(int n, int np) {
  const long long width = static_cast<long long>(np) + 1;
  const int elements = TruncToInt(static_cast<double>(static_cast<long long>(n) + np) / static_cast<double>(width));
  long long count = static_cast<long long>(elements) * width;
  if (count > INT_MAX || count < INT_MIN) {
    const long long step = width < 0 ? -width : width;
    const long long most = (INT_MAX / step) * step;
    count = count > 0 ? most : -most;
  }
  return static_cast<int>(count);
}

}  // namespace

ZQ_SECTIONDATAMODEL* ZQ_DOMAIN::Section(int s) {
  auto* sections = static_cast<SectionArray*>(SECTION.VirtualLink());
  return sections ? static_cast<ZQ_SECTIONDATAMODEL*>(sections->Find(s)) : nullptr;
}

ZQ_REALPARAMETER* ZQ_DOMAIN::PolyPoint(int q) { return static_cast<ZQ_REALPARAMETER*>(POLYPOINT.Find(q)); }

bool ZQ_DOMAIN::IsMethod(const char* name) { return SUValue::CompareCI(name, DISCRETIZATIONMETHOD.v()) == 0; }

const zq::domains::Method* ZQ_DOMAIN::CurrentMethod() {
  return zq::domains::FindMethod([this](const char* name) { return IsMethod(name); });
}

bool ZQ_DOMAIN::IsEqualSpacingMethod() {
  const zq::domains::Method* method = CurrentMethod();
  return method && method->equalSpacing;
}

// Statements 1 to 3, before and after the parameter statements. Values that give no grid (the host
// keeps what the user fixed) are placed as they stand, but the run is no success.
bool ZQ_DOMAIN::IndexSetStatements(int a, int b, int pass) {
  {
    ZQ_Value v(Range(1, NUMSECTIONS.v()), static_cast<unsigned>(b), static_cast<unsigned>(a), 1);
    InitialiseInternalIndexSet(ZQ_SECTION_SET1, &v, pass);
  }
  {
    ZQ_Value v(Range(0, ENDNODE.v()), static_cast<unsigned>(b), static_cast<unsigned>(a), 2);
    InitialiseInternalIndexSet(ZQ_VALUE_SET1, &v, pass);
  }
  {
    ZQ_Value v(Range(1, NUMPOLYPOINTS.v()), static_cast<unsigned>(b), static_cast<unsigned>(a), 3);
    InitialiseInternalIndexSet(ZQ_POLYPOINT_SET1, &v, pass);
  }
  return pass == 0 || Honourable();
}

// Statements 4 to 48. When the host cannot make an element that a statement needs (no memory),
// the run's remaining parameter statements are left out and the run reports it (false); the
// second index-set pass still runs.
bool ZQ_DOMAIN::ParameterStatements(int a, int b) {
  ZQ_REALPARAMETER* length = RealOf(LENGTH);
  ZQ_REALPARAMETER* spacing = RealOf(SPACINGPREFERENCE);
  if (!length || !spacing) return false;
  Put(*length, 1.0, b, a, 4);
  Put(*spacing, (0.125 * RealOf(LENGTH)->v()) / static_cast<double>(NUMSECTIONS.v()), b, a, 5);
  if (!MethodDefaults(a, b)) return false;
  Put(HIGHESTORDERDERIVATIVE, 1, b, a, 24);
  ZQ_SECTIONDATAMODEL* first = Section(1);
  if (!first || !RealOf(first->LOCATION)) return false;
  Put(*RealOf(first->LOCATION), 0.0, b, a, 25);

  // Statement 26 for every later section, ahead of the section loop: the loop's statement 29
  // reads the next section's location, which must already be this run's (or the one that the
  // host keeps for the user) for a single run to give the right section lengths.
  {
    ZQ_IntegerSetIter s(Range(2, NUMSECTIONS.v()));
    while (s.Next()) {
      ZQ_SECTIONDATAMODEL* section = Section(*s);
      if (!section || !RealOf(section->LOCATION)) return false;
      const double loc1 = RealOf(Section(1)->LOCATION)->v();
      Put(*RealOf(section->LOCATION),
          loc1 + ((static_cast<double>(*s - 1) * RealOf(LENGTH)->v()) / static_cast<double>(NUMSECTIONS.v())), b, a,
          26);
    }
  }

  {
    ZQ_IntegerSetIter s(Range(1, NUMSECTIONS.v()));
    SectionSum below;
    while (s.Next())
      if (!SectionStatements(a, b, s, below)) return false;
  }

  Put(INTERIOR, UnionFn00000000054399E0(), b, a, 41);
  if (HIGHESTORDERDERIVATIVE.v() < 2)
    Put(INTERIOR, Range(1, static_cast<long long>(TruncToInt(Sigma00000000054399A0())) - 1), b, a, 42);
  Put(ENDNODE, TruncToInt(Sigma000000000543A8A0()), b, a, 43);
  return NodePositions(a, b);
}

// Values within their declared bounds give the program's grid whatever it makes of them, but for
// more points than the method has positions for: the points without one stay where the host holds
// them (0 unless set), on top of other nodes. Values outside the bounds (an unknown method, no
// sections, fewer than no points) only a host that keeps them against its own refusal lets through.
bool ZQ_DOMAIN::Honourable() {
  const zq::domains::Method* method = CurrentMethod();
  return method && NUMSECTIONS.v() >= 1 && NUMPOLYPOINTS.v() >= 0 && NUMPOLYPOINTS.v() <= method->points;
}

// Statements 6 to 23: the least node count and the inner points that the method implies. A
// method outside the ten leaves all of them as they are.
bool ZQ_DOMAIN::MethodDefaults(int a, int b) {
  const zq::domains::Method* method = CurrentMethod();
  if (!method) return true;
  Put(MINNODECOUNT, method->leastNodes, b, a, method->leastNodesStatement);
  if (method->pointsStatement == 0) return true;
  Put(NUMPOLYPOINTS, method->points, b, a, method->pointsStatement);
  for (int q = 1; q <= method->points; ++q) {
    ZQ_REALPARAMETER* point = PolyPoint(q);
    if (!point) return false;
    Put(*point, method->positions[q - 1], b, a, method->pointsStatement + q);
  }
  return true;
}

// Statements 27 to 40 for the section at which s stands.
bool ZQ_DOMAIN::SectionStatements(int a, int b, ZQ_IntegerSetIter& s, SectionSum& below) {
  ZQ_SECTIONDATAMODEL* section = Section(*s);
  if (!section || !RealOf(section->LOCATION) || !RealOf(section->SPACINGPREFERENCE) || !RealOf(section->SPACINGUSED))
    return false;
  ZQ_SECTIONDATAMODEL& sec = *section;

  Put(*RealOf(sec.SPACINGPREFERENCE), RealOf(SPACINGPREFERENCE)->v(), b, a, 27);

  if (*s == NUMSECTIONS.v()) {
    Put(sec.LENGTH, (RealOf(Section(1)->LOCATION)->v() + RealOf(LENGTH)->v()) - RealOf(sec.LOCATION)->v(), b, a, 28);
  } else {
    ZQ_SECTIONDATAMODEL* next = Section(*s + 1);
    if (!next || !RealOf(next->LOCATION)) return false;
    Put(sec.LENGTH, RealOf(next->LOCATION)->v() - RealOf(sec.LOCATION)->v(), b, a, 29);
  }

  const int n = RoundToInt(sec.LENGTH.v() / RealOf(sec.SPACINGPREFERENCE)->v());
  if (n < MINNODECOUNT.v())
    Put(sec.NODECOUNT, MINNODECOUNT.v(), b, a, 30);
  else
    Put(sec.NODECOUNT, WholeElements(n, NUMPOLYPOINTS.v()), b, a, 31);

  if (*s > 1)
    Put(sec.BASE, TruncToInt(NodesBefore(below, *s)), b, a, 32);
  else
    Put(sec.BASE, 0, b, a, 33);

  Put(*RealOf(sec.SPACINGUSED), sec.LENGTH.v() / static_cast<double>(sec.NODECOUNT.v()), b, a, 34);
  Put(sec.NUMELEMENTS,
      TruncToInt(static_cast<double>(sec.NODECOUNT.v()) /
                 static_cast<double>(static_cast<long long>(NUMPOLYPOINTS.v()) + 1)),
      b, a, 35);

  if (NUMPOLYPOINTS.v() == 0 || IsEqualSpacingMethod())
    Put(sec.ELEMENTLENGTH, RealOf(sec.SPACINGUSED)->v(), b, a, 36);
  else
    Put(sec.ELEMENTLENGTH,
        static_cast<double>(static_cast<long long>(NUMPOLYPOINTS.v()) + 1) * RealOf(sec.SPACINGUSED)->v(), b, a, 37);

  auto inner = [&] {
    return Range(static_cast<long long>(sec.BASE.v()) + 1,
                 static_cast<long long>(sec.BASE.v()) + sec.NODECOUNT.v() - 1);
  };
  if (HIGHESTORDERDERIVATIVE.v() <= 1)
    Put(sec.INTERIOR, inner(), b, a, 40);
  else if (NUMPOLYPOINTS.v() == 0 || IsEqualSpacingMethod())
    Put(sec.INTERIOR, inner(), b, a, 38);
  else
    Put(sec.INTERIOR, UnionFn00000000054397E0(s), b, a, 39);
  return true;
}

// Statements 44 to 48: the first node, then per element its inner nodes and its right boundary.
// A node number beyond int (only from values that the user fixed) places nothing.
bool ZQ_DOMAIN::NodePositions(int a, int b) {
  auto node = [this](long long i) -> ZQ_REALPARAMETER* {
    if (i < INT_MIN || i > INT_MAX) return nullptr;
    auto* nodes = static_cast<NodeArray*>(VALUE.VirtualLink());
    return nodes ? static_cast<ZQ_REALPARAMETER*>(nodes->Find(static_cast<int>(i))) : nullptr;
  };
  ZQ_REALPARAMETER* start = node(0);
  if (!start) return false;
  Put(*start, RealOf(Section(1)->LOCATION)->v(), b, a, 44);

  ZQ_IntegerSetIter s(Range(1, NUMSECTIONS.v()));
  while (s.Next()) {
    ZQ_SECTIONDATAMODEL* sec = Section(*s);
    if (!sec || !RealOf(sec->LOCATION)) return false;
    const int elements = sec->NUMELEMENTS.v();
    for (long long e = 1; e <= elements; ++e) {
      const bool equalSpacing = IsEqualSpacingMethod();
      const int points = NUMPOLYPOINTS.v();
      for (long long q = 1; q <= points; ++q) {
        const long long width = static_cast<long long>(NUMPOLYPOINTS.v()) + 1;
        const long long i = static_cast<long long>(sec->BASE.v()) + (e - 1) * width + q;
        ZQ_REALPARAMETER* point = PolyPoint(static_cast<int>(q));
        if (!point) return false;
        const double loc = RealOf(sec->LOCATION)->v(), el = sec->ELEMENTLENGTH.v(), pp = point->v();
        if (equalSpacing) {
          const double x = loc + (((((static_cast<double>(e) + pp) + (-1.0)) * el)) * static_cast<double>(width));
          if (ZQ_REALPARAMETER* target = node(i)) Put(*target, x, b, a, 45);
          else if (i >= INT_MIN && i <= INT_MAX) return false;
        } else {
          const double x = loc + (((static_cast<double>(e) + pp) + (-1.0)) * el);
          if (ZQ_REALPARAMETER* target = node(i)) Put(*target, x, b, a, 47);
          else if (i >= INT_MIN && i <= INT_MAX) return false;
        }
      }
      const long long width = static_cast<long long>(NUMPOLYPOINTS.v()) + 1;
      const long long i = static_cast<long long>(sec->BASE.v()) + e * width;
      const double loc = RealOf(sec->LOCATION)->v(), el = sec->ELEMENTLENGTH.v();
      const double x = equalSpacing ? loc + ((static_cast<double>(e) * el) * static_cast<double>(width))
                                    : loc + (static_cast<double>(e) * el);
      if (ZQ_REALPARAMETER* target = node(i)) Put(*target, x, b, a, equalSpacing ? 46 : 48);
      else if (i >= INT_MIN && i <= INT_MAX) return false;
    }
  }
  return true;
}

// Summation and union functions ---------------------------------------------------------------

double ZQ_DOMAIN::Sigma0000000005436330(ZQ_IntegerSetIter& s) {
  double total = 0.0;
  ZQ_IntegerSetIter i(Range(1, static_cast<long long>(*s) - 1));
  while (i.Next())
    if (ZQ_SECTIONDATAMODEL* section = Section(*i)) total = total + static_cast<double>(section->NODECOUNT.v());
  return total;
}

double ZQ_DOMAIN::NodesBefore(SectionSum& sum, int s) {
  for (; sum.next < s; ++sum.next)
    if (ZQ_SECTIONDATAMODEL* section = Section(static_cast<int>(sum.next)))
      sum.total = sum.total + static_cast<double>(section->NODECOUNT.v());
  return sum.total;
}

double ZQ_DOMAIN::Sigma00000000054399A0() {
  double total = 0.0;
  ZQ_IntegerSetIter i(Range(1, NUMSECTIONS.v()));
  while (i.Next())
    if (ZQ_SECTIONDATAMODEL* section = Section(*i)) total = total + static_cast<double>(section->NODECOUNT.v());
  return total;
}

double ZQ_DOMAIN::Sigma000000000543A8A0() {
  double total = 0.0;
  ZQ_IntegerSetIter i(Range(1, NUMSECTIONS.v()));
  while (i.Next())
    if (ZQ_SECTIONDATAMODEL* section = Section(*i)) total = total + static_cast<double>(section->NODECOUNT.v());
  return total;
}

// The inner nodes of every element of the section at which s stands.
ZQ_SetValue& ZQ_DOMAIN::UnionFn00000000054397E0(ZQ_IntegerSetIter& s) {
  static ZQ_SetValue result(8);
  result.Clear(0);
  ZQ_SECTIONDATAMODEL* section = Section(*s);
  if (!section) return result;
  const int elements = section->NUMELEMENTS.v();
  for (long long e = 1; e <= elements; ++e) {
    const long long points = NUMPOLYPOINTS.v();
    const long long first = static_cast<long long>(section->BASE.v()) + (e - 1) * (points + 1);
    ZQ_IntSetValue inner = Range(first + 1, first + points);
    if (e == 1) result = inner;
    else result += inner;
  }
  return result;
}

// The union of the sections' interior sets.
ZQ_SetValue& ZQ_DOMAIN::UnionFn00000000054399E0() {
  static ZQ_SetValue result(8);
  result.Clear(0);
  ZQ_IntegerSetIter s(Range(1, NUMSECTIONS.v()));
  while (s.Next()) {
    ZQ_SECTIONDATAMODEL* section = Section(*s);
    if (!section) continue;
    ZQ_SetValue interior(section->INTERIOR.v());
    if (*s == 1) result = interior;
    else result += interior;
  }
  return result;
}
