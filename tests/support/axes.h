// Test support for distributions over one to three domains.
//
// AxisData states what one domain presents to a distribution and DomainData sets exactly that on
// a fresh domain, without running the domain's assignments: method, element boundary condition,
// highest derivative order, polynomial points, and per section its node count, element count and
// element length, with BASE, ENDNODE and the INTERIOR sets following from them by the domain's
// own rules. Node positions are the exact ones: equal spacing in a section for the difference
// methods (ELEMENTLENGTH is the spacing), or within each element its ends and the Legendre
// collocation points (ELEMENTLENGTH is the element's length).
//
// Terms maps every term a pass can name (array elements by their keys, section lengths) to what
// it stands for, and Field gives each such term its value for a polynomial field
// p = px(x) * py(y) * pz(z), so that a recorded residual can be evaluated through the stand-in
// host's evaluator (davavi_test::Evaluate) and checked for exactness row by row.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "domains/domain.h"
#include "frame/array_bases.h"
#include "host/standin/standin.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace disttest {

// "idx idy" as the host's string-set literal, each name closed by a quote.
inline std::string SetLiteral(const std::string& names) {
  std::istringstream in(names);
  std::string out, name;
  while (in >> name) out += name + "\"";
  return out;
}

struct SectionData {
  int intervals;   // NODECOUNT
  double length;   // the section's length
};

struct AxisData {
  std::string method = "BFD1";
  std::string ebc = "Backward";
  int order = 2;  // HIGHESTORDERDERIVATIVE
  std::vector<SectionData> sections = {{4, 1.0}};

  // NUMPOLYPOINTS as the domain assigns it per method (the name read in any case; none for the
  // first-order methods and unknown names); an element spans PolyPoints() + 1 intervals.
  int PolyPoints() const {
    const std::string m = Upper();
    if (m == "OCFE3") return 2;
    if (m == "OCFE4" || m == "CFD4" || m == "UBFD4") return 3;
    if (m == "OCFE2" || m == "BFD2" || m == "FFD2" || m == "CFD2") return 1;
    return 0;
  }
  // Elements with points inside that are not equally spaced: their inner boundaries leave INTERIOR
  // from order 2 on.
  bool Collocation() const { return Upper().rfind("OCFE", 0) == 0; }
  // "OCFE3_2sec_Forward_HOD2": readable in test names.
  std::string Name() const {
    return method + "_" + std::to_string(sections.size()) + "sec_" + ebc + "_HOD" + std::to_string(order);
  }

 private:
  std::string Upper() const {
    std::string m = method;
    for (char& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m;
  }
};

// Sections of the given lengths, each with about `intervals` node intervals (rounded down to
// whole elements).
inline AxisData Axis(const std::string& method, std::vector<double> lengths, int intervals,
                     const std::string& ebc = "Backward", int order = 2) {
  AxisData a;
  a.method = method;
  a.ebc = ebc;
  a.order = order;
  a.sections.clear();
  const int step = a.PolyPoints() + 1;
  const int n = std::max(step, intervals / step * step);
  for (double len : lengths) a.sections.push_back({n, len});
  return a;
}

// A domain holding exactly the data of an AxisData.
class DomainData {
 public:
  explicit DomainData(const AxisData& a) : data_(a) {
    dom_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    davavi_test::UserSet(dom_->DISCRETIZATIONMETHOD, a.method.c_str());
    davavi_test::UserSet(dom_->ELEMENTBOUNDARYCONDITION, a.ebc.c_str());
    davavi_test::UserSetInt(dom_->HIGHESTORDERDERIVATIVE, a.order);
    davavi_test::UserSetInt(dom_->NUMSECTIONS, static_cast<int>(a.sections.size()));
    davavi_test::UserSetInt(dom_->NUMPOLYPOINTS, a.PolyPoints());
    int end = 0;
    for (const SectionData& sd : a.sections) end += sd.intervals;
    // The nodes that get second-derivative equations: below order 2 every node but the ends;
    // from order 2 a section's inner nodes, and with collocation only those inside an element.
    auto inner = [&](int i, int intervals) {
      const bool boundary = i == intervals || (a.Collocation() && i % (a.PolyPoints() + 1) == 0);
      return a.order < 2 || !boundary;
    };
    ZQ_IntSetValue interior(static_cast<const char*>(nullptr));
    int base = 0;
    double start = 0.0;
    positions_.push_back(0.0);
    for (std::size_t k = 0; k < a.sections.size(); ++k) {
      const SectionData& sd = a.sections[k];
      ZQ_SECTIONDATAMODEL& sec = (*dom_->SECTION)(static_cast<int>(k) + 1);
      const int step = a.PolyPoints() + 1;
      const int elements = sd.intervals / step;
      const double h = sd.length / (a.Collocation() ? elements : sd.intervals);
      davavi_test::UserSetInt(sec.BASE, base);
      davavi_test::UserSetInt(sec.NODECOUNT, sd.intervals);
      davavi_test::UserSetInt(sec.NUMELEMENTS, elements);
      davavi_test::UserSet(sec.ELEMENTLENGTH, h);
      lengths_.push_back(h);
      ZQ_IntSetValue section(static_cast<const char*>(nullptr));
      for (int i = 1; i <= sd.intervals; ++i) {
        if (i < sd.intervals && inner(i, sd.intervals)) section += base + i;
        if (base + i < end && inner(i, sd.intervals)) interior += base + i, interior_.push_back(base + i);
        const double within = a.Collocation() ? ((i - 1) / step + Point(step, (i - 1) % step + 1)) * h : i * h;
        positions_.push_back(start + within);
      }
      sec.INTERIOR.SetCurrentValue(section);
      base += sd.intervals;
      start += sd.length;
    }
    davavi_test::UserSetInt(dom_->ENDNODE, end);
    dom_->INTERIOR.SetCurrentValue(interior);
  }
  ~DomainData() { dom_->Release(); }
  DomainData(const DomainData&) = delete;
  DomainData& operator=(const DomainData&) = delete;

  ZQ_DOMAIN& Domain() { return *dom_; }
  const AxisData& Data() const { return data_; }
  int End() const { return static_cast<int>(positions_.size()) - 1; }
  double Position(int node) const {
    if (node < 0 || node > End()) {
      ADD_FAILURE() << "node " << node << " outside the domain's 0 to " << End();
      return std::nan("");
    }
    return positions_[static_cast<std::size_t>(node)];
  }
  double Length(int s) const { return lengths_.at(static_cast<std::size_t>(s - 1)); }
  // The domain's INTERIOR in order, and the size of {0} ∪ INTERIOR ∪ {END}.
  const std::vector<int>& Interior() const { return interior_; }
  int Closed() const { return static_cast<int>(interior_.size()) + (End() > 0 ? 2 : 1); }

 private:
  // The position of node q of an element with `step` intervals, as a fraction of the element:
  // its ends and the zeros of the Legendre polynomial of degree step - 1 moved to [0, 1].
  static double Point(int step, int q) {
    if (q == step) return 1.0;
    switch (step) {
      case 2: return 0.5;
      case 3: return q == 1 ? (3 - std::sqrt(3.0)) / 6 : (3 + std::sqrt(3.0)) / 6;
      case 4: return q == 1 ? 0.5 - std::sqrt(15.0) / 10 : q == 2 ? 0.5 : 0.5 + std::sqrt(15.0) / 10;
    }
    return static_cast<double>(q) / step;
  }

  AxisData data_;
  ZQ_DOMAIN* dom_ = nullptr;
  std::vector<double> positions_;
  std::vector<double> lengths_;
  std::vector<int> interior_;
};

// What an array holds, along each axis: its value (0), a first or second derivative (1, 2), or
// its interval integral (-1, the integral over the interval that ends at the node).
struct Meaning {
  int along[3] = {0, 0, 0};
};
inline Meaning Value() { return {}; }
inline Meaning Derivative(int axis, int order) {
  Meaning m;
  m.along[axis] = order;
  return m;
}
inline Meaning Integral(std::initializer_list<int> axes) {
  Meaning m;
  for (int a : axes) m.along[a] = -1;
  return m;
}

struct Term {
  std::string name;
  bool length = false;  // a section's ELEMENTLENGTH
  int axis = 0;         // of a length
  int keys[3] = {0, 0, 0};
  Meaning meaning;
};

// Every term a pass can name, by its address.
class Terms {
 public:
  // An array with one to three integer keys; call after the passes, which make the elements.
  template <int N, class Array>
  void Add(const std::string& name, Array& array, Meaning meaning) {
    ZQ_LongPtrVectorOwnsData& elements = array.m_elementVector;
    const ZQ_SetValue* keys[N];
    for (int d = 0; d < N; ++d) {
      if constexpr (N == 1) keys[d] = &davavi_test::Keys(array);
      else keys[d] = &array.m_KeySets[d];
    }
    int pos[N] = {};
    for (int p = 0; p < elements.Elements(); ++p) {
      Term t{name, false, 0, {}, meaning};
      for (int d = 0; d < N; ++d) t.keys[d] = keys[d]->Integer(pos[d]);
      if (ZQ_Type* e = davavi_test::At(elements, p)) map_[static_cast<const ZQ_VarParam*>(static_cast<ZQ_VarParam*>(e))] = t;
      for (int d = N - 1; d >= 0; --d) {
        if (++pos[d] < keys[d]->SetSize()) break;
        pos[d] = 0;
      }
    }
  }
  void AddLengths(int axis, ZQ_DOMAIN& dom) {
    const int ns = (*dom.NUMSECTIONS).v();
    for (int s = 1; s <= ns; ++s) {
      Term t;
      t.name = "h";
      t.length = true;
      t.axis = axis;
      t.keys[0] = s;
      map_[&(*dom.SECTION)(s).ELEMENTLENGTH] = t;
    }
  }
  const Term& Of(const ZQ_VarParam* p) const {
    static const Term unknown = [] {
      Term t;
      t.name = "?";
      return t;
    }();
    auto it = map_.find(p);
    EXPECT_NE(it, map_.end()) << "a term outside the distribution and its domains";
    return it == map_.end() ? unknown : it->second;
  }
  // "VALUE(3,1)", "h(2)".
  std::string Name(const ZQ_VarParam* p, int dims) const {
    const Term& t = Of(p);
    std::string out = t.name + "(" + std::to_string(t.keys[0]);
    for (int d = 1; d < (t.length ? 1 : dims); ++d) out += "," + std::to_string(t.keys[d]);
    return out + ")";
  }

 private:
  std::map<const ZQ_VarParam*, Term> map_;
};

// ((x - c) / L)^m with its derivatives and interval integrals.
struct Monomial {
  double c = 0.0, L = 1.0;
  int m = 0;
  double At(double x) const { return std::pow((x - c) / L, m); }
  double D(double x) const { return m == 0 ? 0.0 : m * std::pow((x - c) / L, m - 1) / L; }
  double D2(double x) const { return m < 2 ? 0.0 : m * (m - 1) * std::pow((x - c) / L, m - 2) / (L * L); }
  double Integral(double a, double b) const {
    return L / (m + 1) * (std::pow((b - c) / L, m + 1) - std::pow((a - c) / L, m + 1));
  }
};

// The value of an array term for a field that is a product of one factor per axis (any type with
// At, D, D2 and Integral).
template <class Factor>
double ProductAt(const Term& t, const std::vector<const DomainData*>& axes, const std::vector<Factor>& factors) {
  double v = 1.0;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    const DomainData& d = *axes[a];
    const Factor& f = factors[a];
    const int k = t.keys[a];
    switch (t.meaning.along[a]) {
      case 0: v *= f.At(d.Position(k)); break;
      case 1: v *= f.D(d.Position(k)); break;
      case 2: v *= f.D2(d.Position(k)); break;
      default: v *= k == 0 ? 0.0 : f.Integral(d.Position(k - 1), d.Position(k)); break;
    }
  }
  return v;
}

// A polynomial field over up to three domains: the value of every term.
class Field {
 public:
  Field(std::vector<const DomainData*> axes, std::vector<Monomial> factors)
      : axes_(std::move(axes)), factors_(std::move(factors)) {}

  double operator()(const Term& t) const {
    if (t.length) return axes_[static_cast<std::size_t>(t.axis)]->Length(t.keys[0]);
    return ProductAt(t, axes_, factors_);
  }

 private:
  std::vector<const DomainData*> axes_;
  std::vector<Monomial> factors_;
};

}  // namespace disttest
