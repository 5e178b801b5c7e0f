// Membership of a text in a set value, the test that the distributions make on their INTEGRALS.
#pragma once

#include "frame/api.h"
#include "host/values.h"

// The host's membership answer for name in set, unchanged: 1 for a member, 0 otherwise.
ZQ_API int IsInSet(const char* name, const SUValue& set);
