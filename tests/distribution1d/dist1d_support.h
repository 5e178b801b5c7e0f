// Support for the tests of the one-dimensional distribution: a domain and a distribution taken
// through the road of one request, and the names and values of the terms they recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "domains/domain.h"
#include "host/standin/standin.h"
#include "support/host_fixture.h"
#include "support/passes_agree.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace d1test {

// What the user fixes on the domain and the distribution; everything else is assigned.
struct Config {
  std::string method = "BFD1";
  int sections = 1;
  // Locations of sections 2 .. NS as fractions of the domain (unequal sections); empty: equal.
  std::vector<double> locations;
  double spacing = 0.0;  // preferred node spacing; 0 keeps the assigned one
  std::vector<double> sectionSpacings;  // preferred node spacing of each section; empty: assigned
  int order = 2;         // the domain's HIGHESTORDERDERIVATIVE; 0 keeps the assigned one (1)
  std::string ebc = "Backward";
  bool idx = true;
};

// A request over one section, or three unequal ones (0.3, 0.25 and 0.45 of the length).
inline Config Request(const std::string& method, int sections, const std::string& ebc, int order, bool idx = true) {
  Config c;
  c.method = method;
  c.sections = sections;
  c.ebc = ebc;
  c.order = order;
  c.idx = idx;
  if (sections == 3) c.locations = {0.3, 0.55};
  return c;
}

enum class Kind { Value, Ddx, D2dx2, Idx, Length };

struct TermId {
  Kind kind;
  int key;  // node, or section for a length
};

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::Value: return "V";
    case Kind::Ddx: return "D";
    case Kind::D2dx2: return "D2";
    case Kind::Idx: return "I";
    case Kind::Length: return "h";
  }
  return "?";
}

// One domain and one distribution, created through their creation functions, linked, assigned,
// bound and taken through both equation passes.
class Road : public disttest::PassRecord {
 public:
  explicit Road(const Config& setup) : setup_(setup) {
    dom_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist_ = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
    davavi_test::UserSet(dom_->DISCRETIZATIONMETHOD, setup.method.c_str());
    davavi_test::UserSetInt(dom_->NUMSECTIONS, setup.sections);
    davavi_test::UserSet(dom_->ELEMENTBOUNDARYCONDITION, setup.ebc.c_str());
    if (setup.order > 0) davavi_test::UserSetInt(dom_->HIGHESTORDERDERIVATIVE, setup.order);
    if (setup.spacing > 0) davavi_test::UserSet((*dom_->SPACINGPREFERENCE), setup.spacing);
    for (std::size_t k = 0; k < setup.sectionSpacings.size(); ++k)
      davavi_test::UserSet((*(*dom_->SECTION)(static_cast<int>(k) + 1).SPACINGPREFERENCE), setup.sectionSpacings[k]);
    for (std::size_t k = 0; k < setup.locations.size(); ++k)
      davavi_test::UserSet((*(*dom_->SECTION)(static_cast<int>(k) + 2).LOCATION), setup.locations[k]);
    if (setup.idx) davavi_test::UserSet(dist_->INTEGRALS, "idx");
    davavi_test::SetExternalLink(dist_->XDOMAIN, dom_);
    // The domain's first call on fresh sections reads locations that only that call assigns;
    // the second call is the consistent one.
    dom_->ExecuteAssignments(1, 1);
    dom_->ExecuteAssignments(1, 1);
    dom_->SetDims();
    dist_->ExecuteAssignments(1, 1);
    dist_->SetDims();
  }
  ~Road() {
    dist_->Release();
    dom_->Release();
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // Both equation passes; the pattern buffer receives the variable terms.
  void Passes() { RunPasses(*dist_); }

  ZQ_DOMAIN& Domain() { return *dom_; }
  ZQ_DISTRIBUTION1D& Dist() { return *dist_; }
  const davavi::EquationRecord& Record() const { return *davavi_test::RecordIfAny(*dist_); }
  const std::vector<davavi::StructureInstance>& Structure() const { return Record().structure; }
  const std::vector<davavi::ExpressionInstance>& Expressions() const { return Record().expressions; }

  int EndNode() { return dom_->ENDNODE.v(); }
  int NumSections() { return (*dom_->NUMSECTIONS).v(); }
  ZQ_SECTIONDATAMODEL& Section(int s) { return (*dom_->SECTION)(s); }
  int Base(int s) { return Section(s).BASE.v(); }
  int NodeCount(int s) { return Section(s).NODECOUNT.v(); }
  int NumElements(int s) { return Section(s).NUMELEMENTS.v(); }
  double Length(int s) { return Section(s).ELEMENTLENGTH.v(); }
  double Position(int k) { return (*dom_->VALUE)(k).v(); }
  // Section of a node inside it (a junction node counts to the section on its left).
  int SectionOf(int node) {
    for (int s = 1; s <= NumSections(); ++s)
      if (node <= Base(s) + NodeCount(s)) return s;
    return NumSections();
  }

  // The identity of every term the passes can name, from the arrays' existing keys.
  const std::map<const ZQ_VarParam*, TermId>& Terms() {
    if (terms_.empty()) {
      auto add = [&](ZQ_BASE_I& arr, Kind kind) {
        const ZQ_SetValue& keys = davavi_test::Keys(arr);
        for (int p = 0, n = keys.SetSize(); p < n; ++p) {
          int k = keys.Integer(p);
          terms_[static_cast<ZQ_VarParam*>(arr.Find(k))] = {kind, k};
        }
      };
      add(*dist_->VALUE, Kind::Value);
      add(dist_->DDX, Kind::Ddx);
      add(dist_->D2DX2, Kind::D2dx2);
      add(dist_->IDX, Kind::Idx);
      for (int s = 1; s <= NumSections(); ++s) terms_[&Section(s).ELEMENTLENGTH] = {Kind::Length, s};
    }
    return terms_;
  }
  TermId Id(const ZQ_VarParam* p) {
    auto it = Terms().find(p);
    EXPECT_NE(it, Terms().end()) << "a term outside the distribution and its sections";
    return it == Terms().end() ? TermId{Kind::Length, -1} : it->second;
  }
  std::string Name(const ZQ_VarParam* p) {
    TermId id = Id(p);
    return std::string(KindName(id.kind)) + "(" + std::to_string(id.key) + ")";
  }
  // The residual in infix, terms named V(k), D(k), D2(k), I(k), h(s).
  std::string Infix(const davavi::ExpressionInstance& e) {
    return davavi_test::Infix(e, [&](const ZQ_VarParam* p) { return Name(p); });
  }
  // The variable an equation defines: its first variable leaf.
  TermId Defines(const davavi::ExpressionInstance& e) { return Id(davavi_test::Leaves(e).front()); }
  // Template number of a recorded instance, from its name "ZQ_EqnN".
  static int Template(const davavi::ExpressionInstance& e) { return std::stoi(e.name.substr(6)); }

 private:
  Config setup_;
  ZQ_DOMAIN* dom_ = nullptr;
  ZQ_DISTRIBUTION1D* dist_ = nullptr;
  std::map<const ZQ_VarParam*, TermId> terms_;
};

inline const std::vector<std::string>& Methods() {
  static const std::vector<std::string> m = {"BFD1", "BFD2",  "FFD1",  "FFD2",  "CFD2",
                                             "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
  return m;
}

inline bool IsCollocation(const std::string& m) { return m.rfind("OCFE", 0) == 0; }

}  // namespace d1test
