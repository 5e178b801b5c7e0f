// Reference holders: ZQ_External<T>, a link to a property of type T declared elsewhere, and
// ZQ_Virtual<T>, a string parameter standing for a replaceable sub-object whose base type is T.
// All state and linking live in the host bases; the templates add typed access, the type's id
// for the host and, for ZQ_Virtual<T>, the making of a default object.
//
// Instances. Every library type T gets both holders, exported whole. Declare them in T's header,
// after T, and define them in T's source file:
//
//   // my_type.h                                // my_type.cpp
//   ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_MYTYPE)   ZQ_REFERENCE_INSTANCES(ZQ_MYTYPE)
//
// Both take the type as written, commas included: ZQ_REFERENCE_INSTANCES(ZQ_ARRAY_I<A, A>).
// They are used at namespace scope. ZQ_External<ZQ_INTEGERPARAMETER> and
// ZQ_Virtual<ZQ_REALPARAMETER> come from the host library, which instantiates and exports them;
// they are declared at the end of this file and never instantiated again here.
//
// What NewDefaultVirtual builds follows T's kind: arrays (ZQ_Matrix) and multiports
// (ZQ_MULTIPORT_BaseType) by their default constructor; model, port and structure types with the
// construct flag set and no owner; parameter types with the construct flag set.
// ExternalTypeName and VirtualBaseType answer T::ZQ_ContainerId(), found by name from T upwards:
// arrays answer ZQ_Matrix's id, multiports ZQ_MULTIPORT_BaseType's, parameter types their host
// parameter kind's.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "frame/alloc.h"
#include "frame/api.h"
#include "host/davavi.h"

namespace zq {

// A dereference of a holder that the host has not linked, or whose default object could not be
// made: a clear stop instead of a null reference. Inline and hidden, so that every library that
// instantiates the holders (the host its own two among them) carries its own copy.
[[noreturn, gnu::visibility("hidden"), gnu::noinline, gnu::cold]] inline void UnlinkedReference(
    const char* holder, const char* type) {
  std::fprintf(stderr, "zqmodels: reference %s to \"%s\" dereferenced without a linked object\n",
               holder && *holder ? holder : "(unnamed)", type ? type : "");
  std::abort();
}

template <class T>
ZQ_Type* NewDefaultObject() {
  static_assert(alignof(T) <= alignof(double), "host blocks are aligned for doubles and pointers");
  // Host memory, tested before anything is built; a constructor that throws gives it back.
  void* memory = MyAllocate(sizeof(T));
  if (!memory) return nullptr;
  try {
    if constexpr (std::is_base_of_v<ZQ_Matrix, T> || std::is_base_of_v<ZQ_MULTIPORT_BaseType, T>) {
      return ::new (memory) T();
    } else if constexpr (std::is_constructible_v<T, bool, ZQ_Container*>) {
      return ::new (memory) T(true, nullptr);
    } else {
      return ::new (memory) T(true);
    }
  } catch (...) {
    MyFree(memory);
    throw;
  }
}

}  // namespace zq

template <class T>
class ZQ_API ZQ_External : public ZQ_ExternalBase {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_External() : ZQ_ExternalBase(static_cast<ZQ_Containable*>(nullptr)) {}
  ZQ_External(const ZQ_External& other) : ZQ_ExternalBase(other) {}
  // A move copies; the source keeps its link.
  ZQ_External(ZQ_External&& other) : ZQ_ExternalBase(static_cast<const ZQ_ExternalBase&>(other)) {}
  ZQ_External& operator=(const ZQ_External& other) {
    ZQ_ExternalBase::operator=(other);
    return *this;
  }
  ZQ_External& operator=(ZQ_External&& other) {
    ZQ_ExternalBase::operator=(static_cast<const ZQ_ExternalBase&>(other));
    return *this;
  }
  ~ZQ_External() override {}

  T& operator*() {
    ZQ_Containable* link = ExternalLink();
    if (!link) zq::UnlinkedReference(Name(), T::ZQ_ContainerId());
    return static_cast<T&>(*link);
  }

  const char* ExternalTypeName() override { return T::ZQ_ContainerId(); }
};

template <class T>
class ZQ_API ZQ_Virtual : public ZQ_VirtualBase {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_Virtual() : ZQ_VirtualBase(static_cast<ZQ_Type*>(nullptr)) {
    // Runs with this class's table in place, like every string parameter's initialisation.
    ZQ_STRINGPARAMETER::InitializeSystemAttributes();
  }
  ZQ_Virtual(const ZQ_Virtual&) = delete;
  ZQ_Virtual& operator=(const ZQ_Virtual& other) {
    ZQ_VirtualBase::operator=(other);
    return *this;
  }
  ZQ_Virtual& operator=(ZQ_Virtual&& other) {
    ZQ_VirtualBase::operator=(static_cast<const ZQ_VirtualBase&>(other));
    return *this;
  }
  ~ZQ_Virtual() override {}

  T& operator*() {
    ZQ_Type* current = VirtualLink();
    if (!current) zq::UnlinkedReference(Name(), T::ZQ_ContainerId());
    return static_cast<T&>(*current);
  }

  // A fresh default object for the host, which takes it over: no reference, no owner. Null when
  // the host allocator has no memory; then nothing is constructed.
  ZQ_Type* NewDefaultVirtual() override { return zq::NewDefaultObject<T>(); }

  const char* VirtualBaseType() override { return T::ZQ_ContainerId(); }
};

#define ZQ_REFERENCE_INSTANCES(...)      \
  template class ZQ_External<__VA_ARGS__>; \
  template class ZQ_Virtual<__VA_ARGS__>

#define ZQ_DECLARE_REFERENCE_INSTANCES(...)     \
  extern template class ZQ_External<__VA_ARGS__>; \
  extern template class ZQ_Virtual<__VA_ARGS__>

// The host's own instances.
extern template class ZQ_External<ZQ_INTEGERPARAMETER>;
extern template class ZQ_Virtual<ZQ_REALPARAMETER>;
