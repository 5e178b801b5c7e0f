// zqdrive --type DISTRIBUTION1D, DISTRIBUTION2D and DISTRIBUTION3D: the road of one request. One
// domain per axis and the distribution are created through their creation functions, the
// distribution's XDOMAIN (YDOMAIN, ZDOMAIN) is linked to each, the domains' and the distribution's
// assignments run, then SetDims and both equation passes of the distribution; every equation
// instance is printed as it is read.
//
// Options per axis, with the axis's prefix in two and three dimensions (--x-method, --y-method,
// ...; none in one): the domain's (--method, --sections, --locations, --length, --spacing) and,
// as values the user fixed and the host keeps, --ebc Backward|Forward (the domain's
// ELEMENTBOUNDARYCONDITION) and --order N (its HIGHESTORDERDERIVATIVE). Then the grid's bound
// (--max-nodes, on the product of the axes' node counts) and --integrals, a comma list of the
// integrals the distribution offers or None (its INTEGRALS). --set NAME=VALUE sets the
// distribution's property NAME, or a domain's with XDOMAIN.NAME, YDOMAIN.NAME, ZDOMAIN.NAME.
#include <cmath>
#include <set>

#include "domain_setup.h"
#include "failures.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

struct Shape {
  const char* type;
  int axes;
  std::vector<std::string> integrals;  // the members INTEGRALS may hold, besides None
};

const Shape kShapes[] = {
    {"DISTRIBUTION1D", 1, {"idx"}},
    {"DISTRIBUTION2D", 2, {"idx", "idy", "idxdy"}},
    {"DISTRIBUTION3D", 3, {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"}},
};

const char* const kLetters[] = {"x", "y", "z"};
const char* const kDomains[] = {"XDOMAIN", "YDOMAIN", "ZDOMAIN"};

bool Is(const std::string& a, const std::string& b) { return SUValue::CompareCI(a.c_str(), b.c_str()) == 0; }

class DistributionRun : public ModeRun {
 public:
  explicit DistributionRun(const Shape& shape) : shape_(shape) {
    for (int a = 0; a < shape_.axes; ++a) axes_.emplace_back(shape_.axes == 1 ? "" : std::string(kLetters[a]) + "-");
  }

  void AddOptions(CLI::App& group) override {
    for (AxisOptions& axis : axes_) axis.AddOptions(group);
    limit_.AddOption(group);
    std::string names;
    for (const std::string& n : shape_.integrals) names += n + ", ";
    AddTextOption(group, "--integrals", integralsText_,
                  shape_.axes == 1 ? "the integrals the distribution calculates: idx (or None)"
                                   : "the integrals the distribution calculates, a comma list of " + names + "or None");
  }

  void Check() override {
    for (AxisOptions& axis : axes_) axis.Check();
    limit_.Check();
    if (!integralsText_.empty()) integrals_ = ReadIntegrals(integralsText_);
  }

  int Run(Context& ctx) override {
    // Each domain's own settings count towards its axis; the distribution adds none.
    std::vector<std::string> own, prefixed, domainSettings[3];
    for (const std::string& s : ctx.options.settings) {
      bool domain = false;
      for (int a = 0; a < shape_.axes; ++a) {
        const std::string prefix = std::string(kDomains[a]) + ".";
        if (Is(s.substr(0, prefix.size()), prefix)) {
          domainSettings[a].push_back(s.substr(prefix.size()));
          prefixed.push_back(s);
          domain = true;
        }
      }
      if (!domain) own.push_back(s);
    }
    CheckIntegralsSetting(own);
    double nodes = 1.0;
    for (int a = 0; a < shape_.axes; ++a) {
      axes_[static_cast<std::size_t>(a)].CheckSettings(domainSettings[a], std::string("--set ") + kDomains[a] + ".");
      nodes *= axes_[static_cast<std::size_t>(a)].EstimatedNodes(domainSettings[a]);
    }
    if (!(nodes >= 0.0)) nodes = HUGE_VAL;  // an empty axis times an unbounded one
    limit_.Screen(nodes);

    // The road of one request; a failed step ends it before anything is reported, saying why
    // where the driver can tell. The domains are set up and assigned first: the grid is bounded by
    // the nodes they number, before their arrays are bound and a distribution over them is made.
    std::vector<Instance> domains;
    std::vector<std::pair<std::string, const ZQ_Container*>> named;
    for (int a = 0; a < shape_.axes; ++a) {
      domains.push_back(ctx.Create("DOMAIN"));
      if (!domains.back()) return kFailure;
      axes_[static_cast<std::size_t>(a)].Apply(domains.back().get());
      named.emplace_back(kDomains[a], domains.back().get());
    }
    ApplySettings(prefixed, nullptr, "the distribution", named);
    nodes = 1.0;
    for (int a = 0; a < shape_.axes; ++a) {
      ZQ_ModelType* d = domains[static_cast<std::size_t>(a)].get();
      RequireStep(std::string(kDomains[a]) + "'s assignments", [d] { return d->ExecuteAssignments(0, 0); },
                  [d, a] { return DomainProblem(d, kDomains[a]); });
      nodes *= static_cast<double>(SetMembers(d, "ZQ_VALUE_SET1"));
    }
    limit_.Require(nodes);
    for (int a = 0; a < shape_.axes; ++a) {
      ZQ_ModelType* d = domains[static_cast<std::size_t>(a)].get();
      WatchStep(std::string(kDomains[a]) + "'s SetDims", [d] { d->SetDims(); });
    }

    Instance dist = ctx.Create(shape_.type);
    if (!dist) return kFailure;
    ZQ_ModelType* x = dist.get();
    if (!integrals_.empty()) EnterValue(x, "INTEGRALS", integrals_, "the distribution", "--integrals");
    ApplySettings(own, x, "the distribution", named);
    for (int a = 0; a < shape_.axes; ++a)
      if (!LinkExternal(x, kDomains[a], domains[static_cast<std::size_t>(a)].get()))
        throw RunError{std::string("the distribution has no ") + kDomains[a]};
    RequireStep("the distribution's assignments", [x] { return x->ExecuteAssignments(0, 0); });
    // The grid itself: the keys of the distribution's VALUE, before SetDims makes them.
    nodes = 1.0;
    for (int a = 0; a < shape_.axes; ++a)
      nodes *= static_cast<double>(SetMembers(x, ("ZQ_VALUE_SET" + std::to_string(a + 1)).c_str()));
    limit_.Require(nodes);
    WatchStep("the distribution's SetDims", [x] { x->SetDims(); });
    // A pass that fails on a domain value names it.
    auto domainProblem = [&domains] {
      for (std::size_t a = 0; a < domains.size(); ++a) {
        const std::string problem = DomainProblem(domains[a].get(), kDomains[a]);
        if (!problem.empty()) return problem;
      }
      return std::string();
    };
    RequireStep("the distribution's SetUpEquations", [x] { return x->SetUpEquations(); }, domainProblem);
    {
      // Needed only while the pass writes it: freed before the report.
      std::size_t entries = 1;
      if (const davavi::EquationRecord* record = davavi_test::RecordIfAny(*x))
        for (const auto& inst : record->structure) entries += inst.nonzeros.size();
      std::vector<__int64> pattern(entries);
      davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
      __int64* first = pattern.data();
      __int64* second = pattern.data();
      const MemoryWatch watch;
      const int expressions = x->JacPattern(first, second, nullptr);
      davavi_test::SetPatternBuffer(nullptr, nullptr);
      RequireStatus("the distribution's JacPattern", expressions, watch, domainProblem);
    }

    if (shape_.axes == 1) {
      WriteDomain(ctx.report, "domain", domains[0].get());
    } else {
      ctx.report.Open("domains");
      for (int a = 0; a < shape_.axes; ++a) WriteDomain(ctx.report, kLetters[a], domains[static_cast<std::size_t>(a)].get());
      ctx.report.Close();
    }
    // Terms are named from the elements themselves: the distribution's by their path below it,
    // a domain's below the reference that names it (XDOMAIN.SECTION(1).ELEMENTLENGTH).
    WriteEquations(ctx.report, *x, [x, &named](std::string& out, const ZQ_VarParam* term) {
      if (Within(term, x)) {
        out += davavi_test::PathName(*term, x);
        return;
      }
      for (const auto& [reference, domain] : named) {
        if (Within(term, domain)) {
          out += reference;
          out += '.';
          out += davavi_test::PathName(*term, domain);
          return;
        }
      }
      out += term ? davavi_test::PathName(*term) : std::string("?");
    });
    return kSuccess;
  }

 private:
  // The items of a comma list, each as the distribution names its integral (null for None);
  // refused (UsageError, naming `option`) at an item that is neither.
  std::vector<const std::string*> IntegralItems(const std::string& option, const std::string& text) const {
    std::vector<const std::string*> items;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = text.find(',', start);
      const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      const std::string* known = nullptr;
      for (const std::string& n : shape_.integrals)
        if (Is(item, n)) known = &n;
      if (!known && !Is(item, "None")) {
        std::string names;
        for (const std::string& n : shape_.integrals) names += n + ", ";
        throw UsageError{option + ": '" + item + "' is not one of " + names + "or None"};
      }
      items.push_back(known);
      if (comma == std::string::npos) return items;
      start = comma + 1;
    }
  }

  // The members of a comma list, each one the distribution offers, or None alone; refused
  // (UsageError) otherwise. Written as the distribution names them.
  std::string ReadIntegrals(const std::string& text) const {
    std::string list;
    const std::vector<const std::string*> items = IntegralItems("--integrals", text);
    for (const std::string* item : items) {
      if (!item) {
        if (items.size() > 1) throw UsageError{"--integrals: None stands alone, not in a list"};
        return "None";
      }
      list += (list.empty() ? "" : ",") + *item;
    }
    return list;
  }

  // The integrals a comma list names, as the distribution names them, None left out; refused
  // (UsageError, naming `option`) when a member is none the distribution offers.
  std::set<std::string> IntegralMembers(const std::string& option, const std::string& text) const {
    std::set<std::string> members;
    for (const std::string* item : IntegralItems(option, text))
      if (item) members.insert(*item);
    return members;
  }


  // --set INTEGRALS: members the distribution offers, the same integrals as --integrals where
  // both are given. (A string set takes None among other members; --integrals wants it alone.)
  void CheckIntegralsSetting(const std::vector<std::string>& settings) const {
    for (const std::string& s : settings) {
      const auto eq = s.find('=');
      if (!Is(s.substr(0, eq), "INTEGRALS")) continue;
      const std::string words = "--set " + s.substr(0, eq), text = s.substr(eq + 1);
      const std::set<std::string> members = IntegralMembers(words, text);
      if (!integrals_.empty() && members != IntegralMembers("--integrals", integrals_))
        throw UsageError{"--integrals " + integralsText_ + " and --set " + s +
                         " set INTEGRALS to different values; give one of them"};
    }
  }

  const Shape& shape_;
  std::vector<AxisOptions> axes_;
  NodeLimit limit_;
  std::string integralsText_, integrals_;
};

const ModeRegistrar kDistribution1D{ModeKind::Type, "DISTRIBUTION1D",
                                    "a one-dimensional distribution over a domain: its equations",
                                    [] { return std::make_unique<DistributionRun>(kShapes[0]); }};
const ModeRegistrar kDistribution2D{ModeKind::Type, "DISTRIBUTION2D",
                                    "a two-dimensional distribution over two domains: its equations",
                                    [] { return std::make_unique<DistributionRun>(kShapes[1]); }};
const ModeRegistrar kDistribution3D{ModeKind::Type, "DISTRIBUTION3D",
                                    "a three-dimensional distribution over three domains: its equations",
                                    [] { return std::make_unique<DistributionRun>(kShapes[2]); }};

}  // namespace
