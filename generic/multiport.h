// Multiports: a port that holds one port of type T per connection name, in its string-keyed array
// CONNECTION (a ZQ_ARRAY_S<T, T>, frame/typed_array.h). The host makes both (a multiport by its
// default constructor, the array's elements through NewElement); neither has a creation function.
#pragma once

#include <utility>

#include "frame/alloc.h"
#include "frame/api.h"
#include "frame/references.h"
#include "frame/typed_array.h"
#include "generic/ports.h"
#include "host/davavi.h"
#include "frame/assign.h"

template <class T>
class ZQ_API ZQ_MULTIPORT : public ZQ_MULTIPORT_BaseType {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_ARRAY_S<T, T> CONNECTION;

  ZQ_MULTIPORT() {
    CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", 0, false);
    CONNECTION.SetDim(ConnectionNames());
  }
  ZQ_MULTIPORT(const ZQ_MULTIPORT&) = delete;
  ~ZQ_MULTIPORT() override {}
  ZQ_MULTIPORT& operator=(const ZQ_MULTIPORT& other) {
    ZQ_MULTIPORT_BaseType::operator=(other);
    CONNECTION = other.CONNECTION;
    return *this;
  }
  ZQ_MULTIPORT& operator=(ZQ_MULTIPORT&& other) {
    ZQ_MULTIPORT_BaseType::operator=(other);
    CONNECTION = std::move(other.CONNECTION);
    return *this;
  }

  ZQ_MULTIPORT& operator*() { return *this; }

  void DumpStructure() override { ZQ_PortType::DumpStructure(); }

  // The multiport itself counts as port 0; the ports of CONNECTION follow.
  int PortCount(bool) const override { return CONNECTION.PortCount(false) + 1; }

  ZQ_Type* GetPort(int& index, bool) override {
    --index;
    if (index < 0) return this;
    return CONNECTION.GetPort(index, false);
  }

  // Opens the connection `name`: CONNECTION takes the multiport's direction and export setting,
  // then the name joins the connection-name set, whose assignment makes the new element.
  ZQ_PortType* CreateConnectionPort(const char* name, unsigned flags) override {
    if (!name) return nullptr;  // no name, no connection
    ZQ_Type& connection = CONNECTION;
    ZQ_Type& self = *this;
    connection.SetDirection(self.Direction());
    if (self.IsToBeExported()) connection.HostPortType(ZQ_PortType::HostPortType());
    else connection.UnsetIsToBeExported();
    ZQ_StrSetValue names(ConnectionNames().v());
    names += name;
    zq::Assign(ConnectionNames(), ZQ_Value(names, flags));
    return static_cast<T*>(CONNECTION.Find(name));
  }

  ZQ_PortType* FindConnectionPort(const char* name) override { return static_cast<T*>(CONNECTION.Find(name)); }
};

// The named forms: multi-in, multi-out and multi-in-out over each port type. They differ from
// ZQ_MULTIPORT<T> only in their class.
#define ZQ_MULTIPORT_FORM(NAME, PORT)                 \
  class ZQ_API NAME : public ZQ_MULTIPORT<PORT> {      \
    ZQ_HOST_ALLOCATED                                 \
                                                      \
   public:                                            \
    NAME() = default;                                 \
    NAME(const NAME&) = delete;                       \
    NAME& operator=(const NAME&) = default;           \
    NAME& operator=(NAME&&) = default;                \
    ~NAME() override;                                 \
  }

ZQ_MULTIPORT_FORM(ZQ_ZQ_MICONTROLPORT, ZQ_CONTROLPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MOCONTROLPORT, ZQ_CONTROLPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MIOCONTROLPORT, ZQ_CONTROLPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MIGENERICPORT, ZQ_GENERICPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MOGENERICPORT, ZQ_GENERICPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MIOGENERICPORT, ZQ_GENERICPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MICONNECTIONPORT, ZQ_CONNECTIONPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MOCONNECTIONPORT, ZQ_CONNECTIONPORT);
ZQ_MULTIPORT_FORM(ZQ_ZQ_MIOCONNECTIONPORT, ZQ_CONNECTIONPORT);
#undef ZQ_MULTIPORT_FORM

extern template class ZQ_ARRAY_S<ZQ_CONTROLPORT, ZQ_CONTROLPORT>;
extern template class ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>;
extern template class ZQ_ARRAY_S<ZQ_CONNECTIONPORT, ZQ_CONNECTIONPORT>;
extern template class ZQ_MULTIPORT<ZQ_CONTROLPORT>;
extern template class ZQ_MULTIPORT<ZQ_GENERICPORT>;
extern template class ZQ_MULTIPORT<ZQ_CONNECTIONPORT>;

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_S<ZQ_CONTROLPORT, ZQ_CONTROLPORT>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_S<ZQ_CONNECTIONPORT, ZQ_CONNECTIONPORT>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MICONTROLPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MOCONTROLPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MIOCONTROLPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MIGENERICPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MOGENERICPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MIOGENERICPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MICONNECTIONPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MOCONNECTIONPORT);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ZQ_MIOCONNECTIONPORT);
