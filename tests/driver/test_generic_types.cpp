// The driver as a user runs it: the seven types of this subsystem, JSON and readable output, and
// clear refusals.
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

#ifdef ZQ_TEST_ZQDRIVE

namespace {

// A strict JSON reader that only answers whether the text is one well-formed value.
class JsonCheck {
 public:
  // Copies the text and starts reading at position 0; i_ only ever moves forward through s_.
  explicit JsonCheck(const std::string& text) : s_(text) {}
  // True only when one value is read and nothing but blanks follows it: "{} {}" reads the first
  // object, then fails because i_ stops short of the end.
  bool Valid() {
    Blank();
    if (!Value()) return false;
    Blank();
    return i_ == s_.size();
  }

 private:
  // Skips the four JSON whitespace characters; Eat and Value call it first, so blanks are allowed
  // before every token.
  void Blank() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    Blank();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Matches a literal at i_ and moves past it; Value has already skipped blanks, so "nul" fails
  // here because the three remaining characters do not compare equal to "null".
  bool Word(const char* w) {
    std::string t(w);
    if (s_.compare(i_, t.size(), t) != 0) return false;
    i_ += t.size();
    return true;
  }
  // Reads a quoted string, skipping leading blanks through Eat. A raw character below 0x20 is
  // refused, so the sample with a real tab inside fails; a backslash must be followed by one of
  // the listed escape letters, which the loop then steps over.
  bool String() {
    if (!Eat('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      if (s_[i_] == '\\') {
        ++i_;
        if (i_ >= s_.size() || std::string("\"\\/bfnrtu").find(s_[i_]) == std::string::npos) return false;
      }
      ++i_;
    }
    // True only when the closing quote was found before the end; the post-increment steps past it.
    return i_++ < s_.size();
  }
  // Takes an optional minus, then any run of digits, points, exponent letters and signs, and fails
  // only when nothing was consumed; that is how a missing value, as in "[1,]" or "{\"a\":}", is
  // refused.
  bool Number() {
    std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    while (i_ < s_.size() && std::string("0123456789.eE+-").find(s_[i_]) != std::string::npos) ++i_;
    return i_ > start;
  }
  // Dispatches on the first character after blanks: braces and brackets recurse, a quote reads a
  // string, t, f and n read literals, and anything else is tried as a number.
  bool Value() {
    Blank();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') {
      ++i_;
      if (Eat('}')) return true;
      do {
        Blank();
        // Each member is a string key, a colon and a value; a key followed by a value with no
        // colon fails at Eat(':').
        if (!String() || !Eat(':') || !Value()) return false;
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++i_;
      if (Eat(']')) return true;
      do {
        if (!Value()) return false;
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') return String();
    if (c == 't') return Word("true");
    if (c == 'f') return Word("false");
    if (c == 'n') return Word("null");
    return Number();
  }
  std::string s_;
  std::size_t i_ = 0;
};

using gt::Drive;

// One creatable type and fragments that must appear in its JSON report in the listed order.
struct DriveCase {
  const char* type;
  std::vector<std::string> inOrder;  // fragments of the JSON report, in this order
};

TEST(GenericDriver, PrintsTheRegistrationsOfEachCreatableTypeAsJson) {
  const DriveCase cases[] = {
      {"GENERICMODEL",
       {"\"name\": \"USERNOTES\"", "\"name\": \"COMPONENTLIST\"", "\"name\": \"INPUTSIGNAL\"", "\"direction\": 4",
        "UnsetIsToBeExported", "\"name\": \"OUTPUTSIGNAL\"", "\"direction\": 8", "UnsetIsToBeExported"}},
      {"GENERICSTREAM",
       {"\"ZQ_UNCONNECTABLEINPUT\"", "\"ZQ_UNCONNECTABLEOUTPUT\"", "\"INPUTSIGNAL\"", "\"OUTPUTSIGNAL\""}},
      {"GENERICSTRUCTURE", {"\"USERNOTES\"", "\"COMPONENTLIST\"", "\"SetUpEquations\": 0"}},
      {"GENERICCONTROLSIGNAL", {"\"SOURCE\"", "UnsetIsToBeExported", "\"DEST\"", "UnsetIsToBeExported"}},
      {"CONTROLSIGNAL", {"Model CONTROLSIGNAL\\tV11", "\"SOURCE\"", "\"DEST\""}},
      {"GENERICCONNECTION", {"\"SOURCE\"", "HostPortType(4)", "\"DEST\"", "HostPortType(4)"}},
      {"CONNECTION", {"\"creation function\": \"CONNECTIONFactory\"", "\"USERNOTES\"", "\"SOURCE\"",
                      "HostPortType(4)", "\"DEST\""}},
  };
  // For each type: exit status 0, a report that opens as an object, valid JSON, and the fragments
  // found in order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    gt::RunResult r = Drive(std::string("--type ") + c.type + " --json");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.output.front(), '{') << r.output;
    EXPECT_TRUE(JsonCheck(r.output).Valid()) << r.output;
    // Each search starts just past the previous match, so a fragment listed twice, such as
    // UnsetIsToBeExported, must occur twice, and a fragment found only before its predecessor
    // fails.
    std::size_t at = 0;
    for (const std::string& fragment : c.inOrder) {
      at = r.output.find(fragment, at);
      ASSERT_NE(at, std::string::npos) << fragment << "\n" << r.output;
      at += fragment.size();
    }
    // No property in any of the seven reports may carry a description string.
    EXPECT_EQ(r.output.find("\"description\": \""), std::string::npos) << "no property has a description";
  }
}

// Before the reader is used on the driver's list, it must refuse each malformed sample and accept
// one value that uses strings, escapes, numbers, null and true.
TEST(GenericDriver, ListsTheCreatableTypes) {
  // The reader itself refuses what is not JSON.
  for (const char* bad : {"{\"a\":}", "[1,]", "{\"a\" 1}", "\"tab\there\"", "{} {}", "nul"})
    EXPECT_FALSE(JsonCheck(bad).Valid()) << bad;
  EXPECT_TRUE(JsonCheck("{\"a\": [1, -2.5e3, \"x\\ty\", null, true]}").Valid());
  // Each creatable type must appear as a quoted name in the JSON list.
  gt::RunResult r = Drive("--list --json");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(JsonCheck(r.output).Valid()) << r.output;
  for (const char* type : {"GENERICMODEL", "GENERICSTREAM", "GENERICSTRUCTURE", "GENERICCONTROLSIGNAL",
                           "GENERICCONNECTION", "CONTROLSIGNAL", "CONNECTION"})
    EXPECT_NE(r.output.find(std::string("\"") + type + "\""), std::string::npos) << type;
}

TEST(GenericDriver, ReadableOutputAndUserSettings) {
  // The type is given in mixed case and the report names it in capitals; the four registrations
  // are those listed for GENERICMODEL in the JSON test above.
  gt::RunResult r = Drive("--type genericModel --set USERNOTES=hello");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("type: GENERICMODEL"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("registrations (4):"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("OUTPUTSIGNAL"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("output"), std::string::npos) << r.output;
}

// Every bad request ends with status 2 and the named message; a library that cannot be loaded is a
// failure of the run instead, status 1.
TEST(GenericDriver, RefusesUnknownTypesAndOptionsClearly) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--type NOSUCHTYPE", "unknown type 'NOSUCHTYPE'"},
      {"--type GENERICPORT", "no creation function GENERICPORTFactory"},
      {"--type GENERICMODEL --frobnicate", "unknown option --frobnicate"},
      {"--type GENERICMODEL --set NOPE=1", "no property named NOPE"},
      {"--type GENERICMODEL --a x", "--a needs an integer"},
      {"--procedure NOSUCHPROC", "unknown procedure"},
      {"", "usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    gt::RunResult r = Drive(c.arguments);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  gt::RunResult r = Drive("--library /nonexistent/libzqmodels.so --type GENERICMODEL");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot load the model library"), std::string::npos) << r.output;
}

}  // namespace

#endif
