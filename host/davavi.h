// The host library as the model library sees it: what the model library builds on and calls.
#pragma once

#include "host/api.h"
#include "host/matrix.h"
#include "host/memory.h"
#include "host/model.h"
#include "host/refs.h"
#include "host/types.h"
#include "host/values.h"
