// zqdrive --type DISTRIBUTION1D: the road of one request. A domain and a one-dimensional
// distribution are created through their creation functions, the distribution's XDOMAIN is linked
// to the domain, the domain's and the distribution's assignments run, then SetDims and both
// equation passes of the distribution; every equation instance is printed.
//
// Options: the domain's (--method, --sections, --locations, --length, --spacing) and, as values
// the user fixed and the host keeps, --ebc Backward|Forward (the domain's
// ELEMENTBOUNDARYCONDITION), --order N (its HIGHESTORDERDERIVATIVE) and --integrals idx (the
// distribution's INTEGRALS).
#include <charconv>
#include <iostream>
#include <map>
#include <stdexcept>

#include "domain_setup.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

// What the command line asks for beyond the domain's options, checked before the library is touched.
struct Request {
  DomainRequest domain;
  std::string ebc, integrals;
  long order = 0;  // 0: the domain's own
};

Request ReadRequest(const Options& o) {
  Request r;
  r.domain = ReadDomainRequest(o);
  if (o.Has("ebc")) {
    r.ebc = o.Get("ebc");
    if (SUValue::CompareCI(r.ebc.c_str(), "Backward") != 0 && SUValue::CompareCI(r.ebc.c_str(), "Forward") != 0)
      throw UsageError{"--ebc needs Backward or Forward, not '" + r.ebc + "'"};
  }
  if (o.Has("order")) {
    r.order = o.GetInt("order", 1);
    if (r.order < 0 || r.order > 1000) throw UsageError{"--order needs a whole number from 0, not '" + o.Get("order") + "'"};
    if (r.order == 0) r.order = -1;  // a user's 0 is a value like any other
  }
  if (o.Has("integrals")) {
    r.integrals = o.Get("integrals");
    if (r.integrals.empty()) throw UsageError{"--integrals needs a name (idx)"};
  }
  return r;
}

// Names of the terms the passes can send: VALUE(k), DDX(k), D2DX2(k), IDX(k) and each section's
// XDOMAIN.SECTION(s).ELEMENTLENGTH.
class TermNames {
 public:
  void AddArray(ZQ_BASE_I* array, const std::string& property) {
    const ZQ_SetValue& keys = array->Keys();
    for (int p = 0, n = keys.SetSize(); p < n; ++p) {
      const int k = keys.Integer(p);
      names_[array->Find(k)] = property + "(" + std::to_string(k) + ")";
    }
  }
  void Add(const ZQ_Containable* term, std::string name) { names_[term] = std::move(name); }
  std::string operator()(const ZQ_Containable* term) const {
    auto it = names_.find(term);
    return it != names_.end() ? it->second : std::string("?");
  }

 private:
  std::map<const ZQ_Containable*, std::string> names_;
};

// A real as its shortest text that reads back the same, always with a decimal point, as the
// equation catalogue writes it.
std::string RealText(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), v);
  std::string t(buf, res.ptr);
  if (t.find_first_of(".en") == std::string::npos) t += ".0";
  return t;
}

// A recorded prefix stream in the catalogue's infix notation: fully parenthesised, (x)^2 for a
// square and unary(x) for the one-operand operator.
std::string Infix(const std::vector<davavi::Term>& stream, std::size_t& at, const TermNames& names) {
  if (at >= stream.size()) return "?";
  const davavi::Term& t = stream[at++];
  switch (t.kind) {
    case davavi::Term::Int: return std::to_string(t.integer);
    case davavi::Term::Real: return RealText(t.real);
    case davavi::Term::Var: return names(t.var);
    case davavi::Term::Op: break;
  }
  if (t.op == OpSquare) return "(" + Infix(stream, at, names) + ")^2";
  if (t.op == OpUnary) return "unary(" + Infix(stream, at, names) + ")";
  const char* sign = t.op == OpAdd ? " + " : t.op == OpSubtract ? " - " : t.op == OpMultiply ? " * " : t.op == OpDivide ? " / " : " ? ";
  std::string left = Infix(stream, at, names);
  std::string right = Infix(stream, at, names);
  return "(" + left + sign + right + ")";
}

int Run(Context& ctx) {
  const Request request = ReadRequest(ctx.options);
  Instance domain = ctx.Create("DOMAIN");
  Instance dist = ctx.Create("DISTRIBUTION1D");
  if (!domain || !dist) return kFailure;
  ZQ_ModelType* d = domain.get();
  ZQ_ModelType* x = dist.get();
  try {
    ApplyDomainRequest(d, request.domain);
    if (!request.ebc.empty())
      Need(FindProperty(d, "ELEMENTBOUNDARYCONDITION"), "ELEMENTBOUNDARYCONDITION")->UserSet(request.ebc.c_str());
    if (request.order)
      Need(FindProperty(d, "HIGHESTORDERDERIVATIVE"), "HIGHESTORDERDERIVATIVE")
          ->UserSetInt(request.order < 0 ? 0 : static_cast<int>(request.order));
    if (!request.integrals.empty()) Need(FindProperty(x, "INTEGRALS"), "INTEGRALS")->UserSet(request.integrals.c_str());
    if (!LinkExternal(x, "XDOMAIN", d)) throw std::runtime_error("the distribution has no XDOMAIN");

    // The road of one request.
    d->ExecuteAssignments(0, 0);
    d->SetDims();
    x->ExecuteAssignments(0, 0);
    x->SetDims();
    x->SetUpEquations();
    const davavi::EquationRecord* record = x->RecordIfAny();
    std::size_t entries = 1;
    if (record)
      for (const auto& inst : record->structure) entries += inst.nonzeros.size();
    std::vector<__int64> pattern(entries);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    x->JacPattern(first, second, nullptr);
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    record = x->RecordIfAny();

    // The answer is this object alone.
    ctx.report = Value::Object();
    TermNames names;
    ctx.report["domain"] = DescribeDomain(d, [&names](int s, const ZQ_REALPARAMETER* length) {
      names.Add(length, "XDOMAIN.SECTION(" + std::to_string(s) + ").ELEMENTLENGTH");
    });
    names.AddArray(IntegerArray(Current(x, "VALUE"), "VALUE array of the distribution"), "VALUE");
    for (const char* name : {"DDX", "D2DX2", "IDX"}) names.AddArray(IntegerArray(FindProperty(x, name), name), name);

    Value& equations = ctx.report["equations"] = Value::Array();
    if (!record) return kSuccess;
    for (std::size_t k = 0; k < record->expressions.size(); ++k) {
      const davavi::ExpressionInstance& e = record->expressions[k];
      Value row = Value::Object();
      row["name"] = e.name;
      row["group"] = e.group;
      if (!ctx.options.json) {
        std::size_t at = 0;
        row["residual"] = Infix(e.stream, at, names);
        equations.Push(std::move(row));
        continue;
      }
      row["index"] = e.index;
      Value& nonzeros = row["nonzeros"] = Value::Array();
      if (k < record->structure.size())
        for (const ZQ_VarParam* v : record->structure[k].nonzeros) nonzeros.Push(names(v));
      Value& stream = row["stream"] = Value::Array();
      for (const davavi::Term& t : e.stream) {
        Value item = Value::Object();
        switch (t.kind) {
          case davavi::Term::Op: item["op"] = t.op; break;
          case davavi::Term::Int: item["int"] = t.integer; break;
          case davavi::Term::Real: item["real"] = t.real; break;
          case davavi::Term::Var: item["var"] = names(t.var); break;
        }
        stream.Push(std::move(item));
      }
      equations.Push(std::move(row));
    }
  } catch (const std::exception& e) {
    std::cerr << "zqdrive: " << e.what() << "\n";
    return kFailure;
  }
  return kSuccess;
}

// The domain's options, then the distribution's own.
std::vector<OptionSpec> Dist1dOptions() {
  std::vector<OptionSpec> options = DomainOptions();
  options.push_back({"ebc", true, "the domain's element boundary condition: Backward or Forward"});
  options.push_back({"order", true, "the domain's highest derivative order"});
  options.push_back({"integrals", true, "the integrals the distribution calculates: idx"});
  return options;
}

const ModeRegistrar kDistribution1D{
    ModeKind::Type, "DISTRIBUTION1D", "a one-dimensional distribution over a domain: its equations", Run,
    Dist1dOptions()};

}  // namespace
