// zqdrive: loads the model library as a host would and shows what the stand-in host saw.
// Modes live in mode_*.cpp files of this folder; see zqdrive.h for how to add one.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>

#include "failures.h"
#include "zqdrive.h"

namespace {

using namespace zqdrive;

// The mode's options are known only once --type or --procedure is read; the parse proper
// refuses a second one.
std::string Peek(int argc, char** argv, const std::string& flag, bool& given) {
  // Finds the first "--flag VALUE" or "--flag=VALUE" among all arguments before CLI11 parses them.
  // A flag given as the last argument sets `given` but yields "", which Drive later refuses as a
  // missing name.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == flag) {
      given = true;
      return i + 1 < argc ? argv[i + 1] : "";
    }
    if (arg.rfind(flag + "=", 0) == 0) {
      given = true;
      return arg.substr(flag.size() + 1);
    }
  }
  return "";
}

// The library to load: --library, else $ZQ_MODEL_LIBRARY, else libzqmodels.so beside the driver
// (the build tree or an installed prefix), else the library of the driver's own build tree.
std::string LocateLibrary(const CommonOptions& options) {
  namespace fs = std::filesystem;
  if (!options.library.empty()) return options.library;
  // An empty $ZQ_MODEL_LIBRARY counts as unset and falls through to the search beside the driver.
  if (const char* env = std::getenv("ZQ_MODEL_LIBRARY"); env && *env) return env;
  std::error_code ec;
  // When the driver's own path cannot be read, `ec` is set and the search beside the driver is
  // skipped entirely.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = self.parent_path();
    // Tried in this order, the first that exists wins: the driver's folder, its parent, then the
    // parent's lib and lib64. For example, a driver in PREFIX/bin finds PREFIX/lib/libzqmodels.so.
    for (const fs::path& candidate : {dir / "libzqmodels.so", dir.parent_path() / "libzqmodels.so",
                                      dir.parent_path() / "lib" / "libzqmodels.so",
                                      dir.parent_path() / "lib64" / "libzqmodels.so"}) {
      // With an error_code, a path that cannot be checked counts as absent instead of throwing.
      if (fs::exists(candidate, ec)) return candidate.string();
    }
  }
#ifdef ZQDRIVE_BUILD_LIBRARY
  return ZQDRIVE_BUILD_LIBRARY;
#else
  return "libzqmodels.so";
#endif
}

// The common options that take no value. RefuseEmptyArguments uses it so that "--json ''" is
// reported as a stray empty argument, not as --json lacking a value.
bool IsFlag(const std::string& arg) { return arg == "--json" || arg == "--list" || arg == "--help"; }

// An empty argument is no request: as a positional one CLI11 would loop on it for ever (with
// extras allowed), as an option's value it would be dropped and the option ignored.
void RefuseEmptyArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Catches "--name=" with nothing after its only '='. "--=" is too short to count. "--set=A="
    // passes this test, since its first '=' is not the last character.
    if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.find('=') == arg.size() - 1)
      throw UsageError{arg.substr(0, arg.size() - 1) + " needs a value, and '' is none"};
    // For an empty argument, the one before it picks the message. A valued option written without
    // '=', as in "--length ''", is named; otherwise, even for the first argument, the generic
    // message is given.
    if (!arg.empty()) continue;
    const std::string before = i > 1 ? argv[i - 1] : "";
    if (before.size() > 2 && before.rfind("--", 0) == 0 && before.find('=') == std::string::npos && !IsFlag(before))
      throw UsageError{before + " needs a value, and '' is none"};
    throw UsageError{"unexpected empty argument '' (options start with --; see --help)"};
  }
}

CLI::Option* AddFlag(CLI::App& group, const std::string& name, bool& value, const std::string& help) {
  // The Throw policy makes a repeated flag a parse error, which Translate words as "given more
  // than once". disable_flag_override refuses a value such as "--json=true".
  return group.add_flag(name, value, help)->multi_option_policy(CLI::MultiOptionPolicy::Throw)->disable_flag_override();
}

void AddCommonOptions(CLI::App& app, CommonOptions& o) {
  AddTextOption(app, "--type", o.type, "the type to create, by its creation function's name (GENERICMODEL, DOMAIN, ...)");
  AddTextOption(app, "--procedure", o.procedure, "the procedure to run");
  AddTextOption(app, "--library", o.library, "the model library to load (default: $ZQ_MODEL_LIBRARY, then beside the driver)");
  AddFlag(app, "--json", o.json, "print the report as JSON");
  // Repeated --set values are collected in order into o.settings. allow_extra_args(false) limits
  // each --set to one value, so in "--set A=1 B=2" the "B=2" is left over and Drive refuses it.
  app.add_option("--set", o.settings,
                 "NAME=VALUE: a value the user enters on a property of the created object (repeatable; in "
                 "the distribution modes XDOMAIN.NAME, YDOMAIN.NAME and ZDOMAIN.NAME name the domains')")
      ->type_name("VALUE")
      ->allow_extra_args(false)
      ->check([](const std::string& v) {
        // An empty string accepts the value. Refusing a leading "--" keeps an option that follows,
        // as in "--set --json", from being swallowed as the value.
        return v.rfind("--", 0) == 0 ? "a value never begins with --, and '" + v + "' does" : std::string();
      });
  AddFlag(app, "--list", o.list, "list the creatable types the library offers and the driver's modes");
  AddFlag(app, "--help", o.help, "show this help");
}

void ListOptions(std::ostream& out, const CLI::App& group) {
  for (const CLI::Option* opt : group.get_options()) {
    // An expected maximum of 0 marks a flag; only options that take a value are shown with "
    // VALUE".
    out << "  " << opt->get_name() << (opt->get_expected_max() == 0 ? "" : " VALUE") << "\n      "
        << opt->get_description() << '\n';
  }
}

std::string ModeWords(const Mode& m) { return (m.kind == ModeKind::Type ? "--type " : "--procedure ") + m.key; }

void PrintHelp(std::ostream& out) {
  out << "usage: zqdrive --type TYPE [--json] [--set NAME=VALUE]... [--library PATH] [options of the type]\n"
         "       zqdrive --procedure NAME [--json] [options of the procedure]\n"
         "       zqdrive --list\n\n"
         "Creates TYPE through its creation function TYPEFactory in the model library, runs the\n"
         "host's passes on it (ExecuteAssignments, SetDims, SetUpEquations, JacPattern) and prints\n"
         "what the stand-in host saw: the registered properties, the assigned values and the\n"
         "equations. An option that does not act in the chosen mode is refused.\n\noptions:\n";
  // The help is built from throwaway CLI::App objects and a scratch CommonOptions, so it lists the
  // same options the parse registers without touching a real run.
  CommonOptions scratch;
  CLI::App common;
  common.set_help_flag();
  AddCommonOptions(common, scratch);
  ListOptions(out, common);
  // Each mode's run is made only to register its options, and a mode that registers none gets no
  // section.
  for (const Mode& m : Modes()) {
    CLI::App group;
    group.set_help_flag();  // CLI11's own; the driver's --help is a common option
    std::unique_ptr<ModeRun> run = m.make();
    run->AddOptions(group);
    if (group.get_options().empty()) continue;
    out << "\noptions of " << ModeWords(m) << ":\n";
    ListOptions(out, group);
  }
  CLI::App standard;
  standard.set_help_flag();
  // StandardRun with an empty type gives the options of any --type that has no mode of its own.
  StandardRun("")->AddOptions(standard);
  out << "\noptions of every other --type:\n";
  ListOptions(out, standard);
  // The variable names come from the host's own constants, so the help names exactly what the host
  // reads.
  out << "\nenvironment of the stand-in host:\n  " << davavi_test::kFailAllocationVariable
      << "=N\n      the N-th host allocation of the run fails\n  " << davavi_test::kMemoryBudgetVariable
      << "=SIZE\n      host allocations beyond SIZE bytes in use fail (suffix K, M or G allowed)\n";
}

// Every option name some mode takes, to tell an option of another mode from an unknown one.
std::set<std::string> AllModeOptions() {
  // A run of every mode, plus the standard one, is made only to collect option names. Drive calls
  // this only for an argument left over after the parse.
  std::set<std::string> names;
  auto collect = [&names](ModeRun& run) {
    CLI::App group;
    run.AddOptions(group);
    for (const CLI::Option* opt : group.get_options()) names.insert(opt->get_name());
  };
  for (const Mode& m : Modes()) collect(*m.make());
  collect(*StandardRun(""));
  return names;
}

// CLI11's refusals in the driver's words.
std::string Translate(const CLI::ParseError& e) {
  // Recognises CLI11's refusals by their message text and passes any other message through
  // unchanged. `option` is the text before the first colon, or "" when there is none.
  const std::string what = e.what();
  const auto colon = what.find(':');
  const std::string option = colon == std::string::npos ? "" : what.substr(0, colon);
  if (what.find("disallowed flag override") != std::string::npos)
    return "--" + what.substr(0, what.find(' ')) + " takes no value";
  if (what.find("At Most 1 required") != std::string::npos) return option + " is given more than once";
  if (what.find("required") != std::string::npos && what.find("missing") != std::string::npos)
    return option + " needs a value";
  return what;
}

int List(const ModelLibrary& library, Report& report) {
  report.Field("library", library.Path());
  Json types = Json::array();
  // Only types whose creation function the loaded library has are listed, so the list matches that
  // library, not CreatableTypes alone.
  for (const std::string& t : CreatableTypes())
    if (library.CreationFunction(t)) types.push_back(t);
  report.Field("creatable types", types);
  Json modes = Json::array();
  for (const Mode& m : Modes())
    modes.push_back({{"kind", m.kind == ModeKind::Type ? "type" : "procedure"}, {"name", m.key}, {"description", m.description}});
  report.Field("modes", modes);
  report.Finish();
  return kSuccess;
}

int Drive(int argc, char** argv) {
  // The host's environment variables are checked before any argument, so a bad value there is
  // reported even alongside --help.
  if (const char* problem = davavi_test::EnvironmentProblem()) throw UsageError{problem};
  RefuseEmptyArguments(argc, argv);

  bool typeGiven = false, procedureGiven = false;
  // These are peeked before the parse because the option group to register depends on the mode. A
  // --type without a mode of its own still gets a StandardRun. An unknown --procedure gets no run,
  // so its options are left over.
  const std::string type = NormaliseTypeName(Peek(argc, argv, "--type", typeGiven));
  const std::string procedure = NormaliseTypeName(Peek(argc, argv, "--procedure", procedureGiven));
  if (typeGiven && procedureGiven) throw UsageError{"give either --type or --procedure, not both"};
  const Mode* mode = nullptr;
  std::unique_ptr<ModeRun> run;
  std::string words;
  if (typeGiven) {
    mode = FindMode(ModeKind::Type, type);
    run = mode ? mode->make() : StandardRun(type);
    words = "--type " + type;
  } else if (procedureGiven) {
    mode = FindMode(ModeKind::Procedure, procedure);
    if (mode) run = mode->make();
    words = "--procedure " + procedure;
  }

  CommonOptions options;
  CLI::App app;
  app.set_help_flag();
  // Allowing extras stops CLI11 from refusing unknown arguments itself. The loop below sorts them
  // instead, and the first leftover decides the message.
  app.allow_extras();
  AddCommonOptions(*app.add_option_group("common"), options);
  if (run) run->AddOptions(*app.add_option_group(words));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    throw UsageError{Translate(e)};
  }
  for (const std::string& extra : app.remaining()) {
    if (extra.rfind("--", 0) != 0 || extra.size() == 2)
      throw UsageError{"unexpected argument '" + extra + "' (options start with --; see --help)"};
    const std::string name = extra.substr(0, extra.find('='));
    // An option registered only by some other mode is reported as not acting here, rather than as
    // unknown.
    if (AllModeOptions().count(name))
      throw UsageError{name + " does not act " + (run ? "with " + words : std::string("without --type or --procedure"))};
    throw UsageError{"unknown option " + name + " (see --help)"};
  }

  // --help is honoured once the parse and the leftovers pass, before names, settings or the
  // library are checked.
  if (options.help) {
    PrintHelp(std::cout);
    return kSuccess;
  }
  if (typeGiven && type.empty()) throw UsageError{"--type needs a type name"};
  if (procedureGiven && procedure.empty()) throw UsageError{"--procedure needs a procedure name"};
  if (procedureGiven && !mode) {
    std::string known;
    for (const Mode& m : Modes())
      if (m.kind == ModeKind::Procedure) known += " " + m.key;
    throw UsageError{"unknown procedure '" + procedure + "'; known procedures:" + known};
  }
  // --list stands alone: combined with a mode or any --set, it is refused.
  if (options.list && (run || !options.settings.empty()))
    throw UsageError{"--list takes no --type, --procedure or --set"};
  // With neither a mode nor --list, the help goes to stderr and the exit code is kUsage.
  if (!run && !options.list) {
    PrintHelp(std::cerr);
    return kUsage;
  }
  if (run && !options.settings.empty() && !run->TakesSettings())
    throw UsageError{"--set does not act with " + words + ": it has no properties to set"};
  // The form of every setting and the mode's own options are checked before the library is loaded,
  // so usage errors appear without loading it.
  CheckSettingsForm(options.settings);
  if (run) run->Check();

  ModelLibrary library;
  const std::string path = LocateLibrary(options);
  if (!library.Open(path))
    throw RunError{"cannot load the model library " + path + ": " + library.Error() +
                   "\n(give it with --library PATH or ZQ_MODEL_LIBRARY)"};
  Report report(std::cout, options.json);
  // --list reads the library, so it is answered only after loading it.
  if (options.list) return List(library, report);
  // Checked only for a --type without a mode of its own. The error lists the types this library
  // can create.
  if (typeGiven && !mode && !library.CreationFunction(type)) {
    std::string known;
    for (const std::string& t : CreatableTypes())
      if (library.CreationFunction(t)) known += " " + t;
    throw UsageError{"unknown type '" + type + "': the model library " + path + " has no creation function " +
                     type + "Factory\nknown types:" + known};
  }

  report.Lead("library", library.Path());
  Context ctx{options, library, report};
  const int rc = run->Run(ctx);
  // Finish is skipped on a failure code; the partial report is left as written, and main flushes
  // it.
  if (rc == kSuccess) report.Finish();
  return rc;
}

// What stderr says when the report could not be written.
void ReportWriteFailure(int error) {
  std::cerr << "zqdrive: the report could not be written to standard output";
  // An error of 0 means the cause is unknown, so no strerror text is added.
  if (error) std::cerr << ": " << std::strerror(error);
  std::cerr << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // Counting starts before anything else, so every later failed operator new is visible to
  // MemoryWatch.
  CountFailedAllocations();
  // A large buffer: the report of a big grid is millions of lines.
  static char buffer[1 << 20];
  // The buffer is set before anything is written. It is static so it outlives main's locals while
  // std::cout may still use it.
  std::ios::sync_with_stdio(false);
  std::cout.rdbuf()->pubsetbuf(buffer, sizeof buffer);
  int rc = kFailure;
  bool writeFailed = false;
  try {
    rc = Drive(argc, argv);
  } catch (const UsageError& e) {
    // Flushing stdout first puts any partial report ahead of the error message on a shared
    // terminal.
    std::cout.flush();
    std::cerr << "zqdrive: " << e.message << '\n';
    rc = kUsage;
  } catch (const RunError& e) {
    std::cout.flush();
    std::cerr << "zqdrive: " << e.message << '\n';
    rc = kFailure;
  } catch (const WriteError& e) {
    // Writing the report already failed and has been reported, so writeFailed stops the final
    // flush from reporting it twice.
    ReportWriteFailure(e.error);
    writeFailed = true;
    rc = kFailure;
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "zqdrive: out of memory\n";
    rc = kFailure;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "zqdrive: " << e.what() << '\n';
    rc = kFailure;
  }
  // Whatever was written last (the help, a failed run's partial report) must have reached the
  // output too; a report that did not is a failure, never a success.
  if (std::cout) errno = 0;  // else errno may still tell why the stream failed
  // A failed final flush turns a success into kFailure, but keeps kUsage or kFailure as they are.
  if (!writeFailed && !std::cout.flush()) {
    ReportWriteFailure(errno);
    if (rc == kSuccess) rc = kFailure;
  }
  return rc;
}
