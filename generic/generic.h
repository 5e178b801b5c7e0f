// Everything of the generic model, port and connection types.
#pragma once

#include "generic/frame.h"
#include "generic/models.h"
#include "generic/multiport.h"
#include "generic/ports.h"
#include "generic/signals.h"
