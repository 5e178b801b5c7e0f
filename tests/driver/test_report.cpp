// The driver's report: existing elements only, always valid JSON and UTF-8, one equation shape
// whose residual text and tree agree, the routine's failure word when an interpolation call fails,
// and a report that could not be written never ending as a success.
#include <charconv>
#include <filesystem>
#include <map>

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
      EXPECT_EQ(keys, (std::vector<std::string>{"name", "group", "index", "nonzeros", "residual", "stream"}))
          << e.dump();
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

TEST(DriverReport, AFailedCallSaysWhatItsFailureWordMeans) {
  const struct {
    const char* arguments;
    int word;
    const char* meaning;
  } cases[] = {
      {"--xs 0,1,2 --ys 0,10,30 --n 1", 2, "fewer than two points"},
      {"--xs 0,1,2 --ys 0,10,30 --n 4", 3, "more points than given"},
      {"--xs 0,2,1 --ys 0,10,30", 4, "the knots are not ascending"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const drv::Outcome r = drv::Drive(std::string("--procedure INTERPOLATE --x 0.3 ") + c.arguments);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("failure word " + std::to_string(c.word) + ": " + c.meaning), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(std::string("failure: ") + c.meaning), std::string::npos) << r.out;
  }
}

// The residual as the text report writes it, rebuilt from the JSON tree: operators before their
// operands, (a + b), (a)^2, unary(a); reals in their shortest form, always with a point or exponent.
std::string Infix(const nlohmann::json& stream, std::size_t& at) {
  if (at >= stream.size()) return "<short>";
  const nlohmann::json& t = stream[at++];
  if (t.contains("var")) return t.at("var").get<std::string>();
  if (t.contains("int")) return std::to_string(t.at("int").get<long long>());
  if (t.contains("real")) {
    char buf[32];
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, t.at("real").get<double>()).ptr);
    return text.find_first_of(".ena") == std::string::npos ? text + ".0" : text;
  }
  static const std::map<std::string, std::string> binary = {
      {"add", " + "}, {"subtract", " - "}, {"multiply", " * "}, {"divide", " / "}};
  const std::string op = t.at("op").get<std::string>();
  if (op == "square") return "(" + Infix(stream, at) + ")^2";
  if (op == "unary") return "unary(" + Infix(stream, at) + ")";
  const auto b = binary.find(op);
  if (b == binary.end()) return "<operator " + op + ">";
  const std::string left = Infix(stream, at);
  return "(" + left + b->second + Infix(stream, at) + ")";
}

// The residual column of the text report's equations, in order: each row is the name and the
// group, neither with a blank, then the residual.
std::vector<std::string> TextResiduals(const std::string& report) {
  std::vector<std::string> out;
  const std::size_t list = report.find("\nequations (");
  if (list == std::string::npos) return out;
  std::istringstream lines(report.substr(report.find('\n', list + 1) + 1));
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    std::size_t at = line.find_first_not_of(' ');
    for (int column = 0; column < 2; ++column) at = line.find_first_not_of(' ', line.find(' ', at));
    out.push_back(line.substr(at));
  }
  return out;
}

TEST(DriverReport, JsonEquationsCarryTheTextReportsResidualAndATreeThatReadsTheSame) {
  for (const char* request :
       {"--type DISTRIBUTION1D --method OCFE3 --sections 2 --order 2 --integrals idx",
        "--type DISTRIBUTION2D --x-method CFD4 --x-order 2 --y-method OCFE2 --y-ebc Forward --integrals idx,idxdy",
        "--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30"}) {
    SCOPED_TRACE(request);
    const drv::Outcome text = drv::Drive(request), json = drv::Drive(std::string(request) + " --json");
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    const nlohmann::json& equations = doc.at("equations");
    const std::vector<std::string> residuals = TextResiduals(text.out);
    ASSERT_EQ(residuals.size(), equations.size()) << text.out;
    ASSERT_FALSE(residuals.empty());
    for (std::size_t k = 0; k < residuals.size(); ++k) {
      const nlohmann::json& e = equations[k];
      EXPECT_EQ(e.at("residual").get<std::string>(), residuals[k]) << k;
      std::size_t at = 0;
      std::string tree = Infix(e.at("stream"), at);
      if (doc.contains("procedure")) {
        // A procedure's equation is a list of terms, which are its non-zeros.
        tree = "terms:";
        for (const auto& t : e.at("stream")) tree += " " + t.at("var").get<std::string>();
        at = e.at("stream").size();
        EXPECT_EQ(e.at("nonzeros").size(), doc.at("nonzero count").get<std::size_t>());
      }
      EXPECT_EQ(tree, residuals[k]) << k;
      EXPECT_EQ(at, e.at("stream").size()) << "one tree, nothing after it: " << e.dump();
    }
  }
}

// A report that cannot be written all the way, whether it fails at the last flush or while it
// streams, ends with status 1 and says so; never as a success with a report cut off.
TEST(DriverReport, AReportThatCouldNotBeWrittenIsAFailureInEveryMode) {
  for (const char* request :
       {"--type GENERICMODEL", "--type CONNECTION --json", "--list", "--list --json", "--help", "--type DOMAIN",
        "--type DISTRIBUTION3D --json", "--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30",
        "--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --n 1",
        // Well beyond the driver's output buffer: the write fails while the equations stream.
        "--type DISTRIBUTION1D --method CFD4 --spacing 5e-4 --json"}) {
    for (const char* output : {">/dev/full", ">&-"}) {
      SCOPED_TRACE(std::string(request) + " " + output);
      const drv::Outcome r = drv::Drive(std::string(request) + " " + output, "", 60);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("zqdrive: the report could not be written to standard output"), std::string::npos)
          << r.err;
    }
  }
}

TEST(DriverReport, ReadableEquationsInTheOneNotation) {
  const drv::Outcome r = drv::Drive("--type DISTRIBUTION1D --method CFD2 --order 2 --integrals idx");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("unary(IDX(0))"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(XDOMAIN.SECTION(1).ELEMENTLENGTH)^2"), std::string::npos) << r.out;
}

}  // namespace
