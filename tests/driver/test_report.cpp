// The driver's report: existing elements only, always valid JSON and UTF-8, one equation shape,
// and the routine's failure word when an interpolation call fails.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "driver_support.h"

namespace {

// Well-formed UTF-8: no stray continuation byte, no truncated or overlong sequence, no surrogate.
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
    if (n == 99 || i + n >= s.size() + (n ? 0 : 1)) return false;
    unsigned long cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

TEST(DriverReport, Utf8CheckRefusesBrokenText) {
  EXPECT_TRUE(IsUtf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  for (const char* bad : {"\xff", "a\x80", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xe2\x82"}) EXPECT_FALSE(IsUtf8(bad)) << bad;
}

TEST(DriverReport, ReadsExistingNodesOnly) {
  // ENDNODE fixed by the user at 12 while the assignments place nodes 0 to 8.
  const drv::Outcome r = drv::Drive("--type DOMAIN --set ENDNODE=12 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  const auto& nodes = doc.at("domain").at("nodes");
  ASSERT_EQ(nodes.size(), 9u) << r.out;
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_DOUBLE_EQ(nodes[i].get<double>(), 0.125 * static_cast<double>(i));
}

TEST(DriverReport, JsonStaysValidUtf8WhateverTheBytes) {
  // The library's path is reported as it is; here it holds bytes that are not UTF-8.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zqdrive-utf8-" + std::to_string(::getpid()) + "-\xff\xfe");
  fs::create_directories(dir);
  const fs::path library = dir / "lib\xc3zq.so";
  fs::copy_file(ZQ_MODEL_LIBRARY_PATH, library, fs::copy_options::overwrite_existing);
  const drv::Outcome r = drv::Drive("--library " + gt::Quote(library.string()) + " --type GENERICMODEL --json");
  fs::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsUtf8(r.out));
  EXPECT_TRUE(nlohmann::json::accept(r.out)) << r.out;
  EXPECT_NE(r.out.find("\"library\": \""), std::string::npos);
}

TEST(DriverReport, OneEquationShapeInEveryMode) {
  const drv::Outcome proc = drv::Drive("--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --json");
  const drv::Outcome dist = drv::Drive("--type DISTRIBUTION1D --json");
  const drv::Outcome model = drv::Drive("--type GENERICMODEL --json");
  for (const drv::Outcome* r : {&proc, &dist, &model}) {
    ASSERT_EQ(r->status, 0) << r->err;
    EXPECT_EQ(r->out.find("non-zeros"), std::string::npos) << r->out;
    const auto doc = nlohmann::ordered_json::parse(r->out);
    EXPECT_TRUE(doc.contains("library")) << r->out;
    for (const auto& e : doc.at("equations")) {
      std::vector<std::string> keys;
      for (const auto& [k, v] : e.items()) keys.push_back(k);
      EXPECT_EQ(keys, (std::vector<std::string>{"name", "group", "index", "nonzeros", "stream"})) << e.dump();
    }
  }
  EXPECT_EQ(nlohmann::json::parse(proc.out).at("equations").size(), 1u);
}

TEST(DriverReport, AFailedInterpolationCallPrintsTheFailureWord) {
  const drv::Outcome r = drv::Drive("--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --n 1 --json");
  EXPECT_EQ(r.status, 1);
  const auto doc = nlohmann::json::parse(r.out);
  const long long word = doc.at("failure word").get<long long>();
  EXPECT_NE(word, 0);
  EXPECT_NE(r.err.find("failure word " + std::to_string(word)), std::string::npos) << r.err;
  EXPECT_EQ(doc.at("status").get<int>(), -1);
}

TEST(DriverReport, ReadableEquationsInTheOneNotation) {
  const drv::Outcome r = drv::Drive("--type DISTRIBUTION1D --method CFD2 --order 2 --integrals idx");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("unary(IDX(0))"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(XDOMAIN.SECTION(1).ELEMENTLENGTH)^2"), std::string::npos) << r.out;
}

}  // namespace
