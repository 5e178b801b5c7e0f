// zqdrive --type DISTRIBUTION1D: the road of one request. A domain and a one-dimensional
// distribution are created through their creation functions, the distribution's XDOMAIN is linked
// to the domain, the domain's and the distribution's assignments run, then SetDims and both
// equation passes of the distribution; every equation instance is printed as it is read.
//
// Options: the domain's (--method, --sections, --locations, --length, --spacing), the grid's bound
// (--max-nodes) and, as values the user fixed and the host keeps, --ebc Backward|Forward (the
// domain's ELEMENTBOUNDARYCONDITION), --order N (its HIGHESTORDERDERIVATIVE) and --integrals idx
// (the distribution's INTEGRALS). --set NAME=VALUE sets the distribution's property NAME, or the
// domain's with XDOMAIN.NAME.
#include "domain_setup.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

class Distribution1dRun : public ModeRun {
 public:
  void AddOptions(CLI::App& group) override {
    domain_.AddOptions(group);
    limit_.AddOption(group);
    AddTextOption(group, "--ebc", ebc_, "the domain's element boundary condition: Backward or Forward");
    AddTextOption(group, "--order", orderText_, "the domain's highest derivative order");
    AddTextOption(group, "--integrals", integrals_, "the integrals the distribution calculates: idx");
  }

  void Check() override {
    domain_.Check();
    limit_.Check();
    if (!ebc_.empty() && SUValue::CompareCI(ebc_.c_str(), "Backward") != 0 &&
        SUValue::CompareCI(ebc_.c_str(), "Forward") != 0)
      throw UsageError{"--ebc needs Backward or Forward, not '" + ebc_ + "'"};
    if (!orderText_.empty()) {
      const int order = ParseInt("--order", orderText_);
      if (order < 0 || order > 1000) throw UsageError{"--order needs a whole number from 0 to 1000, not '" + orderText_ + "'"};
    }
  }

  int Run(Context& ctx) override {
    // The domain's own settings count towards its grid; the distribution adds none.
    std::vector<std::string> domainSettings;
    for (const std::string& s : ctx.options.settings)
      if (SUValue::CompareCI(s.substr(0, 8).c_str(), "XDOMAIN.") == 0) domainSettings.push_back(s.substr(8));
    limit_.Require(domain_.EstimatedNodes(domainSettings));

    Instance domain = ctx.Create("DOMAIN");
    if (!domain) return kFailure;
    Instance dist = ctx.Create("DISTRIBUTION1D");
    if (!dist) return kFailure;
    ZQ_ModelType* d = domain.get();
    ZQ_ModelType* x = dist.get();
    domain_.Apply(d);
    if (!ebc_.empty()) EnterValue(d, "ELEMENTBOUNDARYCONDITION", ebc_, "the domain");
    if (!orderText_.empty()) EnterValue(d, "HIGHESTORDERDERIVATIVE", orderText_, "the domain");
    if (!integrals_.empty()) EnterValue(x, "INTEGRALS", integrals_, "the distribution");
    ApplySettings(ctx, x, "the distribution", {{"XDOMAIN", d}});
    if (!LinkExternal(x, "XDOMAIN", d)) throw RunError{"the distribution has no XDOMAIN"};

    // The road of one request; a failed step ends it before anything is reported.
    auto require = [](long status, const char* step) {
      if (status < 0) throw RunError{std::string(step) + " failed with status " + std::to_string(status)};
    };
    require(d->ExecuteAssignments(0, 0), "the domain's assignments");
    d->SetDims();
    require(x->ExecuteAssignments(0, 0), "the distribution's assignments");
    x->SetDims();
    require(x->SetUpEquations(), "the distribution's SetUpEquations");
    std::size_t entries = 1;
    if (const davavi::EquationRecord* record = x->RecordIfAny())
      for (const auto& inst : record->structure) entries += inst.nonzeros.size();
    std::vector<__int64> pattern(entries);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    const int expressions = x->JacPattern(first, second, nullptr);
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    require(expressions, "the distribution's JacPattern");

    WriteDomain(ctx.report, "domain", d);
    // Terms are named from the elements themselves: the distribution's by their path below it,
    // the domain's below XDOMAIN.
    WriteEquations(ctx.report, *x, [x, d](std::string& out, const ZQ_VarParam* term) {
      if (Within(term, x)) {
        out += term->PathName(x);
      } else if (Within(term, d)) {
        out += "XDOMAIN.";
        out += term->PathName(d);
      } else {
        out += term ? term->PathName() : std::string("?");
      }
    });
    return kSuccess;
  }

 private:
  DomainOptions domain_;
  NodeLimit limit_;
  std::string ebc_, orderText_, integrals_;
};

const ModeRegistrar kDistribution1D{ModeKind::Type, "DISTRIBUTION1D",
                                    "a one-dimensional distribution over a domain: its equations",
                                    [] { return std::make_unique<Distribution1dRun>(); }};

}  // namespace
