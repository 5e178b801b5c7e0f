// zqdrive --type DOMAIN: a domain set up from the command line with values the user fixed (the
// host keeps them), its assignments run once as a host's first run does, then its sections and
// node positions. LENGTHDOMAIN and ANGLEDOMAIN run the same way.
#include <iostream>

#include "domain_setup.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

int Run(Context& ctx, const std::string& type) {
  const DomainRequest request = ReadDomainRequest(ctx.options);
  Instance domain = ctx.Create(type);
  if (!domain) return kFailure;
  ZQ_ModelType* d = domain.get();
  try {
    ApplyDomainRequest(d, request);
    ApplySettings(ctx, d);
    d->ExecuteAssignments(0, 0);
    ctx.report["domain"] = DescribeDomain(d);
  } catch (const std::exception& e) {
    std::cerr << "zqdrive: " << e.what() << "\n";
    return kFailure;
  }
  return kSuccess;
}


const ModeRegistrar kDomain{ModeKind::Type, "DOMAIN", "a domain: its sections and node positions",
                            [](Context& ctx) { return Run(ctx, "DOMAIN"); }, DomainOptions()};
const ModeRegistrar kLengthDomain{ModeKind::Type, "LENGTHDOMAIN", "a length domain: its sections and node positions",
                                  [](Context& ctx) { return Run(ctx, "LENGTHDOMAIN"); }, DomainOptions()};
const ModeRegistrar kAngleDomain{ModeKind::Type, "ANGLEDOMAIN", "an angle domain: its sections and node positions",
                                 [](Context& ctx) { return Run(ctx, "ANGLEDOMAIN"); }, DomainOptions()};

}  // namespace
