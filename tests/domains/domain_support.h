// Helpers of the domain tests: domains made through their creation functions, the statements that
// a run handed to the host, and reading sections and node positions back.
#pragma once

#include <string>
#include <vector>

#include "domains/domain.h"
#include "support/host_fixture.h"

extern "C" ZQ_ModelType* DOMAINFactory();
extern "C" ZQ_ModelType* LENGTHDOMAINFactory();
extern "C" ZQ_ModelType* ANGLEDOMAINFactory();
extern "C" ZQ_ModelType* SECTIONDATAMODELFactory();

namespace dt {

// A domain holding the creation function's reference, released at the end of the scope.
template <class T = ZQ_DOMAIN>
struct Held {
  T* p;
  explicit Held(ZQ_ModelType* q) : p(static_cast<T*>(q)) {}
  Held(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

inline Held<> NewDomain() { return Held<>(DOMAINFactory()); }

inline ZQ_SECTIONDATAMODEL& Sec(ZQ_DOMAIN& d, int s) { return (*d.SECTION)(s); }
inline double Node(ZQ_DOMAIN& d, int i) { return (*d.VALUE)(i).v(); }
inline double Loc(ZQ_DOMAIN& d, int s) { return (*Sec(d, s).LOCATION).v(); }
inline double SpacingUsed(ZQ_DOMAIN& d, int s) { return (*Sec(d, s).SPACINGUSED).v(); }
inline std::string SetText(const ZQ_Set& set) { return davavi_test::ToString(set.v()); }

// The statement numbers of the host's assignment log, in order.
inline std::vector<int> Statements() {
  std::vector<int> out;
  for (const auto& r : davavi_test::Assignments()) out.push_back(r.k);
  return out;
}

// The statement numbers of the assignments that reached one property.
inline std::vector<int> StatementsOn(const ZQ_VarParamProp* target) {
  std::vector<int> out;
  for (const auto& r : davavi_test::Assignments())
    if (r.target == target) out.push_back(r.k);
  return out;
}

// Sets the domain up as the host would with values the user fixed.
struct Setup {
  const char* method = nullptr;
  int sections = 0;  // 0: leave
  double length = 0.0;  // 0: leave
  double spacing = 0.0;  // 0: leave
  int hod = -1;  // -1: leave
};

inline void Apply(ZQ_DOMAIN& d, const Setup& s) {
  if (s.method) davavi_test::UserSet(d.DISCRETIZATIONMETHOD, s.method);
  if (s.sections) davavi_test::UserSetInt(d.NUMSECTIONS, s.sections);
  if (s.length != 0.0) davavi_test::UserSet((*d.LENGTH), s.length);
  if (s.spacing != 0.0) davavi_test::UserSet((*d.SPACINGPREFERENCE), s.spacing);
  if (s.hod >= 0) davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, s.hod);
}

}  // namespace dt
