// The stand-in host library: everything the model library builds on.
#pragma once

#include "host/api.h"
#include "host/infix.h"
#include "host/matrix.h"
#include "host/memory.h"
#include "host/model.h"
#include "host/record.h"
#include "host/refs.h"
#include "host/types.h"
#include "host/values.h"
