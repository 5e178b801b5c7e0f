// Control-signal and connection models: a source port registered as input and a destination
// port registered as output, each with a member-less subclass that answers to both ids.
#pragma once

#include "generic/frame.h"
#include "frame/references.h"
#include "generic/ports.h"

// Both ports are control ports; signals.cpp registers SOURCE with direction 4 and DEST with 8.
class ZQ_API ZQ_GENERICCONTROLSIGNAL : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_GENERICCONTROLSIGNAL, ZQ_ModelTypeEx2)

 public:
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_CONTROLPORT SOURCE{true, nullptr};
  ZQ_CONTROLPORT DEST{true, nullptr};

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICCONTROLSIGNAL& other, bool move);

  ZQ_BOOKKEEPING
};

// Adds no members and is framed on the library rather than the host, as signals.cpp shows.
class ZQ_API ZQ_CONTROLSIGNAL : public ZQ_GENERICCONTROLSIGNAL {
  ZQ_MODEL_FRAME(ZQ_CONTROLSIGNAL, ZQ_GENERICCONTROLSIGNAL)
  ZQ_BOOKKEEPING
};

// Same members as the control signal, but its ends are connection ports, which get host port type
// 4 when registered.
class ZQ_API ZQ_GENERICCONNECTION : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_GENERICCONNECTION, ZQ_ModelTypeEx2)

 public:
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_CONNECTIONPORT SOURCE{true, nullptr};
  ZQ_CONNECTIONPORT DEST{true, nullptr};

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICCONNECTION& other, bool move);

  ZQ_BOOKKEEPING
};

// Inherits USERNOTES, SOURCE and DEST with their registration unchanged.
class ZQ_API ZQ_CONNECTION : public ZQ_GENERICCONNECTION {
  ZQ_MODEL_FRAME(ZQ_CONNECTION, ZQ_GENERICCONNECTION)
  ZQ_BOOKKEEPING
};

// Declarations for the reference instances that signals.cpp defines.
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICCONTROLSIGNAL);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_CONTROLSIGNAL);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICCONNECTION);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_CONNECTION);
