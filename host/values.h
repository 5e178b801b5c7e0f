// Values and set values of the host: scalars, integer and string sets, the assignment value
// ZQ_Value and the set iterators.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/api.h"

// A value: a scalar or a set. Integer sets ascend; string sets keep their items in ascending order
// ignoring ASCII case, and membership ignores case as well. Integer sets are held as a plain range
// while they are one, so ranges of any length cost nothing to build, copy or search.
class DAVAVI_API SUValue {
 public:
  SUValue() = default;
  SUValue(const SUValue&) = default;
  SUValue(SUValue&&) noexcept = default;
  SUValue& operator=(const SUValue&) = default;
  SUValue& operator=(SUValue&&) noexcept = default;
  virtual ~SUValue();

  // Empties the value and gives it a type code (10 integer set, 13 string set, or a scalar code).
  void ResetType(int type);
  // Empties the value and keeps its type code; the argument is a mode the stand-in ignores.
  void Clear(int mode);

  // Sets. Positions count from 0 in the set's order; SetContains reports the position of the
  // value, or where it belongs when absent.
  int SetSize() const;
  bool SetContains(int v, int& pos) const;
  bool SetContains(const char* v, int& pos) const;
  void SetAddAtOffset(int v, int pos);
  void SetAddAtOffset(const char* v, int pos);
  int Integer(int pos) const;
  const char* String(int pos) const;

  SUValue& operator+=(const SUValue& other);  // union
  SUValue& operator+=(int v);                 // adds one element
  SUValue& operator+=(const char* v);         // adds one element
  SUValue& operator*=(const SUValue& other);  // intersection
  int operator>=(const char* v) const;        // membership: exactly 1 or 0
  int operator>=(int v) const;                // membership: exactly 1 or 0

  // 0 when both texts are equal ignoring ASCII case; null-safe (null equals only null).
  static int CompareCI(const char* a, const char* b);

 private:
  friend struct davavi::StandIn;
  friend class ZQ_VarParamProp;
  friend class ZQ_REALPARAMETER;
  friend class ZQ_INTEGERPARAMETER;
  friend class ZQ_STRINGPARAMETER;
  friend class ZQ_LOGICALPARAMETER;
  friend class ZQ_REALVARIABLE;
  friend class ZQ_Set;
  friend class ZQ_Value;
  friend class ZQ_IntSetValue;
  friend class ZQ_StrSetValue;

  // Scalars, and the value's type code and text.
  int Type() const { return m_type; }
  void SetInteger(int v);
  void SetReal(double v);
  void SetString(const char* v);
  void SetLogical(bool v);
  int IntValue() const;
  double RealValue() const;
  const char* StrValue() const;
  bool IsSet() const;
  bool operator==(const SUValue& other) const;
  std::string ToString() const;

  void MakeExplicit();
  // Set storage counts against the stand-in's memory budget.
  using Ints = std::vector<int, davavi::detail::Charged<int>>;
  using Texts = std::vector<std::string, davavi::detail::Charged<std::string>>;
  Ints& MutableInts();

  int m_type = 0;  // a type code, as ResetType gives it
  // Integer set: either the range [m_lo, m_hi] (empty when m_hi < m_lo) or the sorted vector.
  bool m_isRange = true;
  int m_lo = 0, m_hi = -1;
  std::shared_ptr<Ints> m_ints;
  Texts m_strs;
  // Scalars.
  int m_int = 0;
  double m_real = 0.0;
  std::string m_str;
};

class DAVAVI_API ZQ_SetValue : public SUValue {
 public:
  ZQ_SetValue() = default;
  // An empty set value; the argument is a capacity hint the stand-in ignores.
  explicit ZQ_SetValue(int) {}
  explicit ZQ_SetValue(const SUValue& v) : SUValue(v) {}
};

class DAVAVI_API ZQ_IntSetValue : public ZQ_SetValue {
 public:
  // first to last; empty when last < first, except that last == INT_MIN holds first alone.
  ZQ_IntSetValue(int first, int last);
  // Empty from a null text; otherwise the integers of the text, separated by blanks or commas.
  explicit ZQ_IntSetValue(const char* text);
  explicit ZQ_IntSetValue(const ZQ_SetValue& v);
};

class DAVAVI_API ZQ_StrSetValue : public ZQ_SetValue {
 public:
  // Items each terminated by a double quote, with nothing between them: "a\"b\"". Null: empty.
  explicit ZQ_StrSetValue(const char* literal);
  explicit ZQ_StrSetValue(const ZQ_SetValue& v);
};

// An assignment value: what to assign, and where it comes from (b, a and the statement number k).
class DAVAVI_API ZQ_Value {
 public:
  ZQ_Value(double v, unsigned b = 0, unsigned a = 0, int k = 0);
  ZQ_Value(int v, unsigned b = 0, unsigned a = 0, int k = 0);
  ZQ_Value(const char* v, unsigned b = 0, unsigned a = 0, int k = 0);
  ZQ_Value(const ZQ_SetValue& v, unsigned b = 0, unsigned a = 0, int k = 0);
  ZQ_Value(const SUValue& v, unsigned b = 0, unsigned a = 0, int k = 0);
  ZQ_Value(const ZQ_Value&) = default;
  ZQ_Value& operator=(const ZQ_Value&) = default;
  virtual ~ZQ_Value();

  void ResetValue(double v);
  void ResetValue(const char* v);

 private:
  friend struct davavi::StandIn;
  friend class ZQ_VarParamProp;
  SUValue m_value;
  unsigned m_b = 0, m_a = 0;
  int m_k = 0;
};

// Iterators keep their own copy of the set, so the set may go away once they are built.
class DAVAVI_API ZQ_SetIter {
 public:
  explicit ZQ_SetIter(const SUValue& set);
  virtual ~ZQ_SetIter();
  bool Next();  // false after the last element
  int Integer() const;
  const char* String() const;

 private:
  SUValue m_set;
  int m_pos = -1;
};

class DAVAVI_API ZQ_IntegerSetIter : public ZQ_SetIter {
 public:
  explicit ZQ_IntegerSetIter(const SUValue& set) : ZQ_SetIter(set) {}
  int operator*() const { return Integer(); }
};

class DAVAVI_API ZQ_StringSetIter : public ZQ_SetIter {
 public:
  explicit ZQ_StringSetIter(const SUValue& set) : ZQ_SetIter(set) {}
};
