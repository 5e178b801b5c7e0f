// Reference bases: links to properties declared elsewhere, replaceable sub-objects and global
// structure references.
#pragma once

#include "host/model.h"

class DAVAVI_API ZQ_ExternalBase : public ZQ_Containable {
 public:
  explicit ZQ_ExternalBase(ZQ_Containable* link = nullptr);
  ZQ_ExternalBase(const ZQ_ExternalBase& other);
  ZQ_ExternalBase& operator=(const ZQ_ExternalBase& other);
  ~ZQ_ExternalBase() override;

  ZQ_ExternalBase* AddProperty(ZQ_Container* registrar, const char* name, const char* description, int direction,
                               bool flag);
  ZQ_Containable* ExternalLink() const { return m_link; }
  virtual const char* ExternalTypeName() = 0;

 private:
  friend struct davavi::StandIn;
  ZQ_Containable* m_link;
};

// A string parameter standing for a replaceable sub-object. The host makes the default object
// through NewDefaultVirtual when the current object is first asked for, and owns it.
class DAVAVI_API ZQ_VirtualBase : public ZQ_STRINGPARAMETER {
 public:
  explicit ZQ_VirtualBase(ZQ_Type* current = nullptr);
  ZQ_VirtualBase(const ZQ_VirtualBase&) = delete;
  ZQ_VirtualBase& operator=(const ZQ_VirtualBase& other);
  ~ZQ_VirtualBase() override;

  ZQ_Type* AddProperty(ZQ_Container* registrar, const char* name, const char* description, int direction, bool flag);
  ZQ_Type* VirtualLink();

  virtual ZQ_Type* NewDefaultVirtual() = 0;
  virtual const char* VirtualBaseType() = 0;

 private:
  friend struct davavi::StandIn;
  // Replaces the current object (the host's choice of sub-object); an owned one is released.
  void SetVirtualLink(ZQ_Type* current, bool owned);
  void DropOwned();
  ZQ_Type* m_current;
  bool m_owned = false;
};

class DAVAVI_API ZQ_GlobalStructureRefBase : public ZQ_STRINGPARAMETER {
 public:
  explicit ZQ_GlobalStructureRefBase(ZQ_ModelType* structure = nullptr);
  ZQ_GlobalStructureRefBase& operator=(const ZQ_GlobalStructureRefBase& other);
  ~ZQ_GlobalStructureRefBase() override;

  ZQ_ModelType* Dereference() const { return m_structure; }

  virtual ZQ_ModelType* CreateDummyInstance() = 0;
  virtual bool CheckCompatibleStructureType(ZQ_ModelType* model) = 0;
  virtual void RemoveActivityAndCancelDependencyForPropertiesControlledBy(ZQ_Containable* controller);

 private:
  friend struct davavi::StandIn;
  ZQ_ModelType* m_structure;
};
