// The two reference holders that the host supplies over its own parameter types; model libraries
// use them as they come from here.
#include "frame/references.h"

template class ZQ_External<ZQ_INTEGERPARAMETER>;
template class ZQ_Virtual<ZQ_REALPARAMETER>;
