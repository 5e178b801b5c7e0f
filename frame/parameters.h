// The six parameter types of the library: host parameters that change only the defaults the host
// asks them for. Each default is a function-local static built on first use, shared by all
// instances of its class and destroyed at unload.
#pragma once

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/references.h"
#include "host/davavi.h"

// Construction: the host base is built with its flag cleared; then, with this class's table in
// place, the flag decides whether the base kind's InitializeSystemAttributes runs, so every
// default it asks for is this class's own. Copying goes through assignment only.
#define ZQ_PARAMETER_TYPE_(T, Base)       \
  ZQ_HOST_ALLOCATED                       \
 public:                                  \
  explicit T(bool construct = true);      \
  T(const T&) = delete;                   \
  T& operator=(const T& other);           \
  T& operator=(T&& other);                \
  ~T() override;                          \
  T& operator*() { return *this; }        \
                                          \
 private:

class ZQ_API ZQ_ANGLEPARAMETER : public ZQ_REALPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_ANGLEPARAMETER, ZQ_REALPARAMETER)
 public:
  int ZQ_PQCol() const override;
  int ZQ_PQRow() const override;
  ZQ_Value* ZQ_DefaultPHYSICALQUANTITY() const override;
  ZQ_Value* ZQ_DefaultBASEUOMNAME() const override;
};

class ZQ_API ZQ_LENGTHPARAMETER : public ZQ_REALPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_LENGTHPARAMETER, ZQ_REALPARAMETER)
 public:
  int ZQ_PQCol() const override;
  int ZQ_PQRow() const override;
  ZQ_Value* ZQ_DefaultPHYSICALQUANTITY() const override;
  ZQ_Value* ZQ_DefaultBASEUOMNAME() const override;
};

class ZQ_API ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN : public ZQ_STRINGPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN, ZQ_STRINGPARAMETER)
 public:
  ZQ_Value* ZQ_DefaultVALUE() const override;
  ZQ_Value* ZQ_DefaultVALID() const override;
};

class ZQ_API ZQ_ELEMENTBOUNDARYPARAM_DOMAIN : public ZQ_STRINGPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_ELEMENTBOUNDARYPARAM_DOMAIN, ZQ_STRINGPARAMETER)
 public:
  ZQ_Value* ZQ_DefaultVALUE() const override;
  ZQ_Value* ZQ_DefaultVALID() const override;
};

class ZQ_API ZQ_NUMSECTIONSPARAM_DOMAIN : public ZQ_INTEGERPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_NUMSECTIONSPARAM_DOMAIN, ZQ_INTEGERPARAMETER)
 public:
  ZQ_Value* ZQ_DefaultVALUE() const override;
  ZQ_Value* ZQ_DefaultLOWER() const override;
};

class ZQ_API ZQ_POLYPOINTSPARAM_DOMAIN : public ZQ_INTEGERPARAMETER {
  ZQ_PARAMETER_TYPE_(ZQ_POLYPOINTSPARAM_DOMAIN, ZQ_INTEGERPARAMETER)
 public:
  ZQ_Value* ZQ_DefaultVALUE() const override;
  ZQ_Value* ZQ_DefaultLOWER() const override;
};

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ANGLEPARAMETER);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_LENGTHPARAMETER);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_DISCRETIZATIONMETHODPARAM_DOMAIN);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ELEMENTBOUNDARYPARAM_DOMAIN);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_NUMSECTIONSPARAM_DOMAIN);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_POLYPOINTSPARAM_DOMAIN);
