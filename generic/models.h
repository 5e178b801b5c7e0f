// The generic model, stream and structure: user notes and a component list, and for the model
// and the stream control ports for signals. No assignments and no equations of their own.
#pragma once

#include "generic/frame.h"
#include "frame/references.h"
#include "generic/ports.h"

class ZQ_API ZQ_GENERICMODEL : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_GENERICMODEL, ZQ_ModelTypeEx2)

 public:
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_COMPONENTLISTNAME COMPONENTLIST;
  ZQ_CONTROLPORT INPUTSIGNAL{true, nullptr};
  ZQ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};

  ZQ_COMPONENTLISTNAME* ComponentList() override;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICMODEL& other, bool move);

  ZQ_BOOKKEEPING
};

class ZQ_API ZQ_GENERICSTREAM : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_GENERICSTREAM, ZQ_ModelTypeEx2)

 public:
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_COMPONENTLISTNAME COMPONENTLIST;
  ZQ_CONTROLPORT ZQ_UNCONNECTABLEINPUT{true, nullptr};
  ZQ_CONTROLPORT ZQ_UNCONNECTABLEOUTPUT{true, nullptr};
  ZQ_CONTROLPORT INPUTSIGNAL{true, nullptr};
  ZQ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};

  ZQ_COMPONENTLISTNAME* ComponentList() override;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICSTREAM& other, bool move);

  ZQ_BOOKKEEPING
};

class ZQ_API ZQ_GENERICSTRUCTURE : public ZQ_StructureTypeEx {
  ZQ_MODEL_FRAME(ZQ_GENERICSTRUCTURE, ZQ_StructureTypeEx)

 public:
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_COMPONENTLISTNAME COMPONENTLIST;

  ZQ_COMPONENTLISTNAME* ComponentList() override;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_GENERICSTRUCTURE& other, bool move);

  ZQ_BOOKKEEPING
};

// A string parameter naming a global structure of type T.
template <class T>
class ZQ_API ZQ_GLOBALSTRUCTUREREFNAME : public ZQ_GlobalStructureRefBase {
  ZQ_HOST_ALLOCATED

 public:
  ZQ_GLOBALSTRUCTUREREFNAME() : ZQ_GlobalStructureRefBase(nullptr) {}
  ZQ_GLOBALSTRUCTUREREFNAME(const ZQ_GLOBALSTRUCTUREREFNAME&) = delete;
  ~ZQ_GLOBALSTRUCTUREREFNAME() override {}
  ZQ_GLOBALSTRUCTUREREFNAME& operator=(const ZQ_GLOBALSTRUCTUREREFNAME& other) {
    ZQ_GlobalStructureRefBase::operator=(other);
    return *this;
  }
  ZQ_GLOBALSTRUCTUREREFNAME& operator=(ZQ_GLOBALSTRUCTUREREFNAME&& other) {
    ZQ_GlobalStructureRefBase::operator=(other);
    return *this;
  }

  // The named structure as the host resolved it; nothing is tested.
  operator T&() { return *static_cast<T*>(Dereference()); }
  T& operator*() { return *static_cast<T*>(Dereference()); }

  // A fresh T for the host, with no reference added; null when the host has no memory.
  ZQ_ModelType* CreateDummyInstance() override { return new T(true, nullptr); }

  // Whether model is a T or derives from one; no model is none.
  bool CheckCompatibleStructureType(ZQ_ModelType* model) override {
    return model != nullptr && model->ContainerDerivesFrom(T::ZQ_ContainerId());
  }
};

extern template class ZQ_GLOBALSTRUCTUREREFNAME<ZQ_GENERICSTRUCTURE>;

ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICMODEL);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICSTREAM);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_GENERICSTRUCTURE);
