/*
 * Defines the generic model, stream and structure types on their host bases, each with the frame's
 * generated methods and exported creation functions. An object built with its construct flag gets
 * one call to RegisterMembers, with its Owner as registrar when set and else itself. Assignment
 * first assigns the host base, then runs AssignMembers, then copies the frame's bookkeeping.
 * ComponentList returns the address of the object's own member, so the pointer is valid only while
 * the object lives.
 */
#include "generic/models.h"

using zq::generic::RegisterControlPort;

// Generic model -------------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICMODEL, "Model GENERICMODEL")
ZQ_CREATION_FUNCTIONS(ZQ_GENERICMODEL, GENERICMODEL)

void ZQ_GENERICMODEL::RegisterMembers(ZQ_Container* registrar) {
  // Properties are registered in the order of these calls: the plain members with direction 0, the
  // two signal ports with 4 and 8.
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  COMPONENTLIST.AddProperty(registrar, "COMPONENTLIST", nullptr, 0, false);
  RegisterControlPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  RegisterControlPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
}

void ZQ_GENERICMODEL::AssignMembers(const ZQ_GENERICMODEL& other, bool move) {
  // Lists the same four members that RegisterMembers registers, so a member added to the class
  // needs an entry in both.
  zq::frame::AssignEach<&ZQ_GENERICMODEL::USERNOTES, &ZQ_GENERICMODEL::COMPONENTLIST, &ZQ_GENERICMODEL::INPUTSIGNAL,
                        &ZQ_GENERICMODEL::OUTPUTSIGNAL>(*this, other, move);
}

ZQ_COMPONENTLISTNAME* ZQ_GENERICMODEL::ComponentList() { return &COMPONENTLIST; }

// Generic stream ------------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICSTREAM, "Stream GENERICSTREAM")
ZQ_CREATION_FUNCTIONS(ZQ_GENERICSTREAM, GENERICSTREAM)

void ZQ_GENERICSTREAM::RegisterMembers(ZQ_Container* registrar) {
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  COMPONENTLIST.AddProperty(registrar, "COMPONENTLIST", nullptr, 0, false);
  RegisterControlPort(registrar, ZQ_UNCONNECTABLEINPUT, "ZQ_UNCONNECTABLEINPUT", 4);
  RegisterControlPort(registrar, ZQ_UNCONNECTABLEOUTPUT, "ZQ_UNCONNECTABLEOUTPUT", 8);
  RegisterControlPort(registrar, INPUTSIGNAL, "INPUTSIGNAL", 4);
  RegisterControlPort(registrar, OUTPUTSIGNAL, "OUTPUTSIGNAL", 8);
}

void ZQ_GENERICSTREAM::AssignMembers(const ZQ_GENERICSTREAM& other, bool move) {
  using S = ZQ_GENERICSTREAM;
  // Each of the six members is moved when move is set, else copied.
  zq::frame::AssignEach<&S::USERNOTES, &S::COMPONENTLIST, &S::ZQ_UNCONNECTABLEINPUT, &S::ZQ_UNCONNECTABLEOUTPUT,
                        &S::INPUTSIGNAL, &S::OUTPUTSIGNAL>(*this, other, move);
}

ZQ_COMPONENTLISTNAME* ZQ_GENERICSTREAM::ComponentList() { return &COMPONENTLIST; }

// Generic structure ---------------------------------------------------------------------------

ZQ_MODEL_FRAME_ON_HOST(ZQ_GENERICSTRUCTURE, "Structure GENERICSTRUCTURE")
ZQ_CREATION_FUNCTIONS(ZQ_GENERICSTRUCTURE, GENERICSTRUCTURE)

void ZQ_GENERICSTRUCTURE::RegisterMembers(ZQ_Container* registrar) {
  USERNOTES.AddProperty(registrar, "USERNOTES", nullptr, 0, false);
  COMPONENTLIST.AddProperty(registrar, "COMPONENTLIST", nullptr, 0, false);
}

void ZQ_GENERICSTRUCTURE::AssignMembers(const ZQ_GENERICSTRUCTURE& other, bool) {
  // The move flag is ignored, so a move assignment of a structure copies both members and leaves
  // the source unchanged.
  zq::frame::AssignEach<&ZQ_GENERICSTRUCTURE::USERNOTES, &ZQ_GENERICSTRUCTURE::COMPONENTLIST>(*this, other, false);
}

ZQ_COMPONENTLISTNAME* ZQ_GENERICSTRUCTURE::ComponentList() { return &COMPONENTLIST; }

// The explicit instantiation puts the reference template's code for the generic structure into
// this library.
template class ZQ_GLOBALSTRUCTUREREFNAME<ZQ_GENERICSTRUCTURE>;

ZQ_REFERENCE_INSTANCES(ZQ_GENERICMODEL);
ZQ_REFERENCE_INSTANCES(ZQ_GENERICSTREAM);
ZQ_REFERENCE_INSTANCES(ZQ_GENERICSTRUCTURE);
