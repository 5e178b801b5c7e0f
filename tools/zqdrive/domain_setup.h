// The domain part of a request, shared by every mode that sets up a domain: its command-line
// options, the values the user fixes on the domain, and the report of its sections and nodes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zqdrive.h"

namespace zqdrive {

// What the command line asks of the domain, checked before the library is touched.
struct DomainRequest {
  std::string method;
  long sections = 0;  // 0: the parameter's own
  std::vector<double> locations;
  bool hasLength = false, hasSpacing = false;
  double length = 0.0, spacing = 0.0;
};

// --method, --sections, --locations, --length, --spacing.
const std::vector<OptionSpec>& DomainOptions();
DomainRequest ReadDomainRequest(const Options& options);

// The current object of a replaceable property that `owner` registered, or null.
ZQ_Type* Current(const ZQ_Container* owner, const char* name);
// The object, or a runtime_error naming what the library does not offer.
template <class T>
T* Need(T* p, const std::string& what) {
  if (!p) throw std::runtime_error("the library offers no " + what);
  return p;
}
ZQ_BASE_I* IntegerArray(ZQ_Type* t, const std::string& what);
int IntegerValue(const ZQ_Container* owner, const char* name);

// Fixes the requested values on the domain as values the user set (the host keeps them).
void ApplyDomainRequest(ZQ_ModelType* domain, const DomainRequest& request);

// {"nodes": [...], "sections": [{"BASE", "NODECOUNT", "NUMELEMENTS", "ELEMENTLENGTH"}, ...]} of
// an assigned domain; `onSection` sees each section's number and ELEMENTLENGTH parameter.
Value DescribeDomain(ZQ_ModelType* domain,
                     const std::function<void(int, const ZQ_REALPARAMETER*)>& onSection = {});

}  // namespace zqdrive
