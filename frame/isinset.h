// Membership of a text in a set value, the test that the distributions make on their INTEGRALS.
// Private to the library (not exported); the distribution tests compile isinset.cpp into themselves.
#pragma once

#include "host/values.h"

// The host's membership answer for name in set, unchanged: 1 for a member, 0 otherwise.
int IsInSet(const char* name, const SUValue& set);
