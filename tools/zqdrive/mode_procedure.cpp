// zqdrive --procedure INTERPOLATE: one call y = INTERP(x, xs, ys, n) end to end, as a host runs it.
//
// The host builds the procedure object through its exported constructor, binds the call's arguments
// (x, every element of xs and ys and the output y as solver variables, n as an integer parameter) in
// the sizing and the filling pass, takes the call's equations into a model, then asks for the
// residual and the Jacobian row.
#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>

#include "host/standin/standin.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

// The block the driver builds a procedure object in, as a host sizes it: the library keeps its
// procedures within it.
constexpr std::size_t kProcedureBlockBytes = 4096;

// The procedure object, built in host memory through the library's exported constructor and
// destroyed through its virtual destructor, whose delete returns the block to the host.
struct ProcedureDeleter {
  void operator()(ZQ_ProcedureType* p) const { davavi_test::Delete(p); }
};
using Procedure = std::unique_ptr<ZQ_ProcedureType, ProcedureDeleter>;

Procedure Build(const ModelLibrary& library, const std::string& className, bool flag, int value) {
  // ZQProc_X::ZQProc_X(bool, int), the complete-object constructor, by its linker name.
  const std::string symbol = "_ZN" + std::to_string(className.size()) + className + "C1Ebi";
  using Constructor = void (*)(void*, bool, int);
  auto construct = library.Function<Constructor>(symbol);
  if (!construct) throw RunError{"the model library has no constructor " + className + "(bool, int)"};
  void* block = MyAllocate(kProcedureBlockBytes);
  if (!block) throw RunError{"the host had no memory for the procedure"};
  construct(block, flag, value);
  return Procedure(static_cast<ZQ_ProcedureType*>(block));
}

// A host variable in host memory; the host's allocation may yield none.
davavi_test::Owned<ZQ_REALVARIABLE> NewVariable(const std::string& name, double value) {
  davavi_test::Owned<ZQ_REALVARIABLE> v(davavi_test::New<ZQ_REALVARIABLE>());
  if (!v) throw RunError{"the host had no memory for the variable " + name};
  davavi_test::SetName(*v, name.c_str());
  v->SetCurrentValue(value);
  return v;
}

// What the failure word of ZQSysLib's INTERP says, or "".
std::string FailureMeaning(long long word) {
  switch (word) {
    case 0: return "";
    case 1: return "the routine did not finish (the word is 1 until it does)";
    case 2: return "fewer than two points: n is below 2";
    case 3: return "more points than given: n exceeds the knots and values";
    case 4: return "the knots are not ascending over the first n";
    case 5: return "a derivative entry names no output or no input";
    case 6: return "arguments missing or of negative size";
    default: return "a word the routine does not document";
  }
}

class InterpolateRun : public ModeRun {
 public:
  void AddOptions(CLI::App& group) override {
    AddTextOption(group, "--x", xText_, "the point x");
    AddTextOption(group, "--xs", xsText_, "the knots, comma-separated and ascending");
    AddTextOption(group, "--ys", ysText_, "the values at the knots, comma-separated");
    AddTextOption(group, "--n", nText_, "how many points to use (default: all)");
    AddTextOption(group, "--y", yText_, "the current value of the output variable (default 0)");
  }

  // The call has no object with properties of its own to set.
  bool TakesSettings() const override { return false; }

  void Check() override {
    for (const auto& [text, option] : {std::pair{&xText_, "--x"}, {&xsText_, "--xs"}, {&ysText_, "--ys"}})
      if (text->empty()) throw UsageError{std::string("--procedure INTERPOLATE needs ") + option};
    x_ = ParseReal("--x", xText_);
    xs_ = ParseRealList("--xs", xsText_);
    ys_ = ParseRealList("--ys", ysText_);
    // One value per knot: the routine would use the shorter list and drop the rest unseen.
    if (xs_.size() != ys_.size())
      throw UsageError{"--xs gives " + Counted(xs_.size(), "knot") + " and --ys " + Counted(ys_.size(), "value") +
                       "; give one value per knot"};
    n_ = nText_.empty() ? static_cast<int>(xs_.size()) : ParseInt("--n", nText_);
    y_ = yText_.empty() ? 0.0 : ParseReal("--y", yText_);
  }

  int Run(Context& ctx) override {
    // The calling model and the call's variables, all the host's own objects.
    ZQ_ModelTypeEx2 model;
    davavi_test::SetName(model, "CALLER");
    ZQ_REALVARIABLE vx, vy;
    davavi_test::SetName(vx, "X");
    vx.SetCurrentValue(x_);
    davavi_test::SetName(vy, "Y");
    vy.SetCurrentValue(y_);
    ZQ_INTEGERPARAMETER vn(false);
    davavi_test::SetName(vn, "N");
    vn.SetCurrentValue(static_cast<double>(n_));
    std::vector<davavi_test::Owned<ZQ_REALVARIABLE>> vxs, vys;
    auto fill = [](std::vector<davavi_test::Owned<ZQ_REALVARIABLE>>& vars, const std::vector<double>& values,
                   const char* name) {
      std::vector<ZQ_VarParam*> elements;
      for (std::size_t i = 0; i < values.size(); ++i) {
        vars.push_back(NewVariable(std::string(name) + "(" + std::to_string(i + 1) + ")", values[i]));
        elements.push_back(vars.back().get());
      }
      return elements;
    };
    const std::vector<ZQ_VarParam*> xsElements = fill(vxs, xs_, "XS");
    const std::vector<ZQ_VarParam*> ysElements = fill(vys, ys_, "YS");

    Procedure procedure = Build(ctx.library, "ZQProc_INTERPOLATE", false, 0);
    auto* arguments = dynamic_cast<ZQ_DynamicProcExtensions*>(procedure.get());
    if (!arguments) throw RunError{"the procedure does not take arguments from a host"};
    using A = davavi::ProcArgument;
    davavi::BindArguments(*arguments, {A::Var(vx), A::Vector(xsElements), A::Vector(ysElements), A::Var(vn), A::Var(vy)});

    // The equation structure and the equations, in the calling model's group.
    const int group = ++ZQ_ModelType::m_stLastGroup;
    int equations = 0;
    const int nonZeros = arguments->NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), group, equations);
    if (nonZeros < 0) throw RunError{"NZAndEqnContribution failed with status " + std::to_string(nonZeros)};
    std::vector<__int64> pattern(static_cast<std::size_t>(std::max(nonZeros, 1)));
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = nullptr;
    int count = 0;
    arguments->CreateEquationsAndSetGroup(group, 0, first, second, count, &model, "", 0);
    davavi_test::SetPatternBuffer(nullptr, nullptr);

    std::vector<double> residuals(static_cast<std::size_t>(std::max(davavi_test::OutputCount(*procedure), 0)), 0.0);
    int at = 0;
    const int residualStatus = procedure->Residuals(residuals.data(), at);
    residuals.resize(static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(residuals.size()))));
    std::vector<double> row(static_cast<std::size_t>(std::max(nonZeros, 0)), 0.0);
    int rowAt = 0;
    const int jacobianStatus = procedure->Jacobian(row.data(), rowAt);
    const int status = residualStatus < 0 ? residualStatus : jacobianStatus;

    Report& r = ctx.report;
    r.Field("procedure", "INTERPOLATE");
    const std::string routine = std::string(procedure->DLLName()) + ":" + procedure->ProcedureName();
    r.Field("routine", routine);
    r.Field("status", status);
    const long long word = davavi_test::LastFailureWord(*procedure);
    r.Field("failure word", word);
    if (word != 0) r.Field("failure", FailureMeaning(word));
    Json res = Json::array();
    if (residualStatus >= 0)
      for (double v : residuals) res.push_back(v);
    r.Field("residuals", res);

    // Columns of the row: the terms of the call's equation, in order.
    Json jac = Json::array();
    if (const davavi::EquationRecord* rec = davavi_test::RecordIfAny(model)) {
      int eqRow = 0;
      std::size_t rowStart = 0;
      for (const auto& e : rec->expressions) {
        for (std::size_t k = 0; k < e.stream.size(); ++k) {
          const std::size_t column = rowStart + k;
          if (jacobianStatus >= 0 && column < static_cast<std::size_t>(std::max(rowAt, 0)) && column < row.size())
            jac.push_back({{"row", eqRow}, {"column", e.stream[k].var ? e.stream[k].var->Name() : ""},
                           {"value", row[column]}});
        }
        rowStart += e.stream.size();
        ++eqRow;
      }
    }
    r.Field("jacobian", jac);
    WriteEquations(r, model, [](std::string& out, const ZQ_VarParam* term) { out += term ? term->Name() : ""; });
    r.Field("nonzero count", nonZeros);
    r.Field("routine runs", static_cast<long long>(davavi_test::RoutineRuns(*procedure)));
    if (status < 0) {
      r.Finish();
      std::cerr << "zqdrive: the call of " << routine << " failed with status " << status << ", failure word " << word
                << (word != 0 ? ": " + FailureMeaning(word) : std::string()) << '\n';
      return kFailure;
    }
    return kSuccess;
  }

 private:
  std::string xText_, xsText_, ysText_, nText_, yText_;
  double x_ = 0.0, y_ = 0.0;
  std::vector<double> xs_, ys_;
  int n_ = 0;
};

const ModeRegistrar kInterpolate{ModeKind::Procedure, "INTERPOLATE",
                                 "y = INTERP(x, xs, ys, n): binding, equations, residual and Jacobian row",
                                 [] { return std::make_unique<InterpolateRun>(); }};

}  // namespace
