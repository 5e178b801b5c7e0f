// Everything of the stand-in host that tests, benchmarks and the driver use beyond the host
// interface: its controls, its records of what it saw, the notation of recorded residuals, the
// host's procedure calls, and access to what its objects keep (access.h).
#pragma once

#include "host/davavi.h"
#include "host/procedure.h"
#include "host/standin/access.h"
#include "host/standin/controls.h"
#include "host/standin/infix.h"
#include "host/standin/procedures.h"
#include "host/standin/record.h"
#include "host/standin/value_types.h"
