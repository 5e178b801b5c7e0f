/*
 * Opens the built model library as a host would and checks data it exports by plain symbol name: a
 * resource text whose exported size must be 99 with exactly the expected bytes, and two arrays of
 * 16-bit version fields.
 */
#include <dlfcn.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

// Loads the model library as a host does and looks the data up by its plain name.
const void* Symbol(const char* name) {
  // Opened once per process; if dlopen fails, each lookup yields null and the tests stop at their
  // ASSERT_NE.
  static void* library = dlopen(ZQ_MODEL_LIBRARY_PATH, RTLD_NOW);
  return library ? dlsym(library, name) : nullptr;
}

TEST(Resources, ContentXmlIsTheExact99Bytes) {
  const auto* text = static_cast<const char*>(Symbol("ZQ_ResourceContentXML"));
  const auto* size = static_cast<const std::uint32_t*>(Symbol("ZQ_ResourceContentXMLSize"));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(size, nullptr);
  ASSERT_EQ(*size, 99u);
  EXPECT_EQ(std::string(text, 99),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RAVUvoRAZEviDovazed>\r\n  </Model>\r\n"
            "</RAVUvoRAZEviDovazed>\r\n");
}

TEST(Resources, Versions) {
  const auto* file = static_cast<const std::uint16_t*>(Symbol("ZQ_FileVersion"));
  const auto* product = static_cast<const std::uint16_t*>(Symbol("ZQ_ProductVersion"));
  ASSERT_NE(file, nullptr);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(file[0], 37);
  EXPECT_EQ(file[3], 395);
  EXPECT_EQ(product[0], 37);
  EXPECT_EQ(product[3], 0);
}

}  // namespace
