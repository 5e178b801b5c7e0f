// The services through which models and structures take the equations of the procedure calls they
// state: equation objects, the procedure expression that opens each, and the procedure call itself.
#include <memory>
#include "host/standin/access.h"

#include "host/model.h"
#include "host/procedure.h"
#include "host/standin/record.h"
#include "host/standin/state.h"

using davavi::State;

// The model owns the equation from here on, recording or not, and releases it with its record.
void ZQ_ModelType::AddEquation(ZQ_EquationType* equation, int& n, int group) {
  davavi::EquationRecord& r = Record();
  if (equation) r.equationObjects.emplace_back(equation);
  if (State().recording) {
    const char* name = "";
    if (auto* p = dynamic_cast<ZQ_ProcedureEquationType*>(equation)) name = davavi_test::EquationName(*p);
    r.procedureExpressions.push_back({});
    r.procedureExpressions.back().object = equation;
    r.expressions.push_back({r.Name(name), group, n, {}, &r.procedureExpressions.back()});
  }
  ++n;
}

void ZQ_ModelExtensions::AddProcExpression(ZQ_ProcedureType* procedure, int number, int index, const char* text) {
  if (!State().recording) return;
  davavi::EquationRecord& r = davavi_test::Record(*m_model);
  if (r.expressions.empty()) {
    ++r.strayCalls;
    return;
  }
  davavi::ExpressionInstance& e = r.expressions.back();
  if (!e.proc) e.proc = &r.procedureExpressions.emplace_back();
  e.proc->procedure = procedure;
  e.proc->procNumber = number;
  e.proc->procIndex = index;
  e.proc->procText = text ? text : "";
}

void ZQ_ModelTypeEx::AddProcCall(ZQ_ProcedureType* procedure, int group) {
  if (State().recording) davavi_test::Record(*this).procedureCalls.push_back({procedure, group});
}

void ZQ_StructureTypeEx::AddProcCall(ZQ_ProcedureType* procedure, int group) {
  if (State().recording) davavi_test::Record(*this).procedureCalls.push_back({procedure, group});
}
