/*
 * Ties the three port types to their host ids and gives the generic port three members, each
 * registered with direction 0 and handed out through ComponentList and IsConnected.
 */
#include "generic/ports.h"

ZQ_MODEL_FRAME_ON_HOST(ZQ_CONTROLPORT, "Port CONTROLPORT")
ZQ_MODEL_FRAME_ON_HOST(ZQ_CONNECTIONPORT, "Port CONNECTIONPORT")
ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICPORT, "Port GENERICPORT")

void ZQ_GENERICPORT::RegisterMembers(ZQ_Container* registrar) {
  ISCONNECTED.AddProperty(registrar, "ISCONNECTED", nullptr, 0, false);
  ISLINKED.AddProperty(registrar, "ISLINKED", nullptr, 0, false);
  COMPONENTLIST.AddProperty(registrar, "COMPONENTLIST", nullptr, 0, false);
}

// All three members are copied from other; the move flag is not read.
void ZQ_GENERICPORT::AssignMembers(const ZQ_GENERICPORT& other, bool) {
  ISCONNECTED = other.ISCONNECTED;
  ISLINKED = other.ISLINKED;
  COMPONENTLIST = other.COMPONENTLIST;
}

ZQ_COMPONENTLISTNAME* ZQ_GENERICPORT::ComponentList() { return &COMPONENTLIST; }
ZQ_VarParamProp* ZQ_GENERICPORT::IsConnected() { return &ISCONNECTED; }
