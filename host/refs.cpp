#include "host/refs.h"

#include "host/standin/access.h"

#include <stdexcept>

#include "host/standin/state.h"

ZQ_ExternalBase::ZQ_ExternalBase(ZQ_Containable* link) : m_link(link) {}
ZQ_ExternalBase::ZQ_ExternalBase(const ZQ_ExternalBase& other) : ZQ_Containable(other), m_link(other.m_link) {}
// Copies only the link and leaves the ZQ_Containable part as it was; the copy constructor copies
// both.
ZQ_ExternalBase& ZQ_ExternalBase::operator=(const ZQ_ExternalBase& other) {
  m_link = other.m_link;
  return *this;
}
ZQ_ExternalBase::~ZQ_ExternalBase() = default;

ZQ_ExternalBase* ZQ_ExternalBase::AddProperty(ZQ_Container* registrar, const char* name, const char* description,
                                              int direction, bool flag) {
  auto& s = davavi::State();
  // The countdown works like this: starting at 2, the first call decrements to 1 and registers,
  // and the second decrements to 0 and throws before anything is named or logged. A value of 0
  // never throws.
  if (s.throwOnRegistration > 0 && --s.throwOnRegistration == 0)
    throw std::runtime_error("registration refused by the host");
  davavi_test::SetName(*this, name);
  davavi_test::SetParent(*this, registrar);
  // A null name or description is logged as empty text, and hasDescription tells the two apart.
  // Units are always logged as absent here.
  s.registrations.push_back({registrar, this, name ? name : "", description != nullptr,
                             description ? description : "", false, "", direction, flag,
                             davavi_test::Form::External});
  return this;
}

ZQ_VirtualBase::ZQ_VirtualBase(ZQ_Type* current) : ZQ_STRINGPARAMETER(false), m_current(current) {}
// Copies only the string parameter part, so m_current and m_owned stay put and two holders never
// share an owned object.
ZQ_VirtualBase& ZQ_VirtualBase::operator=(const ZQ_VirtualBase& other) {
  ZQ_STRINGPARAMETER::operator=(other);
  return *this;
}
ZQ_VirtualBase::~ZQ_VirtualBase() { DropOwned(); }

void ZQ_VirtualBase::DropOwned() {
  // Only an owned object is deleted; a borrowed one is just forgotten.
  if (m_owned && m_current) delete m_current;
  m_current = nullptr;
  m_owned = false;
}

ZQ_Type* ZQ_VirtualBase::AddProperty(ZQ_Container* registrar, const char* name, const char* description,
                                     int direction, bool flag) {
  auto& s = davavi::State();
  if (s.throwOnRegistration > 0 && --s.throwOnRegistration == 0)
    throw std::runtime_error("registration refused by the host");
  davavi_test::SetName(*this, name);
  davavi_test::SetParent(*this, registrar);
  if (m_current) {
    davavi_test::SetName(*m_current, name);
    davavi_test::SetParent(*m_current, registrar);
  }
  s.registrations.push_back({registrar, this, name ? name : "", description != nullptr,
                             description ? description : "", false, "", direction, flag,
                             davavi_test::Form::Virtual});
  return this;
}

ZQ_Type* ZQ_VirtualBase::VirtualLink() {
  if (!m_current) {
    m_current = NewDefaultVirtual();
    // NewDefaultVirtual may give null; then nothing is owned, and a later call tries again.
    m_owned = m_current != nullptr;
    if (m_current) {
      // The sub-object stands in the place of the holder: same name, same parent.
      davavi_test::SetName(*m_current, Name());
      davavi_test::SetParent(*m_current, davavi_test::Parent(*this));
    }
  }
  return m_current;
}

void ZQ_VirtualBase::SetVirtualLink(ZQ_Type* current, bool owned) {
  // Passing the current object again only changes its ownership flag, so it is not deleted.
  if (current == m_current) {
    m_owned = owned;
    return;
  }
  DropOwned();
  m_current = current;
  // A null current object is never marked owned.
  m_owned = owned && current;
}

ZQ_GlobalStructureRefBase::ZQ_GlobalStructureRefBase(ZQ_ModelType* structure)
    : ZQ_STRINGPARAMETER(false), m_structure(structure) {}
ZQ_GlobalStructureRefBase& ZQ_GlobalStructureRefBase::operator=(const ZQ_GlobalStructureRefBase& other) {
  ZQ_STRINGPARAMETER::operator=(other);
  m_structure = other.m_structure;
  return *this;
}
ZQ_GlobalStructureRefBase::~ZQ_GlobalStructureRefBase() = default;
void ZQ_GlobalStructureRefBase::RemoveActivityAndCancelDependencyForPropertiesControlledBy(ZQ_Containable*) {}
