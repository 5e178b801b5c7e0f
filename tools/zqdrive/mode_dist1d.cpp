// zqdrive --type DISTRIBUTION1D: the road of one request. A domain and a one-dimensional
// distribution are created through their creation functions, the distribution's XDOMAIN is linked
// to the domain, the domain's and the distribution's assignments run, then SetDims and both
// equation passes of the distribution; every equation instance is printed.
//
// Options: the domain's (--method, --sections, --locations, --length, --spacing) and, as values
// the user fixed and the host keeps, --ebc Backward|Forward (the domain's
// ELEMENTBOUNDARYCONDITION), --order N (its HIGHESTORDERDERIVATIVE) and --integrals idx (the
// distribution's INTEGRALS).
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "zqdrive.h"

namespace {

using namespace zqdrive;

const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

double ParseReal(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
    throw UsageError{"--" + option + " needs a finite number, not '" + text + "'"};
  return v;
}

double ParsePositive(const std::string& option, const std::string& text) {
  const double v = ParseReal(option, text);
  if (!(v > 0.0)) throw UsageError{"--" + option + " needs a number above 0, not '" + text + "'"};
  return v;
}

// What the command line asks for, checked before the library is touched.
struct Request {
  std::string method, ebc, integrals;
  long sections = 0;  // 0: the parameter's own
  long order = 0;     // 0: the domain's own
  std::vector<double> locations;
  double length = 0.0, spacing = 0.0;  // 0: the parameter's own
};

Request ReadRequest(const Options& o) {
  Request r;
  if (o.Has("method")) {
    r.method = o.Get("method");
    bool known = false;
    for (const char* m : kMethods) known = known || SUValue::CompareCI(m, r.method.c_str()) == 0;
    if (!known) {
      std::string list;
      for (const char* m : kMethods) list += std::string(list.empty() ? "" : ", ") + m;
      throw UsageError{"--method: unknown discretisation method '" + r.method + "' (one of " + list + ")"};
    }
  }
  if (o.Has("sections")) {
    r.sections = o.GetInt("sections", 1);
    if (r.sections < 1) throw UsageError{"--sections needs a whole number of at least 1, not '" + o.Get("sections") + "'"};
  }
  if (o.Has("locations")) {
    const std::string text = o.Get("locations");
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) r.locations.push_back(ParseReal("locations", item));
    if (r.locations.empty() || text.back() == ',')
      throw UsageError{"--locations needs a comma-separated list of numbers, not '" + text + "'"};
    for (std::size_t i = 1; i < r.locations.size(); ++i)
      if (!(r.locations[i] > r.locations[i - 1])) throw UsageError{"--locations must increase from section to section"};
    if (r.sections == 0) r.sections = static_cast<long>(r.locations.size());
    if (static_cast<long>(r.locations.size()) != r.sections)
      throw UsageError{"--locations gives " + std::to_string(r.locations.size()) + " locations for " +
                       std::to_string(r.sections) + " sections"};
  }
  if (o.Has("length")) r.length = ParsePositive("length", o.Get("length"));
  if (o.Has("spacing")) r.spacing = ParsePositive("spacing", o.Get("spacing"));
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

ZQ_Type* Current(const ZQ_Container* owner, const char* name) {
  auto* holder = dynamic_cast<ZQ_VirtualBase*>(FindProperty(owner, name));
  return holder ? holder->VirtualLink() : nullptr;
}

template <class T>
T* Need(T* p, const std::string& what) {
  if (!p) throw std::runtime_error("the library offers no " + what);
  return p;
}

ZQ_BASE_I* Array(ZQ_Type* t, const std::string& what) {
  auto* a = dynamic_cast<ZQ_BASE_I*>(Need(t, what));
  if (!a) throw std::runtime_error(what + " is no integer-keyed array");
  return a;
}

int IntOf(const ZQ_Container* owner, const char* name) {
  auto* p = dynamic_cast<ZQ_INTEGERPARAMETER*>(Need(FindProperty(owner, name), name));
  if (!p) throw std::runtime_error(std::string(name) + " is no integer parameter");
  return p->v();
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
    if (!request.method.empty()) Need(FindProperty(d, "DISCRETIZATIONMETHOD"), "DISCRETIZATIONMETHOD")->UserSet(request.method.c_str());
    if (request.sections) Need(FindProperty(d, "NUMSECTIONS"), "NUMSECTIONS")->UserSetInt(static_cast<int>(request.sections));
    if (request.length > 0) Need(Current(d, "LENGTH"), "LENGTH")->UserSet(request.length);
    if (request.spacing > 0) Need(Current(d, "SPACINGPREFERENCE"), "SPACINGPREFERENCE")->UserSet(request.spacing);
    if (!request.ebc.empty())
      Need(FindProperty(d, "ELEMENTBOUNDARYCONDITION"), "ELEMENTBOUNDARYCONDITION")->UserSet(request.ebc.c_str());
    if (request.order)
      Need(FindProperty(d, "HIGHESTORDERDERIVATIVE"), "HIGHESTORDERDERIVATIVE")->UserSetInt(request.order < 0 ? 0 : static_cast<int>(request.order));
    ZQ_BASE_I* sections = Array(Current(d, "SECTION"), "SECTION array of the domain");
    for (std::size_t s = 0; s < request.locations.size(); ++s) {
      auto* section = dynamic_cast<ZQ_Container*>(sections->Find(static_cast<int>(s) + 1));
      Need(Current(Need(section, "section " + std::to_string(s + 1)), "LOCATION"), "LOCATION")->UserSet(request.locations[s]);
    }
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
    Value& out = ctx.report["domain"];
    Value& nodes = out["nodes"] = Value::Array();
    ZQ_BASE_I* positions = Array(Current(d, "VALUE"), "VALUE array of the domain");
    const int end = IntOf(d, "ENDNODE");
    for (int i = 0; i <= end; ++i) {
      auto* node = dynamic_cast<ZQ_REALPARAMETER*>(positions->Find(i));
      nodes.Push(node ? Value(node->v()) : Value());
    }
    Value& list = out["sections"] = Value::Array();
    TermNames names;
    const int count = IntOf(d, "NUMSECTIONS");
    for (int s = 1; s <= count; ++s) {
      auto* section = Need(dynamic_cast<ZQ_Container*>(sections->Find(s)), "section " + std::to_string(s));
      Value row = Value::Object();
      for (const char* name : {"BASE", "NODECOUNT", "NUMELEMENTS"}) row[name] = IntOf(section, name);
      auto* length = dynamic_cast<ZQ_REALPARAMETER*>(Need(FindProperty(section, "ELEMENTLENGTH"), "ELEMENTLENGTH"));
      if (!length) throw std::runtime_error("ELEMENTLENGTH is no real parameter");
      row["ELEMENTLENGTH"] = length->v();
      names.Add(length, "XDOMAIN.SECTION(" + std::to_string(s) + ").ELEMENTLENGTH");
      list.Push(std::move(row));
    }
    names.AddArray(Array(Current(x, "VALUE"), "VALUE array of the distribution"), "VALUE");
    for (const char* name : {"DDX", "D2DX2", "IDX"}) names.AddArray(Array(FindProperty(x, name), name), name);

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

const ModeRegistrar kDistribution1D{
    ModeKind::Type, "DISTRIBUTION1D", "a one-dimensional distribution over a domain: its equations", Run,
    {{"method", true, "the domain's discretisation method (BFD1, BFD2, FFD1, FFD2, CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4)"},
     {"sections", true, "the domain's number of sections"},
     {"locations", true, "left boundary of each section, comma-separated (0,0.2,0.7)"},
     {"length", true, "the domain's length"},
     {"spacing", true, "the domain's preferred node spacing"},
     {"ebc", true, "the domain's element boundary condition: Backward or Forward"},
     {"order", true, "the domain's highest derivative order"},
     {"integrals", true, "the integrals the distribution calculates: idx"}}};

}  // namespace
