/*
 * Membership is the host's >= between set value and name, returned unchanged.
 */
#include "frame/isinset.h"

int IsInSet(const char* name, const SUValue& set) { return set >= name; }
