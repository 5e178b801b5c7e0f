// The host calls of both passes over a broad set of requests, held against a recorded log: every
// method, one and three sections, both element boundary conditions, derivative orders 1 to 3,
// with and without "idx". The log of each request is kept as its instance count and a digest of
// its full text; a mismatch prints the text of the request as it runs now.
//
// ZQ_WRITE_GOLDEN=1 rewrites the file from the current code (only after a deliberate change).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "dist1d_support.h"

namespace {

using d1test::Road;

class GoldenCalls : public HostTest {};

std::string Real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Everything the host saw of one request's two passes, as text.
std::string Log(Road& road) {
  std::ostringstream out;
  const int g0 = road.Dist().FirstGroup;
  for (const auto& st : road.Structure()) {
    out << "S " << st.group - g0;
    for (const ZQ_VarParam* p : st.nonzeros) out << ' ' << road.Name(p);
    out << '\n';
  }
  for (const auto& e : road.Expressions()) {
    out << "X " << e.name << ' ' << e.group - g0 << ' ' << e.index << ':';
    for (const auto& t : e.stream) {
      out << ' ';
      switch (t.kind) {
        case davavi::Term::Op: out << 'o' << t.op; break;
        case davavi::Term::Int: out << 'i' << t.integer; break;
        case davavi::Term::Real: out << 'r' << Real(t.real); break;
        case davavi::Term::Var: out << road.Name(t.var); break;
      }
      if (t.index != e.index) out << "@" << t.index;
    }
    out << '\n';
  }
  out << "results " << road.StructureResult() << ' ' << road.ExpressionResult() << ' '
      << road.Dist().LocalEquationCount << ' ' << road.Dist().LocalNonZeroCount << ' '
      << road.Record().localEqnCountSet << ' ' << road.Record().localEqnCount << ' '
      << road.Record().strayCalls << '\n';
  for (const auto& h : davavi_test::HostCalls())
    if (h.object == static_cast<const void*>(static_cast<ZQ_ModelType*>(&road.Dist())))
      out << "H " << h.op << ' ' << h.a << ' ' << h.b << '\n';
  return out.str();
}

std::uint64_t Digest(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct Entry {
  std::size_t instances;
  std::uint64_t digest;
};

std::map<std::string, Entry> ReadGolden() {
  std::map<std::string, Entry> out;
  std::ifstream in(ZQ_DIST1D_GOLDEN);
  std::string name;
  std::size_t count;
  std::string hex;
  while (in >> name >> count >> hex) out[name] = {count, std::stoull(hex, nullptr, 16)};
  return out;
}

TEST_F(GoldenCalls, EveryRequestMakesTheRecordedCalls) {
  const bool write = std::getenv("ZQ_WRITE_GOLDEN") != nullptr;
  const auto golden = ReadGolden();
  std::ostringstream file;
  int cases = 0;
  for (const std::string& method : d1test::Methods()) {
    for (int sections : {1, 3}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        for (int order : {1, 2, 3}) {
          for (bool idx : {false, true}) {
            const std::string name = method + "_NS" + std::to_string(sections) + "_" + ebc + "_HOD" +
                                     std::to_string(order) + (idx ? "_idx" : "_none");
            SCOPED_TRACE(name);
            davavi_test::Reset();
            davavi_test::SetBaseEquationCount(3);
            davavi_test::SetBaseJacPatternCount(3);
            ZQ_ModelType::m_stLastGroup = 20;
            Road road(d1test::Request(method, sections, ebc, order, idx));
            road.Passes();
            const std::string text = Log(road);
            const Entry now{road.Expressions().size(), Digest(text)};
            char hex[20];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(now.digest));
            file << name << ' ' << now.instances << ' ' << hex << '\n';
            ++cases;
            if (write) continue;
            auto it = golden.find(name);
            ASSERT_NE(it, golden.end()) << "no recorded log";
            EXPECT_EQ(now.instances, it->second.instances);
            EXPECT_EQ(now.digest, it->second.digest) << text;
          }
        }
      }
    }
  }
  EXPECT_EQ(cases, 240);
  if (write) {
    std::ofstream(ZQ_DIST1D_GOLDEN) << file.str();
  } else {
    EXPECT_EQ(golden.size(), static_cast<std::size_t>(cases));
  }
}

}  // namespace
