/*
 * Prints the holder, or "(unnamed)", and the type to stderr, then aborts the process.
 */
#include "frame/references.h"

#include <cstdio>
#include <cstdlib>

namespace zq {

void UnlinkedReference(const char* holder, const char* type) {
  std::fprintf(stderr, "zqmodels: reference %s to \"%s\" dereferenced without a linked object\n",
               holder && *holder ? holder : "(unnamed)", type ? type : "");
  std::abort();
}

}  // namespace zq
