// zqdrive: loads the model library as a host would and shows what the stand-in host saw.
// Modes live in mode_*.cpp files of this folder; see zqdrive.h for how to add one.
#include <cstring>
#include <iostream>

#include "zqdrive.h"

namespace {

using namespace zqdrive;

// The mode's options are known only once --type or --procedure is read.
std::string Peek(int argc, char** argv, const char* option) {
  const std::string flag = std::string("--") + option;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == flag && i + 1 < argc) return argv[i + 1];
    if (arg.rfind(flag + "=", 0) == 0) return arg.substr(flag.size() + 1);
  }
  return "";
}

void PrintHelp(std::ostream& out) {
  out << "usage: zqdrive --type TYPE [--json] [--set NAME=VALUE]... [--library PATH]\n"
         "       zqdrive --procedure NAME [--json] ...\n"
         "       zqdrive --list\n\n"
         "Creates TYPE through its creation function TYPEFactory in the model library, runs the\n"
         "host's passes on it (ExecuteAssignments, SetDims, SetUpEquations, JacPattern) and prints\n"
         "what the stand-in host saw: the registered properties, the assigned values and the\n"
         "equations.\n\noptions:\n";
  auto list = [&out](const std::vector<OptionSpec>& specs) {
    for (const auto& s : specs)
      out << "  --" << s.name << (s.takesValue ? " VALUE" : "") << "\n      " << s.help << '\n';
  };
  list(CommonOptions());
  for (const Mode& m : Modes()) {
    if (m.options.empty()) continue;
    out << "\noptions of " << (m.kind == ModeKind::Type ? "--type " : "--procedure ") << m.key << ":\n";
    list(m.options);
  }
}

int List(const ModelLibrary& library, bool json) {
  Value doc = Value::Object();
  doc["library"] = library.Path();
  Value& types = doc["creatable types"] = Value::Array();
  for (const std::string& t : CreatableTypes())
    if (library.CreationFunction(t)) types.Push(t);
  Value& modes = doc["modes"] = Value::Array();
  for (const Mode& m : Modes()) {
    Value& v = modes.Push(Value::Object());
    v["kind"] = m.kind == ModeKind::Type ? "type" : "procedure";
    v["name"] = m.key;
    v["description"] = m.description;
  }
  if (json) std::cout << doc.Json() << '\n';
  else WriteText(std::cout, doc);
  return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Mode* mode = nullptr;
    if (std::string t = Peek(argc, argv, "type"); !t.empty()) mode = FindMode(ModeKind::Type, NormaliseTypeName(t));
    if (std::string p = Peek(argc, argv, "procedure"); !p.empty())
      mode = FindMode(ModeKind::Procedure, NormaliseTypeName(p));
    Options options = ParseOptions(argc, argv, mode ? mode->options : std::vector<OptionSpec>{});
    if (options.help) {
      PrintHelp(std::cout);
      return kSuccess;
    }
    if (options.type.empty() && options.procedure.empty() && !options.list) {
      PrintHelp(std::cerr);
      return kUsage;
    }

    ModelLibrary library;
    const std::string path = LocateLibrary(options);
    if (!library.Open(path)) {
      std::cerr << "zqdrive: cannot load the model library " << path << ": " << library.Error()
                << "\n(give it with --library PATH or ZQ_MODEL_LIBRARY)\n";
      return kFailure;
    }
    if (options.list) return List(library, options.json);

    if (!options.procedure.empty() && !mode) {
      std::cerr << "zqdrive: unknown procedure '" << options.procedure << "'; known procedures:";
      for (const Mode& m : Modes())
        if (m.kind == ModeKind::Procedure) std::cerr << ' ' << m.key;
      std::cerr << '\n';
      return kUsage;
    }
    if (!options.type.empty() && !mode && !library.CreationFunction(options.type)) {
      std::cerr << "zqdrive: unknown type '" << options.type << "': the model library " << path
                << " has no creation function " << options.type << "Factory\nknown types:";
      for (const std::string& t : CreatableTypes())
        if (library.CreationFunction(t)) std::cerr << ' ' << t;
      std::cerr << '\n';
      return kUsage;
    }

    Value report = Value::Object();
    report["library"] = library.Path();
    Context ctx{options, library, report};
    int rc = mode ? mode->run(ctx) : RunStandardType(ctx, options.type);
    if (rc == kSuccess || report.Size() > 1) {
      if (options.json) std::cout << report.Json() << '\n';
      else WriteText(std::cout, report);
    }
    return rc;
  } catch (const UsageError& e) {
    std::cerr << "zqdrive: " << e.message << '\n';
    return kUsage;
  } catch (const std::exception& e) {
    std::cerr << "zqdrive: " << e.what() << '\n';
    return kFailure;
  }
}
