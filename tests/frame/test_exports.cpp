// The exported surface of both libraries, read from their dynamic symbol tables: the host supplies
// its two reference holders and the model library does not define them again; the model library's
// private helpers stay private.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace {

// The demangled names of the symbols that a shared library defines and exports.
std::set<std::string> Exported(const char* library) {
  const gt::RunResult r = gt::Run(gt::Quote(ZQ_TEST_NM) + " -D -C --defined-only " + gt::Quote(library), false);
  EXPECT_EQ(r.status, 0) << library;
  std::set<std::string> names;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    // "<address> <kind> <name>"
    const std::size_t kind = line.find(' ');
    if (kind == std::string::npos || kind + 3 > line.size()) continue;
    names.insert(line.substr(kind + 3));
  }
  return names;
}

// Whether a symbol belongs to the class: one of its members, or its table, type information or
// thunks.
bool OfClass(std::string name, const std::string& cls) {
  for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ",
                             "non-virtual thunk to ", "virtual thunk to "}) {
    const std::string p = prefix;
    if (name.rfind(p, 0) == 0) {
      name.erase(0, p.size());
      break;
    }
  }
  return name == cls || name.rfind(cls + "::", 0) == 0;
}

int CountOfClass(const std::set<std::string>& names, const std::string& cls) {
  int n = 0;
  for (const std::string& name : names) n += OfClass(name, cls) ? 1 : 0;
  return n;
}

bool Mentions(const std::set<std::string>& names, const std::string& text) {
  for (const std::string& name : names)
    if (name.find(text) != std::string::npos) return true;
  return false;
}

struct Libraries {
  std::set<std::string> model = Exported(ZQ_MODEL_LIBRARY_PATH);
  std::set<std::string> host = Exported(ZQ_HOST_LIBRARY_PATH);
};

const Libraries& Symbols() {
  static const Libraries libraries;
  return libraries;
}

TEST(Exports, TheSymbolTablesCanBeRead) {
  EXPECT_GT(Symbols().model.size(), 100u);
  EXPECT_GT(Symbols().host.size(), 100u);
  EXPECT_TRUE(Symbols().model.count("DOMAINFactory"));
  EXPECT_TRUE(Symbols().host.count("MyAllocate(unsigned long)"));
}

TEST(Exports, EachReferenceHolderComesFromOneLibrary) {
  struct Case {
    const char* holder;
    bool fromHost;
  } cases[] = {
      {"ZQ_Virtual<ZQ_REALPARAMETER>", true},
      {"ZQ_External<ZQ_INTEGERPARAMETER>", true},
      {"ZQ_Virtual<ZQ_LENGTHPARAMETER>", false},
      {"ZQ_External<ZQ_DOMAIN>", false},
      {"ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER> >", false},
  };
  for (const Case& c : cases) {
    const std::string holder = c.holder;
    const auto& owner = c.fromHost ? Symbols().host : Symbols().model;
    const auto& other = c.fromHost ? Symbols().model : Symbols().host;
    EXPECT_TRUE(owner.count("vtable for " + holder)) << holder;
    EXPECT_TRUE(owner.count("typeinfo for " + holder)) << holder;
    const std::string made = holder.rfind("ZQ_Virtual", 0) == 0 ? "::NewDefaultVirtual()" : "::ExternalTypeName()";
    EXPECT_TRUE(owner.count(holder + made)) << holder;
    EXPECT_EQ(CountOfClass(other, holder), 0) << holder;
  }
}

// Every instance of the typed arrays is exported whole, on its own base, with the members that
// other model libraries hold and derive from: no more, and no base of the library's between.
TEST(Exports, TypedArraysExportTheirMembersOnTheirOwnBases) {
  struct Case {
    const char* array;
    const char* base;
    const char* keys;
  } cases[] = {
      {"ZQ_ARRAY_S<ZQ_CONTROLPORT, ZQ_CONTROLPORT>", "ZQ_BASE_S", "char const*"},
      {"ZQ_ARRAY_S<ZQ_GENERICPORT, ZQ_GENERICPORT>", "ZQ_BASE_S", "char const*"},
      {"ZQ_ARRAY_S<ZQ_CONNECTIONPORT, ZQ_CONNECTIONPORT>", "ZQ_BASE_S", "char const*"},
      {"ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL, ZQ_SECTIONDATAMODEL>", "ZQ_BASE_I", "int"},
      {"ZQ_ARRAY_I<ZQ_REALPARAMETER, ZQ_REALPARAMETER>", "ZQ_BASE_I", "int"},
      {"ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>", "ZQ_BASE_I", "int"},
      {"ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>", "ZQ_BASE_I", "int"},
      {"ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>", "ZQ_BASE_II", "int, int"},
      {"ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>", "ZQ_BASE_II", "int, int"},
      {"ZQ_ARRAY_III<ZQ_REALVARIABLE, ZQ_REALVARIABLE>", "ZQ_BASE_III", "int, int, int"},
      {"ZQ_ARRAY_III<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>", "ZQ_BASE_III", "int, int, int"},
  };
  for (const Case& c : cases) {
    const std::string a = c.array, name = a.substr(0, a.find('<'));
    for (const std::string& member : std::vector<std::string>{
             name + "()", name + "(" + a + " const&)", name + "(" + a + "&&)", "~" + name + "()",
          "operator=(" + a + " const&)", "operator=(" + a + "&&)", "operator*()", "v()",
          "operator()(" + std::string(c.keys) + ")", "NewElement()"})
      EXPECT_TRUE(Symbols().model.count(a + "::" + member)) << a << "::" << member;
    EXPECT_TRUE(Symbols().model.count("vtable for " + a)) << a;
  }
  EXPECT_FALSE(Mentions(Symbols().model, "TypedArray"));
  EXPECT_FALSE(Mentions(Symbols().model, "::At("));
}

TEST(Exports, PrivateHelpersOfTheModelLibraryStayPrivate) {
  for (const char* helper : {"RoundToInt", "TruncToInt", "UnlinkedReference", "IsInSet"})
    EXPECT_FALSE(Mentions(Symbols().model, helper)) << helper;
}

}  // namespace
