// zqdrive --type DOMAIN: a domain set up from the command line with values the user fixed (the
// host keeps them), its assignments run once as a host's first run does, then its sections and
// node positions. LENGTHDOMAIN and ANGLEDOMAIN run the same way.
#include "domain_setup.h"
#include "failures.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

class DomainRun : public ModeRun {
 public:
  explicit DomainRun(std::string type) : type_(std::move(type)) {}

  void AddOptions(CLI::App& group) override {
    domain_.AddOptions(group);
    limit_.AddOption(group);
  }

  void Check() override {
    domain_.Check();
    limit_.Check();
  }

  int Run(Context& ctx) override {
    domain_.CheckSettings(ctx.options.settings, "--set ");
    limit_.Screen(domain_.EstimatedNodes(ctx.options.settings));
    Instance domain = ctx.Create(type_);
    if (!domain) return kFailure;
    ZQ_ModelType* d = domain.get();
    domain_.Apply(d);
    ApplySettings(ctx, d, "the domain");
    RequireStep("the domain's assignments", [d] { return d->ExecuteAssignments(0, 0); },
                [d] { return DomainProblem(d, "the domain"); });
    limit_.Require(static_cast<double>(PlacedNodes(d)));
    WriteDomain(ctx.report, "domain", d);
    return kSuccess;
  }

 private:
  std::string type_;
  DomainOptions domain_;
  NodeLimit limit_;
};

const ModeRegistrar kDomain{ModeKind::Type, "DOMAIN", "a domain: its sections and node positions",
                            [] { return std::make_unique<DomainRun>("DOMAIN"); }};
const ModeRegistrar kLengthDomain{ModeKind::Type, "LENGTHDOMAIN", "a length domain: its sections and node positions",
                                  [] { return std::make_unique<DomainRun>("LENGTHDOMAIN"); }};
const ModeRegistrar kAngleDomain{ModeKind::Type, "ANGLEDOMAIN", "an angle domain: its sections and node positions",
                                 [] { return std::make_unique<DomainRun>("ANGLEDOMAIN"); }};

}  // namespace
