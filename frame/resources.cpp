// The library's resources as exported constant data: the "CONTENT" resource named "XML" and
// the version numbers.
#include <cstdint>

#include "frame/api.h"

// The 99 bytes of the text, followed by a terminating zero that is not part of the resource.
ZQ_EXPORT_C const char ZQ_ResourceContentXML[100] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<RAVUvoRAZEviDovazed>\r\n"
    "  </Model>\r\n"
    "</RAVUvoRAZEviDovazed>\r\n";
ZQ_EXPORT_C const std::uint32_t ZQ_ResourceContentXMLSize = sizeof(ZQ_ResourceContentXML) - 1;
ZQ_EXPORT_C const std::uint16_t ZQ_FileVersion[4] = {37, 0, 0, 395};
ZQ_EXPORT_C const std::uint16_t ZQ_ProductVersion[4] = {37, 0, 0, 0};
