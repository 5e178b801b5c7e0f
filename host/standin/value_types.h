// Type codes of the stand-in's values.
#pragma once

enum ZQ_ValueType { ZQ_TypeNone = 0, ZQ_TypeInteger = 1, ZQ_TypeReal = 2, ZQ_TypeString = 3,
                    ZQ_TypeLogical = 4, ZQ_TypeIntegerSet = 10, ZQ_TypeStringSet = 13 };
