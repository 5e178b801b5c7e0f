// A discretised one-dimensional domain: a length divided into sections, each divided into node
// intervals and elements, with the nodes numbered 0 to ENDNODE over the whole domain. The
// distributions hold a domain per axis and read its numbering.
#pragma once

#include "domains/section.h"
#include "frame/parameters.h"
#include "frame/references.h"
#include "frame/typed_array.h"
#include "generic/frame.h"
#include "generic/ports.h"

namespace zq::domains {
struct Method;
}

extern template class ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>;
extern template class ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>;
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>);

class ZQ_API ZQ_DOMAIN : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_DOMAIN, ZQ_ModelTypeEx2)

 public:
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>> SECTION;
  ZQ_INTEGERSET ZQ_SECTION_SET1;
  ZQ_Virtual<ZQ_REALPARAMETER> LENGTH;
  ZQ_Virtual<ZQ_REALPARAMETER> SPACINGPREFERENCE;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>> VALUE;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_CONTROLPORT INPUTSIGNAL{true, nullptr};
  ZQ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
  ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN DISCRETIZATIONMETHOD{true};
  ZQ_NUMSECTIONSPARAM_DOMAIN NUMSECTIONS{true};
  ZQ_INTEGERPARAMETER MINNODECOUNT{true};
  ZQ_POLYPOINTSPARAM_DOMAIN NUMPOLYPOINTS{true};
  ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLYPOINT;
  ZQ_INTEGERSET ZQ_POLYPOINT_SET1;
  ZQ_INTEGERPARAMETER HIGHESTORDERDERIVATIVE{true};
  ZQ_ELEMENTBOUNDARYPARAM_DOMAIN ELEMENTBOUNDARYCONDITION{true};
  ZQ_INTEGERSET INTERIOR;
  ZQ_INTEGERPARAMETER ENDNODE{true};

  // The summation and union functions of the assignment program. Each union function returns its
  // process-wide result set, which the caller copies at once.
  double Sigma0000000005436330(ZQ_IntegerSetIter& s);
  double Sigma00000000054399A0();
  double Sigma000000000543A8A0();
  ZQ_SetValue& UnionFn00000000054397E0(ZQ_IntegerSetIter& s);
  ZQ_SetValue& UnionFn00000000054399E0();

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_DOMAIN& other, bool move);
  bool IndexSetStatements(int a, int b, int pass);
  bool ParameterStatements(int a, int b);
  void BindArrays();

  // Pieces of the program (placement.cpp); each returns false when the host could not make an
  // element that the program needs, which ends the run's parameter statements and makes the
  // assignments' status negative.
  bool MethodDefaults(int a, int b);
  // The node counts of the sections before s, summed as the section loop advances: the same
  // additions in the same order as Sigma0000000005436330, each made once.
  struct SectionSum {
    double total = 0.0;
    long long next = 1;
  };
  double NodesBefore(SectionSum& sum, int s);
  bool SectionStatements(int a, int b, ZQ_IntegerSetIter& s, SectionSum& below);
  bool NodePositions(int a, int b);
  ZQ_SECTIONDATAMODEL* Section(int s);
  ZQ_REALPARAMETER* PolyPoint(int q);
  bool IsMethod(const char* name);
  // The method DISCRETIZATIONMETHOD names (domains/methods.h), or null.
  const zq::domains::Method* CurrentMethod();
  bool IsEqualSpacingMethod();
  // Whether the values now current give a grid: a known method, at least one section, and no more
  // inner points than the method has positions for.
  bool Honourable();

  // Whether the last run of the program finished is kept for the distributions, which refuse a
  // domain whose assignments failed.
  ZQ_BOOKKEEPING_WITH_PROGRAM_STATE
};

class ZQ_API ZQ_LENGTHDOMAIN : public ZQ_DOMAIN {
  ZQ_MODEL_FRAME(ZQ_LENGTHDOMAIN, ZQ_DOMAIN)
  ZQ_BOOKKEEPING
};

class ZQ_API ZQ_ANGLEDOMAIN : public ZQ_DOMAIN {
  ZQ_MODEL_FRAME(ZQ_ANGLEDOMAIN, ZQ_DOMAIN)
  ZQ_BOOKKEEPING
};

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_DOMAIN);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_LENGTHDOMAIN);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ANGLEDOMAIN);
