// A model library from outside, built during the test against the installed package only:
// its type derives from the generic model and chains every pass to it.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "generic/models.h"
#include "generic_support.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using gt::Reg;

// The files of the README's example of a library of one's own: each fenced block of its section
// "Install and derive your own types" whose first line is a comment naming a file.
std::vector<std::pair<std::string, std::string>> ReadmeExample(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<std::pair<std::string, std::string>> files;
  std::string line;
  bool inSection = false, inBlock = false, first = false, inFile = false;
  while (std::getline(in, line)) {
    // Headings are checked only outside a fence, so a "## " line inside a code block cannot end
    // the wanted section; any other level-two heading outside a block turns inSection off.
    if (!inBlock && line.rfind("## ", 0) == 0) inSection = line == "## Install and derive your own types";
    if (!inSection) continue;
    // Each fence line toggles inBlock. An opening fence arms first, so the next line is tested as
    // a file-name comment. Any fence ends the current file's capture, so fence lines never become
    // part of a file.
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      first = inBlock;
      inFile = false;
      continue;
    }
    if (first) {
      first = false;
      // A first line names a file when it starts with "# " or "// " and the rest has no space and
      // at least one dot. For example, "// my_model.h" yields my_model.h, but "// build it" yields
      // nothing.
      for (const std::string comment : {"# ", "// "}) {
        const std::string name = line.rfind(comment, 0) == 0 ? line.substr(comment.size()) : "";
        if (!name.empty() && name.find(' ') == std::string::npos && name.find('.') != std::string::npos) {
          files.emplace_back(name, "");
          inFile = true;
        }
      }
    }
    // Capture starts on the naming line itself, so that comment stays as the file's first line.
    // Lines of blocks whose first line names no file are skipped, because inFile stays false.
    if (inFile) files.back().second += line + "\n";
  }
  // Empty when the README cannot be read or has no such section.
  return files;
}

// Installs this build into a scratch prefix and builds there, against the installed package only,
// two outside libraries: the one in derived/ and the README's example; once per process, as ctest
// runs all cases of this suite in one process (see CMakeLists.txt).
class DerivedLibrary : public HostTest {
 protected:
  // A failure is recorded in s_error and the method returns early instead of asserting. SetUp then
  // stops every case with the failed step and the full command log.
  static void SetUpTestSuite() {
    // Each test process builds its own: the tests of this suite may run side by side.
    const fs::path scratch = fs::path(ZQ_TEST_SCRATCH) / ("derived-" + std::to_string(getpid()));
    // Saved first, so TearDownTestSuite knows the directory even when a later step fails.
    s_scratch = scratch;
    std::error_code ec;
    // Leftovers of an earlier run with the same process id go first. The error_code overload keeps
    // an absent directory from throwing.
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch);
    const fs::path prefix = scratch / "prefix", source = scratch / "source", build = scratch / "build";
    const fs::path readme = scratch / "readme";
    // The library's sources stay out of reach: the projects are copied away from the tree.
    fs::copy(ZQ_TEST_DERIVED_SOURCE, source, fs::copy_options::recursive);
    fs::create_directories(readme);
    s_readmeFiles = ReadmeExample(ZQ_TEST_README);
    // Each extracted file is written under readme/ by its bare name, which makes that directory a
    // project of its own.
    for (const auto& [name, text] : s_readmeFiles) std::ofstream(readme / name) << text;
    // Configured as the README says, with the compiler of this build; nothing sets a C++ standard.
    const std::string cmake = gt::Quote(ZQ_TEST_CMAKE);
    // Builds one configure command. The project is pointed at the scratch prefix through
    // CMAKE_PREFIX_PATH, so its package lookup finds what the first step installed.
    auto configure = [&](const fs::path& from, const fs::path& to, const std::string& extra) {
      return cmake + " -S " + gt::Quote(from.string()) + " -B " + gt::Quote(to.string()) +
             " -DCMAKE_PREFIX_PATH=" + gt::Quote(prefix.string()) + " -DCMAKE_CXX_COMPILER=" + gt::Quote(ZQ_TEST_CXX) +
             extra;
    };
    // Runs in order: install this build into the prefix; configure derived/ in Release with
    // compile_commands.json exported, which the first test reads; build it; then configure and
    // build the README project. The first non-zero exit stops the rest.
    for (const std::string& step :
         {cmake + " --install " + gt::Quote(ZQ_TEST_BINARY_DIR) + " --prefix " + gt::Quote(prefix.string()),
          configure(source, build, " -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"),
          cmake + " --build " + gt::Quote(build.string()), configure(readme, readme / "build", ""),
          cmake + " --build " + gt::Quote((readme / "build").string())}) {
      gt::RunResult r = gt::Run(step);
      // Every command and its merged output are appended to s_log, which SetUp prints on failure.
      s_log += "$ " + step + "\n" + r.output;
      if (r.status != 0) {
        s_error = "step failed: " + step;
        return;
      }
    }
    // These paths are set only after every step has succeeded.
    s_prefix = prefix;
    s_build = build;
    s_library = build / "libzqderived.so";
    s_readmeLibrary = readme / "build" / "libmymodels.so";
    // RTLD_LOCAL keeps the library's symbols out of the global lookup. Its factory must therefore
    // be found through this handle, as Create does, not with gt::FactoryOf.
    s_handle = dlopen(s_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!s_handle) s_error = std::string("dlopen: ") + dlerror();
  }
  static void TearDownTestSuite() {
    if (s_handle) dlclose(s_handle);
    s_handle = nullptr;
    std::error_code ec;
    if (s_error.empty()) fs::remove_all(s_scratch, ec);  // a failed build stays for a look
  }
  // The base fixture's setup runs first, so each case fails with the setup's error even though the
  // suite was built once.
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(s_error.empty()) << s_error << "\n" << s_log;
  }
  // Null when the symbol is missing; otherwise whatever the factory returns, which includes null
  // when its allocation fails.
  static ZQ_ModelType* Create() {
    auto factory = reinterpret_cast<ZQ_ModelType* (*)()>(dlsym(s_handle, "DERIVEDMODELFactory"));
    return factory ? factory() : nullptr;
  }

  // Static inline, so they need no definition outside the class. SetUpTestSuite fills them once
  // and every case reads them.
  static inline std::string s_error, s_log;
  static inline fs::path s_scratch, s_prefix, s_build, s_library, s_readmeLibrary;
  static inline std::vector<std::pair<std::string, std::string>> s_readmeFiles;
  static inline void* s_handle = nullptr;
};

TEST_F(DerivedLibrary, IsBuiltFromTheInstalledHeadersAndPackageOnly) {
  // The installed headers and the package's config file must both sit under the prefix the outside
  // project was pointed at.
  EXPECT_TRUE(fs::exists(s_prefix / "include" / "zqmodels" / "generic" / "frame.h"));
  EXPECT_TRUE(fs::exists(s_prefix / "lib" / "cmake" / "zqmodels" / "zqmodelsConfig.cmake"));
  std::ifstream in(s_build / "compile_commands.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  // Every include directory of the compilation lies in the installed prefix.
  std::istringstream words(text.str());
  std::string word, previous;
  int includes = 0;
  // Scans the compile commands word by word. An include directory is either the word after a
  // separate -I or -isystem, or the rest of a joined word; for example, "-I/p/include" gives
  // "/p/include".
  while (words >> word) {
    std::string dir;
    if (previous == "-isystem" || previous == "-I") dir = word;
    else if (word.rfind("-I", 0) == 0 && word.size() > 2) dir = word.substr(2);
    previous = word;
    if (dir.empty()) continue;
    ++includes;
    // rfind at position 0 returns 0 exactly when dir begins with the prefix path.
    EXPECT_EQ(dir.rfind(s_prefix.string(), 0), 0u) << dir;
  }
  // At least one directory must be found, or the prefix check above would pass with nothing
  // checked.
  EXPECT_GT(includes, 0) << text.str();
  // The standard the headers need comes from the package, as the project sets none.
  EXPECT_TRUE(text.str().find("-std=gnu++20") != std::string::npos || text.str().find("-std=c++20") != std::string::npos)
      << text.str();
}

TEST_F(DerivedLibrary, TheReadmeExampleBuildsAsWrittenAndRunsInTheInstalledDriver) {
  std::vector<std::string> names;
  for (const auto& file : s_readmeFiles) names.push_back(file.first);
  // The README section must yield exactly these three files, in this order.
  EXPECT_EQ(names, (std::vector<std::string>{"CMakeLists.txt", "my_model.h", "my_model.cpp"}));
  void* handle = dlopen(s_readmeLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto factory = reinterpret_cast<ZQ_ModelType* (*)()>(dlsym(handle, "MYMODELFactory"));
  ASSERT_NE(factory, nullptr);
  {
    gt::Held<ZQ_ModelType> m(factory());
    ASSERT_NE(m.p, nullptr);
    // The generic model's four registrations come first, then the README type's own GAIN.
    EXPECT_EQ(gt::RegsOf(m.p),
              (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"INPUTSIGNAL", 4}, {"OUTPUTSIGNAL", 8}, {"GAIN", 0}}));
    EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model MYMODEL\tV11");
  }
  dlclose(handle);
  // The installed driver then loads the same library by path. Its output shows the id's tab
  // escaped as a backslash and t, and lists GAIN on an indented line.
  const gt::RunResult r = gt::Run(gt::Quote((s_prefix / "bin" / "zqdrive").string()) + " --library " +
                                  gt::Quote(s_readmeLibrary.string()) + " --type MYMODEL");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("container id: Model MYMODEL\\tV11"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n  GAIN "), std::string::npos) << r.output;
}

TEST_F(DerivedLibrary, RegistersBaseLevelFirstAndEachPropertyOnce) {
  gt::Held<ZQ_ModelType> m(Create());
  ASSERT_NE(m.p, nullptr);
  // The factory hands back a model holding one reference, which Held drops at the end of the test.
  EXPECT_EQ(davavi_test::RefCount(*m), 1);
  // AllRegs spans every registrar, so this also proves nothing else registered. The base level's
  // four come first, then GAIN, then X with direction 8.
  EXPECT_EQ(gt::AllRegs(), (std::vector<Reg>{{"USERNOTES", 0}, {"COMPONENTLIST", 0}, {"INPUTSIGNAL", 4},
                                             {"OUTPUTSIGNAL", 8}, {"GAIN", 0}, {"X", 8}}));
  EXPECT_EQ(gt::RegsOf(m.p).size(), 6u);
  // Indices 4 and 5 are GAIN and X in the order checked above. X carries GAIN as its units text,
  // as RegisterMembers passes it.
  const auto& gain = davavi_test::Registrations()[4];
  EXPECT_EQ(gain.description, "Gain of the derived model");
  const auto& x = davavi_test::Registrations()[5];
  EXPECT_TRUE(x.hasUnits);
  EXPECT_EQ(x.units, "GAIN");
  // Two port calls in all, the same number the generic model makes alone, so the derived level
  // adds none.
  EXPECT_EQ(davavi_test::PortCalls().size(), 2u);
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model DERIVEDMODEL\tV11");
  // The id test ignores case. The model matches its base's id as well, but not a sibling type's
  // id.
  EXPECT_TRUE(m->ContainerDerivesFrom("MODEL DERIVEDMODEL\tV11"));
  EXPECT_TRUE(m->ContainerDerivesFrom("Model GENERICMODEL\tV11"));
  EXPECT_FALSE(m->ContainerDerivesFrom("Model GENERICSTREAM\tV11"));
  auto* base = dynamic_cast<ZQ_GENERICMODEL*>(m.p);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->ComponentList(), &base->COMPONENTLIST);
}

TEST_F(DerivedLibrary, ChainsEveryPassToTheGenericModel) {
  gt::Held<ZQ_ModelType> m(Create());
  ASSERT_NE(m.p, nullptr);
  auto* base = dynamic_cast<ZQ_GENERICMODEL*>(m.p);
  ASSERT_NE(base, nullptr);
  // Creation's records are cleared, so the counts below come only from the passes.
  davavi_test::Reset();

  // The base's status of 11 comes back as the result. The derived level's own statement records
  // GAIN = 2.5 with the caller's a and b unchanged, at index 1.
  davavi_test::SetBaseAssignmentStatus(11);
  EXPECT_EQ(m->ExecuteAssignments(5, 9), 11);
  ASSERT_EQ(davavi_test::HostCalls().size(), 1u);
  EXPECT_EQ(davavi_test::HostCalls()[0].a, 3);  // two levels below the derived one
  ASSERT_EQ(davavi_test::Assignments().size(), 1u);
  const auto& assigned = davavi_test::Assignments()[0];
  EXPECT_EQ(assigned.b, 9u);
  EXPECT_EQ(assigned.a, 5u);
  EXPECT_EQ(assigned.k, 1);
  EXPECT_DOUBLE_EQ(davavi_test::RealValue(assigned.value), 2.5);

  m->SetDims();
  EXPECT_EQ(davavi_test::HostCalls().back().op, "SetDims");

  // With the last group at 6 and a base count of 10, the result is 11: the base count plus the
  // derived level's one equation. Its structure lands in group 7, which is 6 + 1, as
  // DeclareEquations asks.
  ZQ_ModelType::m_stLastGroup = 6;
  davavi_test::SetBaseEquationCount(10);
  EXPECT_EQ(m->SetUpEquations(), 11);
  EXPECT_EQ(base->FirstGroup, 6);
  EXPECT_EQ(base->LocalEquationCount, 0);
  const davavi::EquationRecord* record = davavi_test::RecordIfAny(*m);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->structure.size(), 1u);
  EXPECT_EQ(record->structure[0].group, 7);
  ASSERT_EQ(record->structure[0].nonzeros.size(), 2u);
  // Non-zeros keep the order of the AddNonZero calls: X, then GAIN.
  EXPECT_STREQ(record->structure[0].nonzeros[0]->Name(), "X");
  EXPECT_STREQ(record->structure[0].nonzeros[1]->Name(), "GAIN");

  // The two pattern pointers start at the buffer. JacPattern moves first past two entries, one for
  // each term of the derived equation, and returns 11, one more than the base count of 10.
  __int64 pattern[8] = {};
  davavi_test::SetPatternBuffer(pattern, pattern + 8);
  davavi_test::SetBaseJacPatternCount(10);
  __int64* first = pattern;
  __int64* second = pattern;
  const std::size_t hostCalls = davavi_test::HostCalls().size();
  EXPECT_EQ(m->JacPattern(first, second, nullptr), 11);
  EXPECT_EQ(first, pattern + 2);
  EXPECT_EQ(base->LocalNonZeroCount, 0);
  const auto& calls = davavi_test::HostCalls();
  // One ResetExpressions more than the generic model makes alone (see
  // PassShellsHandTheHostsResultsBack), followed by the host's JacPattern.
  ASSERT_EQ(calls.size(), hostCalls + 3);
  EXPECT_EQ(calls[hostCalls].op, "ResetExpressions");
  EXPECT_EQ(calls[hostCalls + 1].op, "ResetExpressions");
  EXPECT_EQ(calls[hostCalls + 2].op, "JacPattern");
  ASSERT_EQ(record->expressions.size(), 1u);
  const auto& e = record->expressions[0];
  EXPECT_EQ(e.name, "ZQ_Eqn1");
  EXPECT_EQ(e.group, 7);
  // The expression takes the n handed to EmitEquations, here the base count of 10, so the derived
  // equation is numbered after the base's.
  EXPECT_EQ(e.index, 10);
  EXPECT_TRUE(davavi_test::IsSingleTree(e));
  // The structure pass's non-zeros are the expression's leaves.
  EXPECT_EQ(davavi_test::Leaves(e), record->structure[0].nonzeros);
  // With X = 4 and GAIN = 2.5 the tree gives 1.5, which confirms the subtraction's operand order.
  EXPECT_DOUBLE_EQ(davavi_test::Evaluate(e, [](const ZQ_VarParam* p) { return p->Name()[0] == 'X' ? 4.0 : 2.5; }),
                   1.5);
  EXPECT_EQ(m->Residuals(nullptr, 0, 0), 0);
}

TEST_F(DerivedLibrary, CreationUnderAllocationFailureAndThrowingRegistration) {
  // With the first allocation failing, the factory yields null before any registration is made.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(Create(), nullptr);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  davavi_test::FailAllocationAt(0);
  // The throw is placed at registration 1 (the generic level's first), 5 (GAIN) and 6 (X, the
  // last). Each time the exception reaches the caller, and every block taken for the model is
  // returned.
  for (long at : {1, 5, 6}) {
    const long live = davavi_test::LiveBlocks();
    davavi_test::ThrowOnRegistration(at);
    EXPECT_THROW(Create(), std::runtime_error);
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
  }
}

}  // namespace
