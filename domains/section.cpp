/*
 * Sets up the section model's frame, creation functions and both reference holders, and defines
 * its two member hooks: RegisterMembers hands each of the ten members to the registrar under its
 * own name, and AssignMembers copies or moves all ten from another section in one call.
 */
#include "domains/section.h"

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_SECTIONDATAMODEL, "Model SECTIONDATAMODEL")
ZQ_CREATION_FUNCTIONS(ZQ_SECTIONDATAMODEL, SECTIONDATAMODEL)
ZQ_REFERENCE_INSTANCES(ZQ_SECTIONDATAMODEL);

void ZQ_SECTIONDATAMODEL::RegisterMembers(ZQ_Container* registrar) {
  // Only LOCATION, SPACINGPREFERENCE and SPACINGUSED carry a description; every call passes the
  // same 0 and false.
  MINNODECOUNT.AddProperty(registrar, "MINNODECOUNT", nullptr, 0, false);
  LOCATION.AddProperty(registrar, "LOCATION", "Absolute location of LH boundary of this section", 0, false);
  SPACINGPREFERENCE.AddProperty(registrar, "SPACINGPREFERENCE", "Preferred spacing between nodes in this section", 0,
                                false);
  SPACINGUSED.AddProperty(registrar, "SPACINGUSED", "Actual spacing used between nodes in this section", 0, false);
  LENGTH.AddProperty(registrar, "LENGTH", nullptr, 0, false);
  NODECOUNT.AddProperty(registrar, "NODECOUNT", nullptr, 0, false);
  BASE.AddProperty(registrar, "BASE", nullptr, 0, false);
  NUMELEMENTS.AddProperty(registrar, "NUMELEMENTS", nullptr, 0, false);
  ELEMENTLENGTH.AddProperty(registrar, "ELEMENTLENGTH", nullptr, 0, false);
  INTERIOR.AddProperty(registrar, "INTERIOR", nullptr, 0, false);
}

void ZQ_SECTIONDATAMODEL::AssignMembers(const ZQ_SECTIONDATAMODEL& other, bool move) {
  using S = ZQ_SECTIONDATAMODEL;
  // A member left out of this list is not assigned, so keep it in step with RegisterMembers; the
  // move flag passes through unchanged.
  zq::frame::AssignEach<&S::MINNODECOUNT, &S::LOCATION, &S::SPACINGPREFERENCE, &S::SPACINGUSED, &S::LENGTH,
                        &S::NODECOUNT, &S::BASE, &S::NUMELEMENTS, &S::ELEMENTLENGTH, &S::INTERIOR>(*this, other, move);
}
