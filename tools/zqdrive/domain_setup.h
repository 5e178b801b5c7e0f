// The domain part of a request, shared by every mode that sets up a domain: its command-line
// options (one group, with a prefix per axis where a mode has several domains), the values the
// user fixes on the domain, the bound on the grid, and the report of its sections and nodes.
#pragma once

#include <string>
#include <vector>

#include "zqdrive.h"

namespace zqdrive {

class DomainOptions {
 public:
  // `prefix` goes in front of every option name: "x-" gives --x-method, --x-sections, ...
  explicit DomainOptions(std::string prefix = "") : prefix_(std::move(prefix)) {}

  // --method, --sections, --locations, --length, --spacing.
  void AddOptions(CLI::App& group);
  // Reads and checks the options; throws UsageError. Before anything is created.
  void Check();
  // Checks the domain's --set values `settings` (NAME=VALUE, named to the user as `setWords`
  // NAME, "--set " or "--set XDOMAIN.") against the options, before anything is created; throws
  // UsageError. A value for a property that an option sets gets that option's check (where the
  // host's bounds are weaker) and must agree with the option where both are given; a location must
  // lie within [0, the domain's length), the length taken from the settings where they hold one.
  void CheckSettings(const std::vector<std::string>& settings, const std::string& setWords) const;
  // About how many nodes the domain's first run of its assignments places, with the --set
  // values `settings` (NAME=VALUE) that the domain takes; values that do not read are left to
  // be refused when they are entered.
  double EstimatedNodes(const std::vector<std::string>& settings) const;
  // Fixes the requested values on the domain as values the user entered (the host keeps them).
  void Apply(ZQ_ModelType* domain) const;

 private:
  void CheckLocations(const std::vector<std::string>& settings) const;
  std::string prefix_;
  std::string methodText_, sectionsText_, locationsText_, lengthText_, spacingText_;
  std::string method_;
  int sections_ = 0;  // 0: the parameter's own
  std::vector<double> locations_;
  bool hasLength_ = false, hasSpacing_ = false;
  double length_ = 1.0, spacing_ = 0.0;
};

// The domain along one axis of a distribution: the domain's options and, as values the user
// fixes on the domain, --ebc Backward|Forward (its ELEMENTBOUNDARYCONDITION) and --order N (its
// HIGHESTORDERDERIVATIVE), all with the axis's prefix.
class AxisOptions {
 public:
  explicit AxisOptions(std::string prefix = "") : prefix_(prefix), domain_(std::move(prefix)) {}

  void AddOptions(CLI::App& group);
  void Check();
  double EstimatedNodes(const std::vector<std::string>& settings) const { return domain_.EstimatedNodes(settings); }
  // DomainOptions::CheckSettings, with the axis's --ebc and --order too.
  void CheckSettings(const std::vector<std::string>& settings, const std::string& setWords) const;
  void Apply(ZQ_ModelType* domain) const;

 private:
  std::string prefix_;
  DomainOptions domain_;
  std::string ebc_, orderText_;
};

// The bound on a request's grid: --max-nodes, with its default.
class NodeLimit {
 public:
  static constexpr long long kDefault = 2000000;
  void AddOption(CLI::App& group);
  void Check();
  // Refuses (UsageError) a grid of `nodes` nodes beyond the limit.
  void Require(double nodes) const;
  // The same for an estimate made before anything is created, to stop a request that would run
  // away: with room for the estimate's error, since the nodes placed are counted and required after.
  void Screen(double estimate) const;

 private:
  std::string text_;
  long long limit_ = kDefault;
};

// How many nodes an assigned domain placed: the keys of its VALUE array.
long long PlacedNodes(ZQ_ModelType* domain);
// How many members the integer set `name` of `owner` holds now: an index set its assignments made.
long long SetMembers(const ZQ_Container* owner, const char* name);

// Why a distribution's equations cannot address the assigned domain `domain`, naming the value
// ("XDOMAIN's NUMPOLYPOINTS 1 is not ..."; `who` names the domain), or "" when they can.
// `finished`: whether the domain's last assignments ended without failure.
std::string DomainProblem(ZQ_ModelType* domain, const std::string& who, bool finished = true);

// Writes {"nodes": [...], "sections": [{"BASE", "NODECOUNT", "NUMELEMENTS", "ELEMENTLENGTH"}, ...]}
// of an assigned domain under `key`, reading the elements that exist and creating none.
void WriteDomain(Report& report, const std::string& key, ZQ_ModelType* domain);

}  // namespace zqdrive
