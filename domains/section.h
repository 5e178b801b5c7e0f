// One section of a domain: where it starts, how long it is, the spacing asked for and used, its
// node intervals and elements, the global number of its first node and its interior nodes. Every
// value is assigned by the domain that holds the section in its SECTION array.
#pragma once

#include "frame/references.h"
#include "generic/models.h"

class ZQ_API ZQ_SECTIONDATAMODEL : public ZQ_GENERICMODEL {
  ZQ_MODEL_FRAME(ZQ_SECTIONDATAMODEL, ZQ_GENERICMODEL)

 public:
  ZQ_External<ZQ_INTEGERPARAMETER> MINNODECOUNT;
  ZQ_Virtual<ZQ_REALPARAMETER> LOCATION;
  ZQ_Virtual<ZQ_REALPARAMETER> SPACINGPREFERENCE;
  ZQ_Virtual<ZQ_REALPARAMETER> SPACINGUSED;
  ZQ_REALPARAMETER LENGTH{true};
  ZQ_INTEGERPARAMETER NODECOUNT{true};
  ZQ_INTEGERPARAMETER BASE{true};
  ZQ_INTEGERPARAMETER NUMELEMENTS{true};
  ZQ_REALPARAMETER ELEMENTLENGTH{true};
  ZQ_INTEGERSET INTERIOR;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_SECTIONDATAMODEL& other, bool move);

  ZQ_BOOKKEEPING
};

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_SECTIONDATAMODEL);
