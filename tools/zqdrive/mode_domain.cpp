// zqdrive --type DOMAIN: a domain set up from the command line with values the user fixed (the
// host keeps them), its assignments run once as a host's first run does, then its sections and
// node positions. LENGTHDOMAIN and ANGLEDOMAIN run the same way.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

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

std::vector<double> ParseLocations(const std::string& text) {
  std::vector<double> values;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(ParseReal("locations", item));
  if (values.empty() || text.back() == ',')
    throw UsageError{"--locations needs a comma-separated list of numbers, not '" + text + "'"};
  for (std::size_t i = 1; i < values.size(); ++i)
    if (!(values[i] > values[i - 1])) throw UsageError{"--locations must increase from section to section"};
  return values;
}

// What the command line asks for, checked before the library is touched.
struct Request {
  std::string method;
  long sections = 0;  // 0: the parameter's own
  std::vector<double> locations;
  bool hasLength = false, hasSpacing = false;
  double length = 0.0, spacing = 0.0;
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
    r.locations = ParseLocations(o.Get("locations"));
    if (r.sections == 0) r.sections = static_cast<long>(r.locations.size());
    if (static_cast<long>(r.locations.size()) != r.sections)
      throw UsageError{"--locations gives " + std::to_string(r.locations.size()) + " locations for " +
                       std::to_string(r.sections) + " sections"};
  }
  if (o.Has("length")) {
    r.hasLength = true;
    r.length = ParsePositive("length", o.Get("length"));
  }
  if (o.Has("spacing")) {
    r.hasSpacing = true;
    r.spacing = ParsePositive("spacing", o.Get("spacing"));
  }
  return r;
}

// The current object of a replaceable property that `owner` registered.
ZQ_Type* Current(const ZQ_Container* owner, const char* name) {
  auto* holder = dynamic_cast<ZQ_VirtualBase*>(FindProperty(owner, name));
  return holder ? holder->VirtualLink() : nullptr;
}

ZQ_VarParamProp* Param(const ZQ_Container* owner, const char* name) { return FindProperty(owner, name); }

// Stops the run with a clear message when the library does not offer what a domain offers.
template <class T>
T* Need(T* p, const std::string& what) {
  if (!p) throw std::runtime_error("the domain has no " + what);
  return p;
}

int Run(Context& ctx, const std::string& type) {
  const Request request = ReadRequest(ctx.options);
  Instance domain = ctx.Create(type);
  if (!domain) return kFailure;
  ZQ_ModelType* d = domain.get();
  try {
    if (!request.method.empty()) Need(Param(d, "DISCRETIZATIONMETHOD"), "DISCRETIZATIONMETHOD")->UserSet(request.method.c_str());
    if (request.sections) Need(Param(d, "NUMSECTIONS"), "NUMSECTIONS")->UserSetInt(static_cast<int>(request.sections));
    if (request.hasLength) Need(Current(d, "LENGTH"), "LENGTH")->UserSet(request.length);
    if (request.hasSpacing) Need(Current(d, "SPACINGPREFERENCE"), "SPACINGPREFERENCE")->UserSet(request.spacing);
    auto* sections = dynamic_cast<ZQ_BASE_I*>(Need(Current(d, "SECTION"), "SECTION array"));
    if (!sections) throw std::runtime_error("the domain's SECTION is no integer-keyed array");
    for (std::size_t s = 0; s < request.locations.size(); ++s) {
      auto* section = dynamic_cast<ZQ_Container*>(sections->Find(static_cast<int>(s) + 1));
      Need(Current(Need(section, "section " + std::to_string(s + 1)), "LOCATION"), "LOCATION")
          ->UserSet(request.locations[s]);
    }
    ApplySettings(ctx, d);

    d->ExecuteAssignments(0, 0);

    Value& out = ctx.report["domain"];
    Value& nodes = out["nodes"];
    nodes = Value::Array();
    auto* values = dynamic_cast<ZQ_BASE_I*>(Need(Current(d, "VALUE"), "VALUE array"));
    if (!values) throw std::runtime_error("the domain's VALUE is no integer-keyed array");
    const int end = static_cast<ZQ_INTEGERPARAMETER*>(Need(Param(d, "ENDNODE"), "ENDNODE"))->v();
    for (int i = 0; i <= end; ++i) {
      auto* node = dynamic_cast<ZQ_REALPARAMETER*>(values->Find(i));
      nodes.Push(node ? Value(node->v()) : Value());
    }
    Value& list = out["sections"];
    list = Value::Array();
    const int count = static_cast<ZQ_INTEGERPARAMETER*>(Need(Param(d, "NUMSECTIONS"), "NUMSECTIONS"))->v();
    for (int s = 1; s <= count; ++s) {
      auto* section = dynamic_cast<ZQ_Container*>(sections->Find(s));
      Need(section, "section " + std::to_string(s));
      Value row = Value::Object();
      for (const char* name : {"BASE", "NODECOUNT", "NUMELEMENTS"})
        row[name] = dynamic_cast<ZQ_INTEGERPARAMETER&>(*Need(Param(section, name), name)).v();
      row["ELEMENTLENGTH"] = dynamic_cast<ZQ_REALPARAMETER&>(*Need(Param(section, "ELEMENTLENGTH"), "ELEMENTLENGTH")).v();
      list.Push(std::move(row));
    }
  } catch (const std::exception& e) {
    std::cerr << "zqdrive: " << e.what() << "\n";
    return kFailure;
  }
  return kSuccess;
}

const std::vector<OptionSpec> kOptions = {
    {"method", true, "discretisation method (BFD1, BFD2, FFD1, FFD2, CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4)"},
    {"sections", true, "number of sections"},
    {"locations", true, "left boundary of each section, comma-separated (0,0.2,0.7)"},
    {"length", true, "domain length"},
    {"spacing", true, "preferred node spacing"},
};

const ModeRegistrar kDomain{ModeKind::Type, "DOMAIN", "a domain: its sections and node positions",
                            [](Context& ctx) { return Run(ctx, "DOMAIN"); }, kOptions};
const ModeRegistrar kLengthDomain{ModeKind::Type, "LENGTHDOMAIN", "a length domain: its sections and node positions",
                                  [](Context& ctx) { return Run(ctx, "LENGTHDOMAIN"); }, kOptions};
const ModeRegistrar kAngleDomain{ModeKind::Type, "ANGLEDOMAIN", "an angle domain: its sections and node positions",
                                 [](Context& ctx) { return Run(ctx, "ANGLEDOMAIN"); }, kOptions};

}  // namespace
