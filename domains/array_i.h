// ZQ_ARRAY_I lives with the other typed arrays; derived libraries may include it from here.
#pragma once

#include "frame/typed_array.h"
