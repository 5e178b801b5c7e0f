// Handing the host a value to assign: the host's Assign takes it by address.
#pragma once

#include "host/davavi.h"

namespace zq {

// The status is the host's business: an assignment the user's own value overrides is no failure.
inline void Assign(ZQ_VarParamProp& target, ZQ_Value&& value) { target.Assign(&value); }

}  // namespace zq
