// The host's object model: reference counting, containables, properties, parameters, variables,
// sets, containers and the model, port and structure bases with their equation services.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/memory.h"
#include "host/values.h"

class ZQ_Container;
class ZQ_Type;
class ZQ_Set;
class ZQ_VarParam;
class ZQ_ModelType;
class ZQ_PortType;
class ZQ_COMPONENTLISTNAME;

// ---------------------------------------------------------------------------------------------
// Reference counting and identity.

class DAVAVI_API IUnknown {
 public:
  IUnknown() = default;
  IUnknown(const IUnknown&) noexcept {}
  IUnknown& operator=(const IUnknown&) noexcept { return *this; }
  virtual ~IUnknown();
  virtual unsigned long AddRef();
  // The last release runs the deleting destructor.
  virtual unsigned long Release();

 protected:
  // Host objects live in host memory: the host's deleting destructors give it back to MyFree.
  static void operator delete(void* p) noexcept { MyFree(p); }
  static void operator delete(void* p, std::size_t) noexcept { MyFree(p); }

 private:
  friend struct davavi::StandIn;
  // What the stand-in makes itself; a library makes host objects in place on MyAllocate.
  static void* operator new(std::size_t size) noexcept { return MyAllocate(size); }

  long m_refs = 0;
};

class DAVAVI_API IDispatch : public IUnknown {};
class DAVAVI_API ZQ_PtrVectorObject : public IDispatch {};

class DAVAVI_API ZQ_Update : public ZQ_PtrVectorObject {
 public:
  virtual void UpdateInitialise();
};

// Something the host can name and place: its registered name and its parent (the registrar, or
// the array that holds it). Copies take values only, never identity.
class DAVAVI_API ZQ_Containable : public ZQ_Update {
 public:
  ZQ_Containable();
  ZQ_Containable(const ZQ_Containable&);
  ZQ_Containable& operator=(const ZQ_Containable&) noexcept { return *this; }
  ~ZQ_Containable() override;
  virtual void Destroy();
  virtual const char* Name() const;
  // Whether the solver computes this object's value (procedure arguments ask it).
  virtual bool IsSolverVariable() const;

 private:
  friend struct davavi::StandIn;
  void SetName(const char* name);
  // The dotted name from the outermost parent down ("SECTION(2).ELEMENTLENGTH"); stops below `root`.
  std::string PathName(const ZQ_Containable* root = nullptr) const;

  // Names count against the stand-in's memory budget: every element has one.
  std::basic_string<char, std::char_traits<char>, davavi::detail::Charged<char>> m_name;
  ZQ_Containable* m_parent = nullptr;
  __int64 m_serial;
};

enum ZQ_AssignStatus { ZQ_AssignOK = 0, ZQ_AssignKept = 1, ZQ_AssignRejected = -1 };

// A property with a value the host keeps, and the objects that depend on it.
class DAVAVI_API ZQ_VarParamProp : public ZQ_Containable {
 public:
  ZQ_VarParamProp();
  ZQ_VarParamProp(const ZQ_VarParamProp&);
  ZQ_VarParamProp& operator=(const ZQ_VarParamProp&);
  ~ZQ_VarParamProp() override;

  // Records the assignment and takes the value unless the user fixed this property.
  virtual ZQ_AssignStatus Assign(ZQ_Value* value);
  // True while the property takes assigned values (the user has not fixed it).
  bool IsDefaultAssignment() const { return !m_userFixed; }
  void SetCurrentValue(double v);
  void SetCurrentValue(const char* v);
  void SetCurrentValue(const SUValue& v) { Store(v); }

  void AddDependent(ZQ_VarParamProp* dependent);

  // The value, for the kinds that hold one.
  int Integer() const { return m_value.IntValue(); }
  double Real() const { return m_value.RealValue(); }
  const char* String() const { return m_value.StrValue(); }

 private:
  friend struct davavi::StandIn;
  friend class ZQ_VarParam;
  friend class ZQ_REALPARAMETER;
  friend class ZQ_INTEGERPARAMETER;
  friend class ZQ_STRINGPARAMETER;
  friend class ZQ_LOGICALPARAMETER;
  friend class ZQ_REALVARIABLE;
  friend class ZQ_Set;
  friend class ZQ_Matrix;

  void RemoveDependent(ZQ_VarParamProp* dependent);
  // Told when a property it depends on took a new value.
  virtual void DependencyChanged(ZQ_VarParamProp* source);
  // A value the user set; assignments keep it.
  void UserSet(const SUValue& v);
  // A value the user enters, taken as a host takes it: refused (false, nothing changed, the
  // reason in `why`) when it lies outside the bounds or the valid list the parameter declares,
  // or does not read as the parameter's kind; otherwise UserSet.
  bool UserEnter(const SUValue& v, std::string* why);
  // Converts a value to this property's kind and stores it, then tells the dependents.
  virtual void Store(const SUValue& v);
  void NotifyDependents();

  SUValue m_value;
  bool m_userFixed = false;
  bool m_assigned = false;
  // Few properties have dependence links; the many array elements carry only the pointer.
  struct Links {
    std::vector<ZQ_VarParamProp*> dependents;
    std::vector<ZQ_VarParamProp*> dependsOn;
  };
  std::unique_ptr<Links> m_links;
  Links& MutableLinks();
  bool DependsOn(const ZQ_VarParamProp* source) const;
};

// A registrable property. Port settings live here because registration hands back a ZQ_Type*.
class DAVAVI_API ZQ_Type : public ZQ_VarParamProp {
 public:
  ZQ_Type();
  ZQ_Type(const ZQ_Type&);
  ZQ_Type& operator=(const ZQ_Type&);
  ~ZQ_Type() override;

  // Registers this object as the property `name` of `registrar`; returns the registered property.
  ZQ_Type* AddProperty(ZQ_Container* registrar, const char* name, const char* description, int direction,
                       bool flag);
  ZQ_Type* AddProperty(ZQ_Container* registrar, const char* name, const char* description, const char* units,
                       int direction, bool flag);

  virtual void UnsetIsToBeExported();
  virtual void HostPortType(int type);
  virtual void SetDirection(int direction);
  virtual bool IsToBeExported() const;
  virtual int PortCount(bool all) const;
  virtual ZQ_Type* GetPort(int& index, bool all);
  int HostPortType() const { return m_hostPortType; }
  int Direction() const { return m_direction; }

  static const char* ZQ_ContainerId();

 private:
  friend struct davavi::StandIn;
  int m_direction = 0;
  int m_hostPortType = 0;
  bool m_toBeExported = true;
  // Only registered properties have these; array elements carry only the pointer.
  struct Text {
    std::string description;
    std::string units;
  };
  std::unique_ptr<Text> m_text;
};

// ---------------------------------------------------------------------------------------------
// Parameters, variables and sets.

class DAVAVI_API ZQ_VarParam : public ZQ_Type {
 public:
  ZQ_VarParam();
  ZQ_VarParam(const ZQ_VarParam&);
  ZQ_VarParam& operator=(const ZQ_VarParam&);
  ~ZQ_VarParam() override;

  virtual int CurrSpec() const;
  virtual int ZQ_PQCol() const;
  virtual int ZQ_PQRow() const;
  virtual bool IsDerivative() const;
  virtual bool IsRealVariable() const;
  virtual void* VarPtr();

 private:
  friend struct davavi::StandIn;
  friend class ZQ_REALPARAMETER;
  friend class ZQ_INTEGERPARAMETER;
  friend class ZQ_STRINGPARAMETER;
  friend class ZQ_LOGICALPARAMETER;
  // How many times InitializeSystemAttributes ran on this object.
  void CountInit() { ++m_inits; }
  int m_inits = 0;
};

class DAVAVI_API ZQ_REALPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_REALPARAMETER(bool construct = true);
  ZQ_REALPARAMETER(const ZQ_REALPARAMETER&);
  ZQ_REALPARAMETER& operator=(const ZQ_REALPARAMETER&);
  ZQ_REALPARAMETER& operator=(ZQ_REALPARAMETER&&);
  ~ZQ_REALPARAMETER() override;

  void InitializeSystemAttributes();
  double v() const { return m_value.RealValue(); }
  double fv() const { return m_value.RealValue(); }
  double operator*() const { return m_value.RealValue(); }

  virtual ZQ_Value* ZQ_DefaultVALUE() const;
  virtual ZQ_Value* ZQ_DefaultLOWER() const;
  virtual ZQ_Value* ZQ_DefaultPHYSICALQUANTITY() const;
  virtual ZQ_Value* ZQ_DefaultBASEUOMNAME() const;
  virtual ZQ_Value* ZQ_DefaultTAG() const;
  virtual ZQ_Value* ZQ_DefaultUNITS() const;
  virtual ZQ_Value* ZQ_DefaultUPPER() const;
  virtual ZQ_Value* ZQ_DefaultINTEGERPHYSICALQUANTITY() const;

  static const char* ZQ_ContainerId();

 private:
  void Store(const SUValue& v) override;
};

class DAVAVI_API ZQ_INTEGERPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_INTEGERPARAMETER(bool construct = true);
  ZQ_INTEGERPARAMETER(const ZQ_INTEGERPARAMETER&);
  ZQ_INTEGERPARAMETER& operator=(const ZQ_INTEGERPARAMETER&);
  ~ZQ_INTEGERPARAMETER() override;

  void InitializeSystemAttributes();
  int v() const { return m_value.IntValue(); }
  int fv() const { return m_value.IntValue(); }
  int operator*() const { return m_value.IntValue(); }

  virtual ZQ_Value* ZQ_DefaultVALUE() const;
  virtual ZQ_Value* ZQ_DefaultLOWER() const;
  virtual ZQ_Value* ZQ_DefaultTAG() const;
  virtual ZQ_Value* ZQ_DefaultUPPER() const;

  static const char* ZQ_ContainerId();

 private:
  void Store(const SUValue& v) override;
};

class DAVAVI_API ZQ_STRINGPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_STRINGPARAMETER(bool construct = true);
  ZQ_STRINGPARAMETER(const ZQ_STRINGPARAMETER&);
  ZQ_STRINGPARAMETER& operator=(const ZQ_STRINGPARAMETER&);
  ~ZQ_STRINGPARAMETER() override;

  void InitializeSystemAttributes();
  const char* v() const { return m_value.StrValue(); }
  const char* fv() const { return m_value.StrValue(); }
  const char* operator*() const { return m_value.StrValue(); }

  virtual ZQ_Value* ZQ_DefaultVALUE() const;
  virtual ZQ_Value* ZQ_DefaultTAG() const;
  virtual ZQ_Value* ZQ_DefaultVALID() const;
  virtual ZQ_Value* ZQ_VALIDValue() const;

  static const char* ZQ_ContainerId();

 private:
  void Store(const SUValue& v) override;
};

class DAVAVI_API ZQ_LOGICALPARAMETER : public ZQ_VarParam {
 public:
  explicit ZQ_LOGICALPARAMETER(bool construct = true);
  ZQ_LOGICALPARAMETER(const ZQ_LOGICALPARAMETER&);
  ZQ_LOGICALPARAMETER& operator=(const ZQ_LOGICALPARAMETER&);
  ~ZQ_LOGICALPARAMETER() override;

  void InitializeSystemAttributes();
  bool v() const { return m_value.IntValue() != 0; }
  virtual ZQ_Value* ZQ_DefaultVALUE() const;

 private:
  void Store(const SUValue& v) override;
};

// A logical parameter whose default is false.
class DAVAVI_API ZQ_FalseLOGICALPARAMETER : public ZQ_LOGICALPARAMETER {
 public:
  explicit ZQ_FalseLOGICALPARAMETER(bool construct = true);
  ZQ_FalseLOGICALPARAMETER& operator=(const ZQ_FalseLOGICALPARAMETER&) = default;
  ~ZQ_FalseLOGICALPARAMETER() override;
  ZQ_Value* ZQ_DefaultVALUE() const override;
};

class DAVAVI_API ZQ_REALVARIABLE : public ZQ_VarParam {
 public:
  explicit ZQ_REALVARIABLE(bool construct = true);
  ZQ_REALVARIABLE(const ZQ_REALVARIABLE&);
  ZQ_REALVARIABLE& operator=(const ZQ_REALVARIABLE&);
  ~ZQ_REALVARIABLE() override;

  double v() const { return m_value.RealValue(); }
  double fv() const { return m_value.RealValue(); }
  double operator*() const { return m_value.RealValue(); }
  bool IsRealVariable() const override;
  // A variable is solved for unless the user fixed its value.
  bool IsSolverVariable() const override;
  static const char* ZQ_ContainerId();

 private:
  void Store(const SUValue& v) override;
};

class DAVAVI_API ZQ_PARTIALDERIVATIVE : public ZQ_REALVARIABLE {
 public:
  explicit ZQ_PARTIALDERIVATIVE(bool construct = true);
  ZQ_PARTIALDERIVATIVE& operator=(const ZQ_PARTIALDERIVATIVE&) = default;
  ~ZQ_PARTIALDERIVATIVE() override;
  bool IsDerivative() const override;
};

// A set property: its value is an integer or string set value.
class DAVAVI_API ZQ_Set : public ZQ_VarParam {
 public:
  explicit ZQ_Set(int setType);
  ZQ_Set(const ZQ_Set&);
  ZQ_Set& operator=(const ZQ_Set&);
  ~ZQ_Set() override;
  const ZQ_SetValue& v() const { return m_setValue; }
  const ZQ_SetValue& fv() const { return m_setValue; }
  const ZQ_SetValue& operator*() const { return m_setValue; }

 private:
  void Store(const SUValue& v) override;

  ZQ_SetValue m_setValue;
};

class DAVAVI_API ZQ_INTEGERSET : public ZQ_Set {
 public:
  explicit ZQ_INTEGERSET(bool construct = true);
  ZQ_INTEGERSET& operator=(const ZQ_INTEGERSET&) = default;
  ~ZQ_INTEGERSET() override;
};

class DAVAVI_API ZQ_STRINGSET : public ZQ_Set {
 public:
  explicit ZQ_STRINGSET(bool construct = true);
  ZQ_STRINGSET& operator=(const ZQ_STRINGSET&) = default;
  ~ZQ_STRINGSET() override;
};

// The list of components placed in a container.
class DAVAVI_API ZQ_COMPONENTLISTNAME : public ZQ_STRINGSET {
 public:
  ZQ_COMPONENTLISTNAME();
  ZQ_COMPONENTLISTNAME& operator=(const ZQ_COMPONENTLISTNAME&) = default;
  ~ZQ_COMPONENTLISTNAME() override;

  // Bracket a procedure's routine call.
  void BeginPropertiesCall() { ++m_propertiesCalls; ++m_openPropertiesCalls; }
  void EndPropertiesCall() { --m_openPropertiesCalls; }

 private:
  friend struct davavi::StandIn;
  int m_propertiesCalls = 0;
  int m_openPropertiesCalls = 0;
};
