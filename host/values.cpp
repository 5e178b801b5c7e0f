/*
 * Implements the host's values: a scalar of one type code, or an integer or string set. An integer
 * set stays a plain range until an insert or merge breaks it. It then becomes a sorted vector that
 * copies share until one of them writes to it. String sets are kept sorted and searched with a
 * case-insensitive comparison. The set operators keep order and skip duplicates by asking
 * SetContains for the insert position. The text constructors, ZQ_Value and the iterators all build
 * on these operations.
 */
#include "host/values.h"

#include "host/standin/value_types.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Folds only A to Z; bytes outside ASCII letters, including those above 127, compare by their raw
// value.
int LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Ordering of string set items: ASCII case-insensitive, then byte order, so distinct texts that
// differ only in case still compare equal (they are one item).
int CompareNoCase(const char* a, const char* b) {
  // The zero test comes after the mismatch test, so a prefix sorts first: "ab" against "ABC"
  // differs at the third byte (0 against 'c') and gives -1.
  for (;; ++a, ++b) {
    int ca = LowerAscii(static_cast<unsigned char>(*a));
    int cb = LowerAscii(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// Positions are ints: a set holds at most INT_MAX members, and growth beyond that is refused.
bool FitsInSet(long long members) { return members <= INT_MAX; }

// Lets lower_bound compare stored strings against a C string key without building a temporary
// string.
struct LessNoCase {
  bool operator()(const std::string& a, const char* b) const { return CompareNoCase(a.c_str(), b) < 0; }
};

}  // namespace

SUValue::~SUValue() = default;

// Clears every representation, not just the active one, so no stale set or scalar survives a
// change of type; [0, -1] is the empty range.
void SUValue::ResetType(int type) {
  m_type = type;
  m_isRange = true;
  m_lo = 0;
  m_hi = -1;
  m_ints.reset();
  m_strs.clear();
  m_int = 0;
  m_real = 0.0;
  m_str.clear();
}

void SUValue::Clear(int) { ResetType(m_type); }

void SUValue::SetInteger(int v) { ResetType(ZQ_TypeInteger); m_int = v; m_real = v; }
void SUValue::SetReal(double v) { ResetType(ZQ_TypeReal); m_real = v; }
void SUValue::SetString(const char* v) { ResetType(ZQ_TypeString); m_str = v ? v : ""; }
void SUValue::SetLogical(bool v) { ResetType(ZQ_TypeLogical); m_int = v ? 1 : 0; m_real = m_int; }

// Reals truncate toward zero and saturate: 3.9 gives 3, -3.9 gives -3, 1e10 gives INT_MAX, and NaN
// (the only value unequal to itself) gives 0.
int SUValue::IntValue() const {
  if (m_type == ZQ_TypeReal) {
    if (!(m_real == m_real)) return 0;
    if (m_real >= 2147483647.0) return INT_MAX;
    if (m_real <= -2147483648.0) return INT_MIN;
    return static_cast<int>(m_real);
  }
  return m_int;
}
// Every non-real type reads m_int, which is 0 for strings and sets after ResetType.
double SUValue::RealValue() const { return m_type == ZQ_TypeReal ? m_real : static_cast<double>(m_int); }
const char* SUValue::StrValue() const { return m_str.c_str(); }

// Turns a range into its vector, for example [3:5] into {3,4,5}; an empty range yields an empty
// vector rather than a null pointer, so m_ints is set whenever m_isRange is false.
void SUValue::MakeExplicit() {
  if (!m_isRange) return;
  auto v = std::make_shared<Ints>();
  if (m_hi >= m_lo) {
    v->reserve(static_cast<std::size_t>(static_cast<long long>(m_hi) - m_lo + 1));
    for (long long i = m_lo; i <= m_hi; ++i) v->push_back(static_cast<int>(i));
  }
  m_ints = std::move(v);
  m_isRange = false;
}

// Copies share m_ints, so a writer clones the vector when another copy still holds it, and that
// copy keeps its old members.
SUValue::Ints& SUValue::MutableInts() {
  MakeExplicit();
  if (m_ints.use_count() > 1) m_ints = std::make_shared<Ints>(*m_ints);
  return *m_ints;
}

int SUValue::SetSize() const {
  if (m_type == ZQ_TypeStringSet) return static_cast<int>(m_strs.size());
  if (m_type != ZQ_TypeIntegerSet) return 0;
  if (m_isRange) return m_hi >= m_lo ? static_cast<int>(static_cast<long long>(m_hi) - m_lo + 1) : 0;
  return static_cast<int>(m_ints->size());
}

// In a range the position is an offset: in [10:20], 15 gives position 5 and true; 25 gives
// position 11 (the size) and false; 5 gives 0 and false.
bool SUValue::SetContains(int v, int& pos) const {
  if (m_type != ZQ_TypeIntegerSet) {
    pos = 0;
    return false;
  }
  if (m_isRange) {
    if (m_hi < m_lo || v < m_lo) { pos = 0; return false; }
    if (v > m_hi) { pos = SetSize(); return false; }
    pos = static_cast<int>(static_cast<long long>(v) - m_lo);
    return true;
  }
  // A sorted vector is searched by binary search.
  auto it = std::lower_bound(m_ints->begin(), m_ints->end(), v);
  pos = static_cast<int>(it - m_ints->begin());
  return it != m_ints->end() && *it == v;
}

bool SUValue::SetContains(const char* v, int& pos) const {
  if (m_type != ZQ_TypeStringSet || !v) {
    pos = m_type == ZQ_TypeStringSet ? static_cast<int>(m_strs.size()) : 0;
    return false;
  }
  auto it = std::lower_bound(m_strs.begin(), m_strs.end(), v, LessNoCase());
  pos = static_cast<int>(it - m_strs.begin());
  return it != m_strs.end() && CompareNoCase(it->c_str(), v) == 0;
}

// The position is clamped but not checked against order or duplicates, so callers pass the
// position SetContains reported.
void SUValue::SetAddAtOffset(int v, int pos) {
  if (m_type != ZQ_TypeIntegerSet) ResetType(ZQ_TypeIntegerSet);
  int size = SetSize();
  if (!FitsInSet(static_cast<long long>(size) + 1)) return;
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  // [3:5] plus 6 at position 3 becomes [3:6], and plus 2 at position 0 becomes [2:5]; plus 9 falls
  // through to the vector {3,4,5,9}. The INT_MAX and INT_MIN tests keep m_hi + 1 and m_lo - 1 from
  // overflowing.
  if (m_isRange) {
    // Growing a range at either end keeps it a range.
    if (size == 0) { m_lo = m_hi = v; return; }
    if (pos == size && m_hi != INT_MAX && v == m_hi + 1) { m_hi = v; return; }
    if (pos == 0 && m_lo != INT_MIN && v == m_lo - 1) { m_lo = v; return; }
  }
  auto& ints = MutableInts();
  ints.insert(ints.begin() + pos, v);
}

void SUValue::SetAddAtOffset(const char* v, int pos) {
  if (m_type != ZQ_TypeStringSet) ResetType(ZQ_TypeStringSet);
  int size = static_cast<int>(m_strs.size());
  if (!FitsInSet(static_cast<long long>(size) + 1)) return;
  if (pos < 0) pos = 0;
  if (pos > size) pos = size;
  m_strs.insert(m_strs.begin() + pos, std::string(v ? v : ""));
}

// A wrong type or an out-of-range position yields 0 here and "" in String, not a failure.
int SUValue::Integer(int pos) const {
  if (m_type != ZQ_TypeIntegerSet || pos < 0 || pos >= SetSize()) return 0;
  if (m_isRange) return static_cast<int>(static_cast<long long>(m_lo) + pos);
  return (*m_ints)[static_cast<std::size_t>(pos)];
}

const char* SUValue::String(int pos) const {
  if (m_type != ZQ_TypeStringSet || pos < 0 || pos >= static_cast<int>(m_strs.size())) return "";
  return m_strs[static_cast<std::size_t>(pos)].c_str();
}

SUValue& SUValue::operator+=(const SUValue& other) {
  if (other.m_type == ZQ_TypeIntegerSet) {
    if (m_type != ZQ_TypeIntegerSet) ResetType(ZQ_TypeIntegerSet);
    int n = other.SetSize();
    if (n == 0) return *this;
    if (SetSize() == 0) {
      // Take the other's representation as it is (a range stays a range).
      m_isRange = other.m_isRange;
      m_lo = other.m_lo;
      m_hi = other.m_hi;
      m_ints = other.m_ints;
      return *this;
    }
    // The ranges [1:5] and [6:9] give lo 6 and hi 5, and 6 <= 6 joins them into [1:9]; [1:5] and
    // [8:9] do not touch and go on to the merge.
    if (m_isRange && other.m_isRange) {
      // Overlapping or touching ranges unite into a range.
      long long lo = std::max<long long>(m_lo, other.m_lo), hi = std::min<long long>(m_hi, other.m_hi);
      if (lo <= hi + 1) {
        if (!FitsInSet(static_cast<long long>(std::max(m_hi, other.m_hi)) - std::min(m_lo, other.m_lo) + 1))
          return *this;
        m_lo = std::min(m_lo, other.m_lo);
        m_hi = std::max(m_hi, other.m_hi);
        return *this;
      }
    }
    // Refusing the union leaves this set unchanged.
    if (!FitsInSet(static_cast<long long>(SetSize()) + n)) {
      // Count the members the union would really hold before refusing it.
      long long members = SetSize();
      for (int i = 0; i < n; ++i) {
        int pos;
        if (!SetContains(other.Integer(i), pos)) ++members;
      }
      if (!FitsInSet(members)) return *this;
    }
    if (other.Integer(0) > Integer(SetSize() - 1)) {
      // Wholly above this set: append, so that uniting ascending pieces one by one stays linear.
      auto& ints = MutableInts();
      for (int i = 0; i < n; ++i) ints.push_back(other.Integer(i));
      return *this;
    }
    // A two-way merge of ascending sequences; a member found in both is written once.
    Ints merged;
    merged.reserve(static_cast<std::size_t>(SetSize()) + static_cast<std::size_t>(n));
    int a = 0, b = 0, na = SetSize();
    while (a < na || b < n) {
      if (b >= n || (a < na && Integer(a) < other.Integer(b))) merged.push_back(Integer(a++));
      else if (a >= na || other.Integer(b) < Integer(a)) merged.push_back(other.Integer(b++));
      else { merged.push_back(Integer(a)); ++a; ++b; }
    }
    m_isRange = false;
    m_ints = std::make_shared<Ints>(std::move(merged));
  } else if (other.m_type == ZQ_TypeStringSet) {
    if (m_type != ZQ_TypeStringSet) ResetType(ZQ_TypeStringSet);
    // Adds the items one by one, so an item equal ignoring case to one already held is skipped,
    // and the existing spelling stays.
    for (const auto& s : other.m_strs) *this += s.c_str();
  }
  return *this;
}

// A scalar is discarded and replaced by an empty integer set before the insert; a member already
// present is ignored.
SUValue& SUValue::operator+=(int v) {
  if (m_type != ZQ_TypeIntegerSet) ResetType(ZQ_TypeIntegerSet);
  int pos;
  if (!SetContains(v, pos)) SetAddAtOffset(v, pos);
  return *this;
}

SUValue& SUValue::operator+=(const char* v) {
  if (m_type != ZQ_TypeStringSet) ResetType(ZQ_TypeStringSet);
  int pos;
  if (v && !SetContains(v, pos)) SetAddAtOffset(v, pos);
  return *this;
}

// [1:10] intersected with [5:20] gives [5:10]; disjoint ranges give the empty range [0:-1].
// Otherwise this set's members are kept in order when other holds them. A scalar left operand
// stays unchanged, and a string set intersected with a non-string-set becomes empty.
SUValue& SUValue::operator*=(const SUValue& other) {
  if (m_type == ZQ_TypeIntegerSet) {
    if (other.m_type != ZQ_TypeIntegerSet) { ResetType(ZQ_TypeIntegerSet); return *this; }
    if (m_isRange && other.m_isRange) {
      int lo = std::max(m_lo, other.m_lo), hi = std::min(m_hi, other.m_hi);
      m_lo = lo;
      m_hi = hi;
      if (m_hi < m_lo) { m_lo = 0; m_hi = -1; }
      return *this;
    }
    Ints kept;
    for (int i = 0, n = SetSize(); i < n; ++i) {
      int pos, v = Integer(i);
      if (other.SetContains(v, pos)) kept.push_back(v);
    }
    m_isRange = false;
    m_ints = std::make_shared<Ints>(std::move(kept));
  } else if (m_type == ZQ_TypeStringSet) {
    Texts kept;
    for (const auto& s : m_strs) {
      int pos;
      if (other.SetContains(s.c_str(), pos)) kept.push_back(s);
    }
    m_strs = std::move(kept);
  }
  return *this;
}

int SUValue::operator>=(const char* v) const {
  int pos;
  return SetContains(v, pos) ? 1 : 0;
}

int SUValue::operator>=(int v) const {
  int pos;
  return SetContains(v, pos) ? 1 : 0;
}

// Integer sets compare member by member, so the range [1:3] equals the vector {1,2,3}; string sets
// compare ignoring case; integers and logicals compare m_int.
bool SUValue::operator==(const SUValue& o) const {
  if (m_type != o.m_type) return false;
  switch (m_type) {
    case ZQ_TypeIntegerSet: {
      int n = SetSize();
      if (n != o.SetSize()) return false;
      for (int i = 0; i < n; ++i)
        if (Integer(i) != o.Integer(i)) return false;
      return true;
    }
    case ZQ_TypeStringSet:
      if (m_strs.size() != o.m_strs.size()) return false;
      for (std::size_t i = 0; i < m_strs.size(); ++i)
        if (CompareNoCase(m_strs[i].c_str(), o.m_strs[i].c_str()) != 0) return false;
      return true;
    case ZQ_TypeString: return m_str == o.m_str;
    case ZQ_TypeReal: return m_real == o.m_real;
    default: return m_int == o.m_int;
  }
}

int SUValue::CompareCI(const char* a, const char* b) {
  // A null text sorts before any non-null one.
  if (!a || !b) return (a == b) ? 0 : (a ? 1 : -1);
  return CompareNoCase(a, b);
}

bool SUValue::IsSet() const { return m_type == ZQ_TypeIntegerSet || m_type == ZQ_TypeStringSet; }

std::string SUValue::ToString() const {
  std::ostringstream out;
  switch (m_type) {
    case ZQ_TypeIntegerSet:
      if (m_isRange) {
        if (m_hi < m_lo) out << "[]";
        else out << "[" << m_lo << ":" << m_hi << "]";
      } else {
        out << "[";
        for (std::size_t i = 0; i < m_ints->size(); ++i) out << (i ? "," : "") << (*m_ints)[i];
        out << "]";
      }
      break;
    case ZQ_TypeStringSet:
      out << "[";
      for (std::size_t i = 0; i < m_strs.size(); ++i) out << (i ? "," : "") << '"' << m_strs[i] << '"';
      out << "]";
      break;
    case ZQ_TypeString: out << '"' << m_str << '"'; break;
    // Seventeen significant digits are enough for a printed double to read back as the same value.
    case ZQ_TypeReal: out.precision(17); out << m_real; break;
    case ZQ_TypeInteger: out << m_int; break;
    case ZQ_TypeLogical: out << (m_int ? "True" : "False"); break;
    default: out << "(none)";
  }
  return out.str();
}

// Sizes beyond INT_MAX leave the set empty: (0, INT_MAX) would hold INT_MAX + 1 members. (3, 1) is
// also empty.
ZQ_IntSetValue::ZQ_IntSetValue(int first, int last) {
  ResetType(ZQ_TypeIntegerSet);
  if (last == INT_MIN) last = first;
  if (last >= first && FitsInSet(static_cast<long long>(last) - first + 1)) {
    m_lo = first;
    m_hi = last;
  }
}

// Any character that does not start a number is skipped one at a time, so any separator works: "5,
// 3 ,5" gives {3,5}. Numbers outside int are dropped.
ZQ_IntSetValue::ZQ_IntSetValue(const char* text) {
  ResetType(ZQ_TypeIntegerSet);
  if (!text) return;
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) { ++p; continue; }
    if (v >= INT_MIN && v <= INT_MAX) *this += static_cast<int>(v);
    p = end;
  }
}

// Converting a set of another type yields an empty integer set.
ZQ_IntSetValue::ZQ_IntSetValue(const ZQ_SetValue& v) : ZQ_SetValue(v) {
  if (m_type != ZQ_TypeIntegerSet) ResetType(ZQ_TypeIntegerSet);
}

// Each quote closes the item before it, and text after the last quote is one more item. A quote
// with nothing before it adds an empty item. a"A"b gives {a,b}, because the second item equals the
// first ignoring case.
ZQ_StrSetValue::ZQ_StrSetValue(const char* literal) {
  ResetType(ZQ_TypeStringSet);
  if (!literal) return;
  std::string item;
  for (const char* p = literal; *p; ++p) {
    if (*p == '"') {
      *this += item.c_str();
      item.clear();
    } else {
      item += *p;
    }
  }
  if (!item.empty()) *this += item.c_str();
}

ZQ_StrSetValue::ZQ_StrSetValue(const ZQ_SetValue& v) : ZQ_SetValue(v) {
  if (m_type != ZQ_TypeStringSet) ResetType(ZQ_TypeStringSet);
}

ZQ_Value::ZQ_Value(double v, unsigned b, unsigned a, int k) : m_b(b), m_a(a), m_k(k) { m_value.SetReal(v); }
ZQ_Value::ZQ_Value(int v, unsigned b, unsigned a, int k) : m_b(b), m_a(a), m_k(k) { m_value.SetInteger(v); }
ZQ_Value::ZQ_Value(const char* v, unsigned b, unsigned a, int k) : m_b(b), m_a(a), m_k(k) { m_value.SetString(v); }
ZQ_Value::ZQ_Value(const ZQ_SetValue& v, unsigned b, unsigned a, int k) : m_value(v), m_b(b), m_a(a), m_k(k) {}
ZQ_Value::ZQ_Value(const SUValue& v, unsigned b, unsigned a, int k) : m_value(v), m_b(b), m_a(a), m_k(k) {}
ZQ_Value::~ZQ_Value() = default;
void ZQ_Value::ResetValue(double v) { m_value.SetReal(v); }
void ZQ_Value::ResetValue(const char* v) { m_value.SetString(v); }

ZQ_SetIter::ZQ_SetIter(const SUValue& set) : m_set(set) {}
ZQ_SetIter::~ZQ_SetIter() = default;
// m_pos starts at -1, so the first Next moves to position 0, and an empty set returns false at
// once. After the end, m_pos equals the size, and Integer and String then yield 0 and "".
bool ZQ_SetIter::Next() {
  if (m_pos + 1 >= m_set.SetSize()) {
    m_pos = m_set.SetSize();
    return false;
  }
  ++m_pos;
  return true;
}
int ZQ_SetIter::Integer() const { return m_set.Integer(m_pos); }
const char* ZQ_SetIter::String() const { return m_set.String(m_pos); }
