// Export control of the model library: the library is built with hidden visibility and exports
// its classes whole and its entry points under plain C names, deliberately.
#pragma once

#define ZQ_API __attribute__((visibility("default")))
#define ZQ_EXPORT_C extern "C" __attribute__((visibility("default")))
