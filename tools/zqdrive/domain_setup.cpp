#include "domain_setup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zqdrive {

namespace {

const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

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

}  // namespace

const std::vector<OptionSpec>& DomainOptions() {
  static const std::vector<OptionSpec> options = {
      {"method", true, "discretisation method (BFD1, BFD2, FFD1, FFD2, CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4)"},
      {"sections", true, "number of sections"},
      {"locations", true, "left boundary of each section, comma-separated (0,0.2,0.7)"},
      {"length", true, "domain length"},
      {"spacing", true, "preferred node spacing"},
  };
  return options;
}

DomainRequest ReadDomainRequest(const Options& o) {
  DomainRequest r;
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

ZQ_Type* Current(const ZQ_Container* owner, const char* name) {
  auto* holder = dynamic_cast<ZQ_VirtualBase*>(FindProperty(owner, name));
  return holder ? holder->VirtualLink() : nullptr;
}

ZQ_BASE_I* IntegerArray(ZQ_Type* t, const std::string& what) {
  auto* a = dynamic_cast<ZQ_BASE_I*>(Need(t, what));
  if (!a) throw std::runtime_error(what + " is no integer-keyed array");
  return a;
}

int IntegerValue(const ZQ_Container* owner, const char* name) {
  auto* p = dynamic_cast<ZQ_INTEGERPARAMETER*>(Need(FindProperty(owner, name), name));
  if (!p) throw std::runtime_error(std::string(name) + " is no integer parameter");
  return p->v();
}

void ApplyDomainRequest(ZQ_ModelType* d, const DomainRequest& request) {
  if (!request.method.empty())
    Need(FindProperty(d, "DISCRETIZATIONMETHOD"), "DISCRETIZATIONMETHOD")->UserSet(request.method.c_str());
  if (request.sections) Need(FindProperty(d, "NUMSECTIONS"), "NUMSECTIONS")->UserSetInt(static_cast<int>(request.sections));
  if (request.hasLength) Need(Current(d, "LENGTH"), "LENGTH")->UserSet(request.length);
  if (request.hasSpacing) Need(Current(d, "SPACINGPREFERENCE"), "SPACINGPREFERENCE")->UserSet(request.spacing);
  ZQ_BASE_I* sections = IntegerArray(Current(d, "SECTION"), "SECTION array of the domain");
  for (std::size_t s = 0; s < request.locations.size(); ++s) {
    auto* section = dynamic_cast<ZQ_Container*>(sections->Find(static_cast<int>(s) + 1));
    Need(Current(Need(section, "section " + std::to_string(s + 1)), "LOCATION"), "LOCATION")
        ->UserSet(request.locations[s]);
  }
}

Value DescribeDomain(ZQ_ModelType* d, const std::function<void(int, const ZQ_REALPARAMETER*)>& onSection) {
  Value out = Value::Object();
  Value& nodes = out["nodes"] = Value::Array();
  ZQ_BASE_I* positions = IntegerArray(Current(d, "VALUE"), "VALUE array of the domain");
  const int end = IntegerValue(d, "ENDNODE");
  for (int i = 0; i <= end; ++i) {
    auto* node = dynamic_cast<ZQ_REALPARAMETER*>(positions->Find(i));
    nodes.Push(node ? Value(node->v()) : Value());
  }
  Value& list = out["sections"] = Value::Array();
  ZQ_BASE_I* sections = IntegerArray(Current(d, "SECTION"), "SECTION array of the domain");
  const int count = IntegerValue(d, "NUMSECTIONS");
  for (int s = 1; s <= count; ++s) {
    auto* section = Need(dynamic_cast<ZQ_Container*>(sections->Find(s)), "section " + std::to_string(s));
    Value row = Value::Object();
    for (const char* name : {"BASE", "NODECOUNT", "NUMELEMENTS"}) row[name] = IntegerValue(section, name);
    auto* length = dynamic_cast<ZQ_REALPARAMETER*>(Need(FindProperty(section, "ELEMENTLENGTH"), "ELEMENTLENGTH"));
    if (!length) throw std::runtime_error("ELEMENTLENGTH is no real parameter");
    row["ELEMENTLENGTH"] = length->v();
    if (onSection) onSection(s, length);
    list.Push(std::move(row));
  }
  return out;
}

}  // namespace zqdrive
