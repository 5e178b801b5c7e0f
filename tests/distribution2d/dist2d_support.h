// Support for the tests of the two-dimensional distribution: two domains and a distribution,
// made through their creation functions and linked, with the domains' numbering either set by
// hand (so a test states exactly what the statements read) or placed by the domains' own
// assignments.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "domains/domain.h"
#include "host/standin/standin.h"
#include "support/axes.h"
#include "support/host_fixture.h"
#include "support/passes_agree.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace d2test {

// What a domain presents to the distribution: its last node, inner nodes and highest order.
struct Axis {
  int end = 4;
  std::vector<int> interior = {1, 2, 3};
  int order = 1;
};

inline ZQ_IntSetValue Ints(const std::vector<int>& items) {
  ZQ_IntSetValue set(static_cast<const char*>(nullptr));
  for (int v : items) set += v;
  return set;
}

// The elements of an integer set value, in order.
inline std::vector<int> Items(const SUValue& set) {
  std::vector<int> out;
  for (int p = 0, n = set.SetSize(); p < n; ++p) out.push_back(set.Integer(p));
  return out;
}

class Grid {
 public:
  Grid() {
    x_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    y_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist_ = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
    davavi_test::SetExternalLink(dist_->XDOMAIN, x_);
    davavi_test::SetExternalLink(dist_->YDOMAIN, y_);
  }
  ~Grid() {
    dist_->Release();
    y_->Release();
    x_->Release();
  }
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // The numbering as the statements read it, without running the domains' assignments.
  void Set(ZQ_DOMAIN& d, const Axis& a) {
    davavi_test::UserSetInt(d.ENDNODE, a.end);
    d.INTERIOR.SetCurrentValue(Ints(a.interior));
    davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, a.order);
  }
  void Set(const Axis& x, const Axis& y) {
    Set(*x_, x);
    Set(*y_, y);
  }
  // A domain placed by its own assignments.
  void Place(ZQ_DOMAIN& d, const char* method, int sections, int order) {
    davavi_test::UserSet(d.DISCRETIZATIONMETHOD, method);
    davavi_test::UserSetInt(d.NUMSECTIONS, sections);
    davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, order);
    // The first call on fresh sections reads locations that only that call assigns.
    d.ExecuteAssignments(1, 1);
    d.ExecuteAssignments(1, 1);
    d.SetDims();
  }

  ZQ_DOMAIN& X() { return *x_; }
  ZQ_DOMAIN& Y() { return *y_; }
  ZQ_DISTRIBUTION2D& Dist() { return *dist_; }

 private:
  ZQ_DOMAIN* x_ = nullptr;
  ZQ_DOMAIN* y_ = nullptr;
  ZQ_DISTRIBUTION2D* dist_ = nullptr;
};

// A two-dimensional distribution over two domains that hold exactly the data of their AxisData
// (with exact node positions), assigned, bound and taken through both equation passes, with every
// recorded term named by its array, keys and meaning.
class Road : public disttest::PassRecord {
 public:
  // integrals: the INTEGRALS names blank-separated ("idx idxdy"), or empty for the default. bind: SetDims, which makes the arrays' elements; without it the
  // passes make them.
  Road(const disttest::AxisData& x, const disttest::AxisData& y, const std::string& integrals = "",
        bool bind = true)
      : x_(x), y_(y) {
    dist_ = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
    davavi_test::SetExternalLink(dist_->XDOMAIN, &x_.Domain());
    davavi_test::SetExternalLink(dist_->YDOMAIN, &y_.Domain());
    if (!integrals.empty()) davavi_test::UserSet(dist_->INTEGRALS, ZQ_StrSetValue(disttest::SetLiteral(integrals).c_str()));
    dist_->ExecuteAssignments(1, 1);
    if (bind) dist_->SetDims();
  }
  ~Road() { dist_->Release(); }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  void Passes() { RunPasses(*dist_, std::size_t{1} << 21); }

  ZQ_DISTRIBUTION2D& Dist() { return *dist_; }
  disttest::DomainData& XData() { return x_; }
  disttest::DomainData& YData() { return y_; }
  const disttest::DomainData& X() const { return x_; }
  const disttest::DomainData& Y() const { return y_; }
  std::vector<const disttest::DomainData*> Axes() const { return {&x_, &y_}; }
  const davavi::EquationRecord* RecordIfAny() const { return davavi_test::RecordIfAny(*dist_); }
  const std::vector<davavi::StructureInstance>& Structure() const { return davavi_test::RecordIfAny(*dist_)->structure; }
  const std::vector<davavi::ExpressionInstance>& Expressions() const { return davavi_test::RecordIfAny(*dist_)->expressions; }

  // Every term the passes named; made on first call, after the passes.
  const disttest::Terms& Terms() {
    if (!terms_) {
      terms_ = std::make_unique<disttest::Terms>();
      using disttest::Derivative;
      using disttest::Integral;
      terms_->Add<2>("VALUE", *dist_->VALUE, disttest::Value());
      terms_->Add<2>("DDX", dist_->DDX, Derivative(0, 1));
      terms_->Add<2>("DDY", dist_->DDY, Derivative(1, 1));
      terms_->Add<2>("D2DX2", dist_->D2DX2, Derivative(0, 2));
      terms_->Add<2>("D2DY2", dist_->D2DY2, Derivative(1, 2));
      terms_->Add<2>("IDX", dist_->IDX, Integral({0}));
      terms_->Add<2>("IDY", dist_->IDY, Integral({1}));
      terms_->Add<2>("IDXDY", dist_->IDXDY, Integral({0, 1}));
      terms_->AddLengths(0, x_.Domain());
      terms_->AddLengths(1, y_.Domain());
    }
    return *terms_;
  }
  // "VALUE(3,1)", and "hx(2)" or "hy(2)" for a section length.
  std::string Name(const ZQ_VarParam* p) {
    const disttest::Term& t = Terms().Of(p);
    if (t.length) return std::string(t.axis == 0 ? "hx(" : "hy(") + std::to_string(t.keys[0]) + ")";
    return Terms().Name(p, 2);
  }
  std::string Infix(const davavi::ExpressionInstance& e) {
    return davavi_test::Infix(e, [&](const ZQ_VarParam* p) { return Name(p); });
  }
  // The variable an equation is for: its first variable leaf.
  std::string Defines(const davavi::ExpressionInstance& e) { return Name(davavi_test::Leaves(e).front()); }
  static int Template(const davavi::ExpressionInstance& e) { return std::stoi(e.name.substr(6)); }

 private:
  disttest::DomainData x_, y_;
  ZQ_DISTRIBUTION2D* dist_ = nullptr;
  std::unique_ptr<disttest::Terms> terms_;
};

// The ten methods, each with the template numbers of its two blocks (templates 1 to 4, the
// integral starts, come with every method).
struct MethodBlock {
  const char* method;
  int first, last;
};
inline const std::vector<MethodBlock>& Blocks() {
  static const std::vector<MethodBlock> b = {
      {"BFD1", 5, 15},    {"BFD2", 16, 31},   {"FFD1", 32, 42},   {"FFD2", 43, 58},    {"CFD2", 59, 76},
      {"CFD4", 77, 116},  {"UBFD4", 117, 146}, {"OCFE2", 147, 168}, {"OCFE3", 169, 197}, {"OCFE4", 198, 233},
  };
  return b;
}

}  // namespace d2test
