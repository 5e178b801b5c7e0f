// Containers and the model, port and structure bases, with the equation services: groups,
// non-zeros, equation registration and the expression streams of the model-extension interface.
#pragma once

#include <memory>

#include "host/types.h"

class ZQ_ProcedureType;
namespace davavi {
struct EquationRecord;
}

// Operator codes of expression trees.
enum EOp {
  OpUnary = 1,  // one operand: the operand itself
  OpAdd = 19,
  OpSubtract = 20,
  OpMultiply = 21,
  OpDivide = 22,
  OpSquare = 40,
};

// An equation object handed to the host by types that compute their own residuals.
class DAVAVI_API ZQ_EquationType {
 public:
  virtual ~ZQ_EquationType();
};

class DAVAVI_API ZQ_Container : public ZQ_Type {
 public:
  ZQ_Container();
  ZQ_Container(const ZQ_Container&);
  ZQ_Container& operator=(const ZQ_Container&);
  ~ZQ_Container() override;

  // In the order in which the library's types override them.
  virtual ZQ_COMPONENTLISTNAME* ComponentList();
  virtual ZQ_VarParamProp* IsConnected();
  virtual void SetDims();
  virtual const char* ZQ_DefaultDESCRIPTION() const;
  virtual bool ContainerDerivesFrom(const char* id);
  virtual int JacPattern(__int64*& first, __int64*& second, ZQ_EquationType** equations);
  virtual int Jacobian(double* values, int i, int j);
  virtual int Residuals(double* values, int i, int j);
  virtual long ExecuteAssignments(int a, int b);
  virtual int SetUpEquations();

  // Gives an index set its value for this pass of the assignments (0 or 1).
  void InitialiseInternalIndexSet(ZQ_Set& set, ZQ_Value* value, int pass);

  static const char* ZQ_ContainerId();
};

// The model-extension interface: expressions of the equations the model registered.
class DAVAVI_API ZQ_ModelExtensions {
 public:
  explicit ZQ_ModelExtensions(ZQ_ModelType* model) : m_model(model) {}
  ZQ_ModelExtensions(const ZQ_ModelExtensions&) = delete;
  ZQ_ModelExtensions& operator=(const ZQ_ModelExtensions&) noexcept { return *this; }
  virtual ~ZQ_ModelExtensions();

  virtual void ResetExpressions();
  virtual void AddOp(EOp code, int index);
  virtual void AddTerm(double value, int index);
  virtual void AddTerm(int value, int index);
  // Appends one 64-bit entry for the term (davavi_test::PatternEntry) to the first pattern array.
  virtual void AddTerm(ZQ_VarParam& term, __int64*& first, __int64*& second, int index);
  // Opens the expression of a procedure equation (host/procedure_caller.cpp).
  virtual void AddProcExpression(ZQ_ProcedureType* procedure, int number, int index, const char* text);

 private:
  friend struct davavi::StandIn;
  ZQ_ModelType* m_model;
};

class DAVAVI_API ZQ_ModelDiscontinuity {
 public:
  virtual ~ZQ_ModelDiscontinuity();
};

class DAVAVI_API ZQ_ModelExtensions2 {
 public:
  virtual ~ZQ_ModelExtensions2();
};

class DAVAVI_API ZQ_ModelType : public ZQ_Container {
 public:
  ZQ_ModelType();
  ZQ_ModelType(const ZQ_ModelType&);
  ZQ_ModelType& operator=(const ZQ_ModelType&);
  ~ZQ_ModelType() override;

  // The base's parts of the two equation passes: they start this model's records afresh and
  // return the running count that the test controls choose (0 by default).
  int JacPattern(__int64*& first, __int64*& second, ZQ_EquationType** equations) override;
  int SetUpEquations() override;

  void SetGroupLimits(int group);
  void AddNonZero(ZQ_VarParam& term);
  int SetLocalEqnCount(int n);
  void AddEquation(const char* name, int& n, int group);
  // Takes over an equation object, such as a procedure equation (host/procedure_caller.cpp).
  void AddEquation(ZQ_EquationType* equation, int& n, int group);

  // The last group number in use.
  static int m_stLastGroup;

 private:
  friend struct davavi::StandIn;
  // What the host saw of this model's two equation passes.
  davavi::EquationRecord& Record();
  std::unique_ptr<davavi::EquationRecord> m_record;
};

class DAVAVI_API ZQ_ModelTypeEx : public ZQ_ModelType, public ZQ_ModelExtensions, public ZQ_ModelDiscontinuity {
 public:
  ZQ_ModelTypeEx();
  ZQ_ModelTypeEx& operator=(const ZQ_ModelTypeEx&);
  ~ZQ_ModelTypeEx() override;
  // Records a procedure call whose equations the model holds (host/procedure_caller.cpp).
  void AddProcCall(ZQ_ProcedureType* procedure, int group);
};

class DAVAVI_API ZQ_ModelTypeEx2 : public ZQ_ModelTypeEx, public ZQ_ModelExtensions2 {
 public:
  ZQ_ModelTypeEx2();
  ZQ_ModelTypeEx2& operator=(const ZQ_ModelTypeEx2&);
  ~ZQ_ModelTypeEx2() override;
};

class DAVAVI_API ZQ_PortType : public ZQ_ModelType {
 public:
  ZQ_PortType();
  ZQ_PortType& operator=(const ZQ_PortType&);
  ~ZQ_PortType() override;

  virtual void DumpStructure();
  virtual ZQ_PortType* CreateConnectionPort(const char* name, unsigned flags);
  virtual ZQ_PortType* FindConnectionPort(const char* name);
  int PortCount(bool all) const override;
  ZQ_Type* GetPort(int& index, bool all) override;

  static const char* ZQ_ContainerId();
};

class DAVAVI_API ZQ_PortTypeEx : public ZQ_PortType, public ZQ_ModelExtensions {
 public:
  ZQ_PortTypeEx();
  ZQ_PortTypeEx& operator=(const ZQ_PortTypeEx&);
  ~ZQ_PortTypeEx() override;
};

class DAVAVI_API ZQ_StructureType : public ZQ_ModelType {
 public:
  ZQ_StructureType();
  ZQ_StructureType& operator=(const ZQ_StructureType&);
  ~ZQ_StructureType() override;
};

class DAVAVI_API ZQ_StructureTypeEx : public ZQ_StructureType,
                                      public ZQ_ModelExtensions,
                                      public ZQ_ModelDiscontinuity {
 public:
  ZQ_StructureTypeEx();
  ZQ_StructureTypeEx& operator=(const ZQ_StructureTypeEx&);
  ~ZQ_StructureTypeEx() override;
  // Records a procedure call whose equations the structure holds (host/procedure_caller.cpp).
  void AddProcCall(ZQ_ProcedureType* procedure, int group);
};

// Base of multiports: holds the set of connection names.
class DAVAVI_API ZQ_MULTIPORT_BaseType : public ZQ_PortType {
 public:
  ZQ_MULTIPORT_BaseType();
  ZQ_MULTIPORT_BaseType& operator=(const ZQ_MULTIPORT_BaseType&);
  ~ZQ_MULTIPORT_BaseType() override;

  ZQ_STRINGSET& ConnectionNames() { return m_connectionNames; }
  const char* ZQ_DefaultDESCRIPTION() const override;
  bool ContainerDerivesFrom(const char* id) override;
  static const char* ZQ_ContainerId();

 private:
  ZQ_STRINGSET m_connectionNames;
};
