// zqdrive --procedure INTERPOLATE: one call y = INTERP(x, xs, ys, n) end to end, as a host runs it.
//
// The host builds the procedure object through its exported constructor, binds the call's arguments
// (x, every element of xs and ys and the output y as solver variables, n as an integer parameter) in
// the sizing and the filling pass, takes the call's equations into a model, then asks for the
// residual and the Jacobian row.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "host/procedure.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

std::vector<double> ParseList(const Options& o, const std::string& option) {
  if (!o.Has(option)) throw UsageError{"--procedure INTERPOLATE needs --" + option};
  std::vector<double> values;
  std::stringstream in(o.Get(option));
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(ParseReal(option, item));
  if (values.empty()) throw UsageError{"--" + option + " needs at least one number"};
  return values;
}

// The procedure object, built in host memory through the library's exported constructor and
// destroyed through its virtual destructor, whose delete returns the block to the host.
struct ProcedureDeleter {
  void operator()(ZQ_ProcedureType* p) const { delete p; }
};
using Procedure = std::unique_ptr<ZQ_ProcedureType, ProcedureDeleter>;

Procedure Build(const ModelLibrary& library, const std::string& className, bool flag, int value) {
  // ZQProc_X::ZQProc_X(bool, int), the complete-object constructor, by its linker name.
  const std::string symbol = "_ZN" + std::to_string(className.size()) + className + "C1Ebi";
  using Constructor = void (*)(void*, bool, int);
  auto construct = library.Function<Constructor>(symbol);
  if (!construct) {
    std::cerr << "zqdrive: the model library has no constructor " << className << "(bool, int)\n";
    return nullptr;
  }
  void* block = MyAllocate(davavi::kProcedureObjectBytes);
  if (!block) {
    std::cerr << "zqdrive: the host has no memory for the procedure\n";
    return nullptr;
  }
  construct(block, flag, value);
  return Procedure(static_cast<ZQ_ProcedureType*>(block));
}

int RunInterpolate(Context& ctx) {
  const Options& o = ctx.options;
  if (!o.Has("x")) throw UsageError{"--procedure INTERPOLATE needs --x"};
  const double x = ParseReal("x", o.Get("x"));
  const std::vector<double> xs = ParseList(o, "xs");
  const std::vector<double> ys = ParseList(o, "ys");
  const long n = o.GetInt("n", static_cast<long>(std::min(xs.size(), ys.size())));
  const double y = o.Has("y") ? ParseReal("y", o.Get("y")) : 0.0;

  // The calling model and the call's variables, all the host's own objects.
  ZQ_ModelTypeEx2 model;
  model.SetName("CALLER");
  ZQ_REALVARIABLE vx, vy;
  vx.SetName("X");
  vx.SetCurrentValue(x);
  vy.SetName("Y");
  vy.SetCurrentValue(y);
  ZQ_INTEGERPARAMETER vn(false);
  vn.SetName("N");
  vn.SetCurrentValue(static_cast<double>(n));
  std::vector<std::unique_ptr<ZQ_REALVARIABLE>> vxs, vys;
  auto fill = [](std::vector<std::unique_ptr<ZQ_REALVARIABLE>>& vars, const std::vector<double>& values,
                 const char* name) {
    std::vector<ZQ_VarParam*> elements;
    for (std::size_t i = 0; i < values.size(); ++i) {
      vars.push_back(std::make_unique<ZQ_REALVARIABLE>());
      vars.back()->SetName((std::string(name) + "(" + std::to_string(i + 1) + ")").c_str());
      vars.back()->SetCurrentValue(values[i]);
      elements.push_back(vars.back().get());
    }
    return elements;
  };
  const std::vector<ZQ_VarParam*> xsElements = fill(vxs, xs, "XS");
  const std::vector<ZQ_VarParam*> ysElements = fill(vys, ys, "YS");

  Procedure procedure = Build(ctx.library, "ZQProc_INTERPOLATE", false, 0);
  if (!procedure) return kFailure;
  auto* arguments = dynamic_cast<ZQ_DynamicProcExtensions*>(procedure.get());
  if (!arguments) {
    std::cerr << "zqdrive: the procedure does not take arguments from a host\n";
    return kFailure;
  }
  using A = davavi::ProcArgument;
  davavi::BindArguments(*arguments, {A::Var(vx), A::Vector(xsElements), A::Vector(ysElements), A::Var(vn), A::Var(vy)});

  // The equation structure and the equations, in the calling model's group.
  const int group = ++ZQ_ModelType::m_stLastGroup;
  int equations = 0;
  const int nonZeros = arguments->NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), group, equations);
  std::vector<__int64> pattern(static_cast<std::size_t>(std::max(nonZeros, 1)));
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = nullptr;
  int count = 0;
  arguments->CreateEquationsAndSetGroup(group, 0, first, second, count, &model, "", 0);

  std::vector<double> residuals(static_cast<std::size_t>(std::max(procedure->OutputCount(), 0)), 0.0);
  int at = 0;
  const int residualStatus = procedure->Residuals(residuals.data(), at);
  residuals.resize(static_cast<std::size_t>(at));
  std::vector<double> row(static_cast<std::size_t>(std::max(nonZeros, 0)), 0.0);
  int rowAt = 0;
  const int jacobianStatus = procedure->Jacobian(row.data(), rowAt);

  Value& r = ctx.report;
  r["procedure"] = "INTERPOLATE";
  r["routine"] = std::string(procedure->DLLName()) + ":" + procedure->ProcedureName();
  r["status"] = residualStatus < 0 ? residualStatus : jacobianStatus;
  Value& res = r["residuals"] = Value::Array();
  if (residualStatus >= 0)
    for (double v : residuals) res.Push(v);

  // Columns of the row: the terms of the call's equation, in order.
  Value& jac = r["jacobian"] = Value::Array();
  Value& eqs = r["equations"] = Value::Array();
  if (const davavi::EquationRecord* rec = model.RecordIfAny()) {
    int eqRow = 0;
    std::size_t rowStart = 0;
    for (const auto& e : rec->expressions) {
      Value& ev = eqs.Push(Value::Object());
      ev["name"] = e.name;
      ev["group"] = e.group;
      ev["index"] = e.index;
      Value& terms = ev["terms"] = Value::Array();
      for (std::size_t k = 0; k < e.stream.size(); ++k) {
        const char* name = e.stream[k].var ? e.stream[k].var->Name() : "";
        terms.Push(name);
        const std::size_t column = rowStart + k;
        if (jacobianStatus >= 0 && column < static_cast<std::size_t>(rowAt)) {
          Value& entry = jac.Push(Value::Object());
          entry["row"] = eqRow;
          entry["column"] = name;
          entry["value"] = row[column];
        }
      }
      rowStart += e.stream.size();
      ++eqRow;
    }
  }
  r["non-zeros"] = nonZeros;
  r["routine runs"] = static_cast<long long>(procedure->RoutineRuns());
  return r["status"].Integer() < 0 ? kFailure : kSuccess;
}

const ModeRegistrar kInterpolate{ModeKind::Procedure, "INTERPOLATE",
                                 "y = INTERP(x, xs, ys, n): binding, equations, residual and Jacobian row",
                                 RunInterpolate,
                                 {{"x", true, "the point x"},
                                  {"xs", true, "the knots, comma-separated and ascending"},
                                  {"ys", true, "the values at the knots, comma-separated"},
                                  {"n", true, "how many points to use (default: all)"},
                                  {"y", true, "the current value of the output variable (default 0)"}}};

}  // namespace
