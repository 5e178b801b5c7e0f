/*
 * Binds the two signal models and their member-less subclasses to their ids, with creation
 * functions for all four. The generic models are framed on the host and the plain ones on the
 * library. Registration and assignment both take notes, source and destination, so a member added
 * to either class has to join both lists.
 */
#include "generic/signals.h"

// Control signal ------------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICCONTROLSIGNAL, "Model GENERICCONTROLSIGNAL")
ZQ_CREATION_FUNCTIONS(ZQ_GENERICCONTROLSIGNAL, GENERICCONTROLSIGNAL)

void ZQ_GENERICCONTROLSIGNAL::RegisterMembers(ZQ_Container* registrar) {
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  // SOURCE takes direction 4 and DEST direction 8; the connection below uses the same pair.
  zq::generic::RegisterControlPort(registrar, SOURCE, "SOURCE", 4);
  zq::generic::RegisterControlPort(registrar, DEST, "DEST", 8);
}

void ZQ_GENERICCONTROLSIGNAL::AssignMembers(const ZQ_GENERICCONTROLSIGNAL& other, bool move) {
  using S = ZQ_GENERICCONTROLSIGNAL;
  zq::frame::AssignEach<&S::USERNOTES, &S::SOURCE, &S::DEST>(*this, other, move);
}

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_CONTROLSIGNAL, "Model CONTROLSIGNAL")
ZQ_CREATION_FUNCTIONS(ZQ_CONTROLSIGNAL, CONTROLSIGNAL)

// Connection ----------------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICCONNECTION, "Model GENERICCONNECTION")
ZQ_CREATION_FUNCTIONS(ZQ_GENERICCONNECTION, GENERICCONNECTION)

void ZQ_GENERICCONNECTION::RegisterMembers(ZQ_Container* registrar) {
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  // Unlike the control signal's ends, each connection end also gets host port type 4 right after
  // it is registered.
  zq::generic::RegisterConnectionPort(registrar, SOURCE, "SOURCE", 4);
  zq::generic::RegisterConnectionPort(registrar, DEST, "DEST", 8);
}

void ZQ_GENERICCONNECTION::AssignMembers(const ZQ_GENERICCONNECTION& other, bool move) {
  using C = ZQ_GENERICCONNECTION;
  zq::frame::AssignEach<&C::USERNOTES, &C::SOURCE, &C::DEST>(*this, other, move);
}

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_CONNECTION, "Model CONNECTION")
ZQ_CREATION_FUNCTIONS(ZQ_CONNECTION, CONNECTION)

ZQ_REFERENCE_INSTANCES(ZQ_GENERICCONTROLSIGNAL);
ZQ_REFERENCE_INSTANCES(ZQ_CONTROLSIGNAL);
ZQ_REFERENCE_INSTANCES(ZQ_GENERICCONNECTION);
ZQ_REFERENCE_INSTANCES(ZQ_CONNECTION);
