// The library's resources as exported constant data: the "CONTENT" resource named "XML" and
// the version numbers.
#include <cstdint>

#include "frame/api.h"

ZQ_EXPORT_C const char ZQ_ResourceContentXML[99] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<RAVUvoRAZEviDovazed>\r\n"
    "  </Model>\r\n"
    "</RAVUvoRAZEviDovazed>\r\n";
ZQ_EXPORT_C const std::uint32_t ZQ_ResourceContentXMLSize = sizeof(ZQ_ResourceContentXML);
ZQ_EXPORT_C const std::uint16_t ZQ_FileVersion[4] = {37, 0, 0, 395};
ZQ_EXPORT_C const std::uint16_t ZQ_ProductVersion[4] = {37, 0, 0, 0};
