// The three port types. Control and connection ports carry nothing of their own; the generic
// port carries its connection flag, its link flag and its component list.
#pragma once

#include "generic/frame.h"
#include "frame/references.h"

class ZQ_API ZQ_CONTROLPORT : public ZQ_PortTypeEx {
  ZQ_MODEL_FRAME(ZQ_CONTROLPORT, ZQ_PortTypeEx)
  ZQ_BOOKKEEPING
};

class ZQ_API ZQ_CONNECTIONPORT : public ZQ_PortTypeEx {
  ZQ_MODEL_FRAME(ZQ_CONNECTIONPORT, ZQ_PortTypeEx)
  ZQ_BOOKKEEPING
};

class ZQ_API ZQ_GENERICPORT : public ZQ_PortTypeEx {
  ZQ_MODEL_FRAME(ZQ_GENERICPORT, ZQ_PortTypeEx)

 public:
  ZQ_FalseLOGICALPARAMETER ISCONNECTED{true};
  ZQ_FalseLOGICALPARAMETER ISLINKED{true};
  ZQ_COMPONENTLISTNAME COMPONENTLIST;

  ZQ_COMPONENTLISTNAME* ComponentList() override;
  ZQ_VarParamProp* IsConnected() override;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICPORT& other, bool move);

  ZQ_BOOKKEEPING
};

namespace zq::generic {

// Registers a port member that the host must not export on its own: a control port of
// direction 4 or 8 is told so right after its registration.
inline ZQ_Type* RegisterControlPort(ZQ_Container* registrar, ZQ_Type& port, const char* name, int direction) {
  return zq::frame::RegisterPort(registrar, port, name, direction);
}

// The two ends of a connection model take the host's port type 4 instead.
inline ZQ_Type* RegisterConnectionPort(ZQ_Container* registrar, ZQ_Type& port, const char* name, int direction) {
  ZQ_Type* property = port.AddProperty(registrar, name, nullptr, direction, false);
  property->HostPortType(4);
  return property;
}

}  // namespace zq::generic

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_CONTROLPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_CONNECTIONPORT);
