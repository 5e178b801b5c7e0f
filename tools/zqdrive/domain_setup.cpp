/*
 * Turns the command-line options for a discretised domain into checked values, enters them into a
 * created domain, and then checks and reports the domain the host built. DomainOptions covers the
 * method, the sections, their locations, the length and the spacing; AxisOptions adds the element
 * boundary condition and the derivative order on top of it. Check parses only the options the user
 * gave, and CheckSettings, EstimatedNodes and Apply all read the values it leaves, so it must run
 * first. CheckSettings compares each option with a --set entry that names the same property.
 * NodeLimit refuses grids that are too large, and DomainProblem and WriteDomain read the built
 * domain back through its registered properties.
 */
#include "domain_setup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "distribution/addressable.h"
#include "domains/methods.h"

namespace zqdrive {

namespace {

using zq::domains::kMethods;

// Compares two names without regard to case.
bool Is(const std::string& a, const char* b) { return SUValue::CompareCI(a.c_str(), b) == 0; }

// The method a text names, ignoring case, or null.
const zq::domains::Method* MethodNamed(const std::string& text) {
  // Looks the method up in the method table, matching names without regard to case.
  return zq::domains::FindMethod([&text](const char* name) { return Is(text, name); });
}

// "ten methods (BFD1, BFD2, ...)" for the help and the refusals.
std::string MethodList() {
  std::string list;
  // Joins the method names with commas, in table order.
  for (const zq::domains::Method& m : kMethods) list += std::string(list.empty() ? "" : ", ") + m.name;
  return list;
}

// The value of the last --set NAME=VALUE for `name`, or "".
std::string Setting(const std::vector<std::string>& settings, const char* name) {
  // The last matching entry wins. The result is also empty when the entry's text is empty.
  std::string value;
  for (const std::string& s : settings) {
    const auto eq = s.find('=');
    if (eq != std::string::npos && SUValue::CompareCI(s.substr(0, eq).c_str(), name) == 0) value = s.substr(eq + 1);
  }
  return value;
}

// A setting as a number, or `fallback` when absent or not a number.
double NumberSetting(const std::vector<std::string>& settings, const char* name, double fallback) {
  // A text that does not parse falls back silently, since a refusal is left to the checks
  // elsewhere.
  const std::string text = Setting(settings, name);
  if (text.empty()) return fallback;
  try {
    return ParseReal(name, text);
  } catch (const UsageError&) {
    return fallback;
  }
}

// The shortest text that reads back as `v`.
std::string Shortest(double v) {
  char buf[32];
  // std::to_chars without a format gives the shortest text that reads back as the same double,
  // which fits in 32 bytes.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The --set entry for `name` (ignoring case): the name as the user gave it and its text.
bool FindSetting(const std::vector<std::string>& settings, const char* name, std::string& given, std::string& text) {
  // Unlike Setting, this returns the first matching entry.
  for (const std::string& s : settings) {
    const auto eq = s.find('=');
    if (eq != std::string::npos && SUValue::CompareCI(s.substr(0, eq).c_str(), name) == 0) {
      given = s.substr(0, eq);
      text = s.substr(eq + 1);
      return true;
    }
  }
  return false;
}

// Gives refusals such as "--length 2 and --set LENGTH=3 set LENGTH to different values; give one
// of them", with the setting's words taken from the caller.
[[noreturn]] void Disagree(const std::string& option, const std::string& optionText, const std::string& setting,
                           const std::string& text, const char* property) {
  throw UsageError{option + " " + optionText + " and " + setting + "=" + text + " set " + property +
                   " to different values; give one of them"};
}

}  // namespace

void DomainOptions::AddOptions(CLI::App& group) {
  // The prefix lets several domains share one command group, each under its own option names.
  AddTextOption(group, "--" + prefix_ + "method", methodText_, "discretisation method (" + MethodList() + ")");
  AddTextOption(group, "--" + prefix_ + "sections", sectionsText_, "number of sections");
  AddTextOption(group, "--" + prefix_ + "locations", locationsText_,
                "left boundary of each section, comma-separated, increasing and within [0, length) (0,0.2,0.7); "
                "a first location above 0 moves the whole domain, which then ends at it plus the length");
  AddTextOption(group, "--" + prefix_ + "length", lengthText_, "domain length");
  AddTextOption(group, "--" + prefix_ + "spacing", spacingText_, "preferred node spacing");
}

void DomainOptions::Check() {
  const std::string p = "--" + prefix_;
  if (!methodText_.empty()) {
    // The method is kept as typed and only looked up to check it exists.
    method_ = methodText_;
    if (!MethodNamed(method_))
      throw UsageError{p + "method: unknown discretisation method '" + method_ + "' (one of " + MethodList() + ")"};
  }
  if (!sectionsText_.empty()) {
    sections_ = ParseInt(p + "sections", sectionsText_);
    if (sections_ < 1) throw UsageError{p + "sections needs a whole number of at least 1, not '" + sectionsText_ + "'"};
  }
  if (!lengthText_.empty()) {
    hasLength_ = true;
    length_ = ParseReal(p + "length", lengthText_);
    // The negated comparison also refuses NaN, which fails every comparison.
    if (!(length_ > 0.0)) throw UsageError{p + "length needs a number above 0, not '" + lengthText_ + "'"};
  }
  if (!spacingText_.empty()) {
    hasSpacing_ = true;
    spacing_ = ParseReal(p + "spacing", spacingText_);
    if (!(spacing_ > 0.0)) throw UsageError{p + "spacing needs a number above 0, not '" + spacingText_ + "'"};
  }
  if (!locationsText_.empty()) {
    locations_ = ParseRealList(p + "locations", locationsText_);
    // Locations must increase strictly, so equal neighbours or NaN are refused.
    for (std::size_t i = 1; i < locations_.size(); ++i)
      if (!(locations_[i] > locations_[i - 1])) throw UsageError{p + "locations must increase from section to section"};
    // Without --sections the count comes from the locations: 0,0.2,0.7 gives 3 sections.
    if (sections_ == 0) sections_ = static_cast<int>(locations_.size());
    if (static_cast<long long>(locations_.size()) != sections_)
      throw UsageError{p + "locations gives " + Counted(locations_.size(), "location") + " for " +
                       Counted(static_cast<std::size_t>(sections_), "section")};
  }
}

// A --set LENGTH overrides --length here. With a length of 1, the locations 0,0.2,1 are refused
// because 1 is not below 1.
void DomainOptions::CheckLocations(const std::vector<std::string>& settings) const {
  // The domain's length as the user gave it: a --set LENGTH is entered after --length and wins.
  const bool set = !Setting(settings, "LENGTH").empty();
  const double length = NumberSetting(settings, "LENGTH", length_);
  // A section that starts at or past the domain's end would run backwards.
  for (double l : locations_)
    if (!(l >= 0.0 && l < length)) {
      const std::string p = "--" + prefix_;
      throw UsageError{p + "locations must lie within [0, " + Shortest(length) + "), the domain's length" +
                       (set ? " (its LENGTH as set)" : hasLength_ ? "" : " (1 unless " + p + "length says otherwise)")};
    }
}

// Parses and bounds LENGTH and SPACINGPREFERENCE from the settings, checks the locations against
// the effective length, and then makes each property that has both an option and a setting agree.
void DomainOptions::CheckSettings(const std::vector<std::string>& settings, const std::string& setWords) const {
  const std::string p = "--" + prefix_;
  std::string name, text;
  // The values the host takes without a bound of its own, read as their options read them.
  // NUMSECTIONS, DISCRETIZATIONMETHOD and the like the host bounds itself, as their options do.
  std::string lengthName, lengthText, spacingName, spacingText;
  double length = 0.0, spacing = 0.0;
  const bool setLength = FindSetting(settings, "LENGTH", lengthName, lengthText);
  if (setLength) {
    length = ParseReal(setWords + lengthName, lengthText);
    if (!(length > 0.0)) throw UsageError{setWords + lengthName + " needs a number above 0, not '" + lengthText + "'"};
  }
  const bool setSpacing = FindSetting(settings, "SPACINGPREFERENCE", spacingName, spacingText);
  if (setSpacing) {
    spacing = ParseReal(setWords + spacingName, spacingText);
    if (!(spacing > 0.0)) throw UsageError{setWords + spacingName + " needs a number above 0, not '" + spacingText + "'"};
  }
  CheckLocations(settings);
  // One value per property, whichever way it is given.
  if (!method_.empty() && FindSetting(settings, "DISCRETIZATIONMETHOD", name, text) && !Is(method_, text.c_str()))
    Disagree(p + "method", methodText_, setWords + name, text, "DISCRETIZATIONMETHOD");
  // sections_ is non-zero when either --sections or --locations set it. The refusal names
  // whichever of them did.
  if (sections_ && FindSetting(settings, "NUMSECTIONS", name, text)) {
    const int sections = ParseInt(setWords + name, text);
    if (sections != sections_) {
      if (!sectionsText_.empty()) Disagree(p + "sections", sectionsText_, setWords + name, text, "NUMSECTIONS");
      // Here the count came from --locations. --locations 0,0.5 with NUMSECTIONS=3 is refused as 2
      // locations for 3 sections. std::max keeps a negative setting from wrapping to a huge
      // unsigned count.
      throw UsageError{p + "locations gives " + Counted(locations_.size(), "location") + " for " +
                       Counted(static_cast<std::size_t>(std::max(sections, 0)), "section") + " (" + setWords + name +
                       "=" + text + ")"};
    }
  }
  // The parsed numbers are compared, so --length 2 and LENGTH=2.0 agree.
  if (hasLength_ && setLength && length != length_)
    Disagree(p + "length", lengthText_, setWords + lengthName, lengthText, "LENGTH");
  if (hasSpacing_ && setSpacing && spacing != spacing_)
    Disagree(p + "spacing", spacingText_, setWords + spacingName, spacingText, "SPACINGPREFERENCE");
}

// A setting wins over an option, and an option over the default. An unknown method gives a minimum
// of 0 nodes and 0 polynomial points.
double DomainOptions::EstimatedNodes(const std::vector<std::string>& settings) const {
  // The first run of the domain's assignments, in outline: equal shares of the length, node
  // counts from the spacing, at least MINNODECOUNT, whole elements of NUMPOLYPOINTS + 1 intervals.
  const std::string methodSet = Setting(settings, "DISCRETIZATIONMETHOD");
  const std::string method = !methodSet.empty() ? methodSet : !method_.empty() ? method_ : "BFD1";
  const double ns = NumberSetting(settings, "NUMSECTIONS", sections_ ? sections_ : 1);
  const zq::domains::Method* known = MethodNamed(method);
  double minNodes = known ? known->leastNodes : 0, np = known ? known->points : 0;
  minNodes = NumberSetting(settings, "MINNODECOUNT", minNodes);
  np = std::max(0.0, NumberSetting(settings, "NUMPOLYPOINTS", np));
  const double endNode = NumberSetting(settings, "ENDNODE", 0);
  // Node numbers run from 0 to the last interval's end.
  if (!(ns >= 1) || !std::isfinite(ns)) return std::max(endNode, minNodes) + 1;
  // More sections than any limit allows are refused before they are walked.
  if (ns > 1e8) return ns;
  const double length = NumberSetting(settings, "LENGTH", length_);
  // The default spacing is an eighth of an equal share. A length of 1 over 2 sections gives
  // 0.0625.
  const double spacing = NumberSetting(settings, "SPACINGPREFERENCE", hasSpacing_ ? spacing_ : 0.125 * length / ns);
  const int sections = static_cast<int>(ns);
  // Where the user fixed none, the program shares the length equally from the first location.
  auto location = [&](int s) {
    // The user's locations come first, and equal shares from the first location follow. With no
    // locations, a length of 1 and 4 sections, the sections start at 0, 0.25, 0.5 and 0.75.
    if (static_cast<std::size_t>(s) <= locations_.size()) return locations_[static_cast<std::size_t>(s) - 1];
    const double first = locations_.empty() ? 0.0 : locations_[0];
    return s == 1 ? first : first + (static_cast<double>(s - 1) * length) / ns;
  };
  double total = 0.0;
  for (int s = 1; s <= sections; ++s) {
    const double loc = location(s);
    // The last section ends at the first location plus the length.
    const double len = s == sections ? location(1) + length - loc : location(s + 1) - loc;
    const double n = std::round(std::fabs(len / spacing));
    // A spacing of 0 makes the node count infinite, which is returned as HUGE_VAL.
    if (!std::isfinite(n)) return HUGE_VAL;
    // A count below the minimum becomes the minimum; otherwise it is rounded up to whole elements.
    // With 10 nodes and NUMPOLYPOINTS 2, ceil(10/3)*3 gives 12.
    total += n < minNodes ? minNodes : std::ceil(n / (np + 1)) * (np + 1);
  }
  // With a length of 1, 2 sections, the default spacing and no polynomial points, each section has
  // 8 nodes. That gives a total of 16 and an estimate of 17.
  return std::max(total, endNode) + 1;
}

// Enters only the options the user gave, then each section's LOCATION. Sections are keyed from 1.
void DomainOptions::Apply(ZQ_ModelType* d) const {
  const std::string p = "--" + prefix_;
  if (!method_.empty()) EnterValue(d, "DISCRETIZATIONMETHOD", method_, "the domain", p + "method");
  if (sections_)
    EnterValue(d, "NUMSECTIONS", std::to_string(sections_), "the domain", p + (sectionsText_.empty() ? "locations" : "sections"));
  if (hasLength_) EnterValue(d, "LENGTH", lengthText_, "the domain", p + "length");
  if (hasSpacing_) EnterValue(d, "SPACINGPREFERENCE", spacingText_, "the domain", p + "spacing");
  if (locations_.empty()) return;
  ZQ_BASE_I& sections = IntegerArray(Current(d, "SECTION"), "SECTION array of the domain");
  for (std::size_t s = 0; s < locations_.size(); ++s) {
    auto* section = dynamic_cast<ZQ_Container*>(sections.Find(static_cast<int>(s) + 1));
    if (!section) throw RunError{"the host had no memory for section " + std::to_string(s + 1)};
    char text[32];
    // %.17g writes enough digits for the double to read back unchanged.
    std::snprintf(text, sizeof text, "%.17g", locations_[s]);
    EnterValue(section, "LOCATION", text, "section " + std::to_string(s + 1), p + "locations");
  }
}

void AxisOptions::AddOptions(CLI::App& group) {
  // The domain's own options come first, then the axis options.
  domain_.AddOptions(group);
  AddTextOption(group, "--" + prefix_ + "ebc", ebc_, "the domain's element boundary condition: Backward or Forward");
  AddTextOption(group, "--" + prefix_ + "order", orderText_, "the domain's highest derivative order");
}

void AxisOptions::Check() {
  domain_.Check();
  const std::string p = "--" + prefix_;
  if (!ebc_.empty() && !Is(ebc_, "Backward") && !Is(ebc_, "Forward"))
    throw UsageError{p + "ebc needs Backward or Forward, not '" + ebc_ + "'"};
  if (!orderText_.empty()) {
    const int order = ParseInt(p + "order", orderText_);
    // Only the range is kept here; Apply enters the option text itself.
    if (order < 0 || order > 1000)
      throw UsageError{p + "order needs a whole number from 0 to 1000, not '" + orderText_ + "'"};
  }
}

void AxisOptions::CheckSettings(const std::vector<std::string>& settings, const std::string& setWords) const {
  // The domain's checks run first and may throw before the axis settings are looked at.
  domain_.CheckSettings(settings, setWords);
  const std::string p = "--" + prefix_;
  std::string name, text;
  if (FindSetting(settings, "HIGHESTORDERDERIVATIVE", name, text)) {
    const int order = ParseInt(setWords + name, text);
    if (order < 0 || order > 1000)
      throw UsageError{setWords + name + " needs a whole number from 0 to 1000, not '" + text + "'"};
    // Reparsing the option cannot throw, since Check already accepted the same text.
    if (!orderText_.empty() && order != ParseInt(p + "order", orderText_))
      Disagree(p + "order", orderText_, setWords + name, text, "HIGHESTORDERDERIVATIVE");
  }
  if (!ebc_.empty() && FindSetting(settings, "ELEMENTBOUNDARYCONDITION", name, text) && !Is(ebc_, text.c_str()))
    Disagree(p + "ebc", ebc_, setWords + name, text, "ELEMENTBOUNDARYCONDITION");
}

void AxisOptions::Apply(ZQ_ModelType* d) const {
  // The domain's values are entered before the boundary condition and the order.
  domain_.Apply(d);
  const std::string p = "--" + prefix_;
  if (!ebc_.empty()) EnterValue(d, "ELEMENTBOUNDARYCONDITION", ebc_, "the domain", p + "ebc");
  if (!orderText_.empty()) EnterValue(d, "HIGHESTORDERDERIVATIVE", orderText_, "the domain", p + "order");
}

void NodeLimit::AddOption(CLI::App& group) {
  AddTextOption(group, "--max-nodes", text_,
                "refuse a request whose grid would hold more nodes than this (default " + std::to_string(kDefault) + ")");
}

void NodeLimit::Check() {
  // With no option given, the limit keeps its default.
  if (text_.empty()) return;
  limit_ = ParseInt("--max-nodes", text_);
  if (limit_ < 1) throw UsageError{"--max-nodes needs a whole number of at least 1, not '" + text_ + "'"};
}

long long PlacedNodes(ZQ_ModelType* domain) {
  // Counts the keys of the current VALUE array, including keys with no element.
  return davavi_test::Keys(IntegerArray(Current(domain, "VALUE"), "VALUE array of the domain")).SetSize();
}

long long SetMembers(const ZQ_Container* owner, const char* name) {
  // Counts the members of the named integer set, throwing when the owner has none.
  auto* set = dynamic_cast<ZQ_Set*>(FindProperty(owner, name));
  if (!set) throw RunError{std::string("the library offers no integer set ") + name};
  return set->v().SetSize();
}

namespace {

// An assigned domain as the distributions' check reads it, through its registered properties.
class RegisteredDomain {
 public:
  // Every getter reads the domain afresh by name, so it reflects the values the host currently
  // holds.
  RegisteredDomain(ZQ_ModelType* d, bool finished) : d_(d), finished_(finished) {}

  bool Finished() const { return finished_; }
  const zq::domains::Method* Method() const { return MethodNamed(MethodText()); }
  std::string MethodText() const {
    auto* method = dynamic_cast<ZQ_STRINGPARAMETER*>(FindProperty(d_, "DISCRETIZATIONMETHOD"));
    if (!method) throw RunError{"the library offers no string parameter DISCRETIZATIONMETHOD"};
    return method->v();
  }
  int NumSections() const { return IntegerValue(d_, "NUMSECTIONS"); }
  int PolyPoints() const { return IntegerValue(d_, "NUMPOLYPOINTS"); }
  int EndNode() const { return IntegerValue(d_, "ENDNODE"); }
  int Order() const { return IntegerValue(d_, "HIGHESTORDERDERIVATIVE"); }
  // Returns false without creating anything when the section has no element.
  bool Section(int s, zq::dist::SectionCounts& out) const {
    auto* section = dynamic_cast<ZQ_Container*>(
        ExistingElement(IntegerArray(Current(d_, "SECTION"), "SECTION array of the domain"), s));
    if (!section) return false;
    out = {IntegerValue(section, "BASE"), IntegerValue(section, "NODECOUNT"), IntegerValue(section, "NUMELEMENTS")};
    return true;
  }
  int SectionValue(int s, const char* name) const {
    auto* section = dynamic_cast<ZQ_Container*>(
        ExistingElement(IntegerArray(Current(d_, "SECTION"), "SECTION array of the domain"), s));
    // A missing section reads as 0.
    return section ? IntegerValue(section, name) : 0;
  }
  template <class Fn>
  void ForInterior(Fn&& fn) const {
    auto* set = dynamic_cast<ZQ_Set*>(FindProperty(d_, "INTERIOR"));
    if (!set) throw RunError{"the library offers no integer set INTERIOR"};
    const SUValue& members = set->v();
    // Visits the members in set order and stops as soon as fn returns false.
    for (int p = 0, n = members.SetSize(); p < n; ++p)
      if (!fn(members.Integer(p))) return;
  }

 private:
  ZQ_ModelType* d_;
  bool finished_;
};

// Singular for 1, plural otherwise.
std::string Points(long long n) { return std::to_string(n) + (n == 1 ? " inner point" : " inner points"); }

}  // namespace

// Returns "" when Examine finds no fault, otherwise one sentence that names who. The values quoted
// in it are read back from the domain, while Examine's finding supplies the section, node and
// expected value.
std::string DomainProblem(ZQ_ModelType* domain, const std::string& who, bool finished) {
  using zq::dist::DomainFault;
  const RegisteredDomain d(domain, finished);
  const zq::dist::DomainFinding f = zq::dist::Examine(d);
  const std::string of = who + "'s ";
  const std::string section = of + "SECTION(" + std::to_string(f.section) + ").";
  const std::string method = f.method ? f.method->name : "";
  switch (f.fault) {
    case DomainFault::kNone: return "";
    case DomainFault::kUnfinished: return who + " could not finish its assignments";
    case DomainFault::kSections: return of + "NUMSECTIONS " + std::to_string(d.NumSections()) + " is below 1";
    case DomainFault::kOrder:
      return of + "HIGHESTORDERDERIVATIVE " + std::to_string(d.Order()) + " lies below every integer parameter's bound";
    case DomainFault::kPolyPoints:
      // Points beyond what the method has positions for are reported apart from a count that
      // merely differs.
      if (d.PolyPoints() > f.expected)
        return of + "NUMPOLYPOINTS " + std::to_string(d.PolyPoints()) + " is more than the " + Points(f.expected) +
               " " + method + " has positions for: its nodes would lie on top of one another";
      return of + "NUMPOLYPOINTS " + std::to_string(d.PolyPoints()) + " is not the " + Points(f.expected) +
             " of an element that the " + method + " equations are written for";
    case DomainFault::kNoSection:
      return who + " has no SECTION(" + std::to_string(f.section) + ") of its " + std::to_string(d.NumSections()) +
             " sections";
    case DomainFault::kBase:
      return section + "BASE " + std::to_string(d.SectionValue(f.section, "BASE")) + " is not " +
             std::to_string(f.expected) + ", where the sections before it end";
    case DomainFault::kNodeCount:
      return section + "NODECOUNT " + std::to_string(d.SectionValue(f.section, "NODECOUNT")) + " is below the " +
             std::to_string(f.expected) + " node intervals a " + method + " section needs";
    case DomainFault::kElements:
      return section + "NUMELEMENTS " + std::to_string(d.SectionValue(f.section, "NUMELEMENTS")) +
             " does not make its NODECOUNT " + std::to_string(d.SectionValue(f.section, "NODECOUNT")) +
             " in whole elements of " + std::to_string(d.PolyPoints() + 1) + " intervals";
    case DomainFault::kEndNode:
      return of + "ENDNODE " + std::to_string(d.EndNode()) + " is not " + std::to_string(f.expected) +
             ", the last node of its sections";
    case DomainFault::kInterior:
      return of + "INTERIOR differs at node " + std::to_string(f.node) + " from the inner nodes of its numbering";
  }
  return "";
}

void NodeLimit::Require(double nodes) const {
  // The comparison is done in doubles, so estimates far above any int still compare.
  if (nodes <= static_cast<double>(limit_)) return;
  if (!std::isfinite(nodes))
    throw UsageError{"the request asks for more nodes than can be counted (a section's length over its node spacing "
                     "is beyond the range of a double), more than --max-nodes " + std::to_string(limit_) + " allows"};
  char about[32];
  // %.3g rounds the count to three digits, so 123456 reads as 1.23e+05.
  std::snprintf(about, sizeof about, "%.3g", nodes);
  throw UsageError{"the request asks for about " + std::string(about) + " nodes, more than --max-nodes " +
                   std::to_string(limit_) + " allows"};
}

void NodeLimit::Screen(double estimate) const {
  // Only estimates above twice the limit are refused. With a limit of 1000, 1500 passes and 2500
  // fails.
  if (estimate > 2.0 * static_cast<double>(limit_)) Require(estimate);
}

// Counts the present elements before each list opens, since the list header carries the count;
// keys with no element are skipped. Nodes are written in key-set order. The final Close ends the
// object opened under key.
void WriteDomain(Report& report, const std::string& key, ZQ_ModelType* d) {
  ZQ_BASE_I& positions = IntegerArray(Current(d, "VALUE"), "VALUE array of the domain");
  ZQ_BASE_I& sections = IntegerArray(Current(d, "SECTION"), "SECTION array of the domain");
  const ZQ_SetValue& keys = davavi_test::Keys(positions);
  const int keyCount = keys.SetSize();
  long count = 0;
  for (int p = 0; p < keyCount; ++p) count += davavi_test::At(positions.m_elementVector, p) ? 1 : 0;

  report.Open(key);
  report.OpenList("nodes", count);
  for (int p = 0; p < keyCount; ++p)
    if (auto* node = dynamic_cast<ZQ_REALPARAMETER*>(davavi_test::At(positions.m_elementVector, p))) report.Item(node->v());
  report.Close();

  const ZQ_SetValue& sectionKeys = davavi_test::Keys(sections);
  long sectionCount = 0;
  for (int p = 0; p < sectionKeys.SetSize(); ++p) sectionCount += davavi_test::At(sections.m_elementVector, p) ? 1 : 0;
  report.OpenList("sections", sectionCount);
  for (int p = 0; p < sectionKeys.SetSize(); ++p) {
    auto* section = dynamic_cast<ZQ_Container*>(davavi_test::At(sections.m_elementVector, p));
    if (!section) continue;
    Json row = Json::object();
    for (const char* name : {"BASE", "NODECOUNT", "NUMELEMENTS"}) row[name] = IntegerValue(section, name);
    auto* length = dynamic_cast<ZQ_REALPARAMETER*>(FindProperty(section, "ELEMENTLENGTH"));
    if (!length) throw RunError{"the library offers no real parameter ELEMENTLENGTH"};
    row["ELEMENTLENGTH"] = length->v();
    report.Item(row);
  }
  report.Close();
  report.Close();
}

}  // namespace zqdrive
