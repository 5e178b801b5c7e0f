// The one grammar of numbers on the command line, and single-valued text options.
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "zqdrive.h"

namespace zqdrive {

namespace {

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the digits at `at`.
std::size_t Digits(const std::string& s, std::size_t at) {
  std::size_t n = 0;
  while (at + n < s.size() && Digit(s[at + n])) ++n;
  return n;
}

// [+-]? (D+ (. D*)? | . D+) ([eE] [+-]? D+)?, the whole text.
bool IsDecimal(const std::string& s) {
  // Checks the whole text against the grammar; "-.5e3" passes (sign, no whole digits, one fraction
  // digit, exponent 3), while ".", "1e" and "1e+" fail.
  std::size_t at = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  const std::size_t whole = Digits(s, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < s.size() && s[at] == '.') {
    fraction = Digits(s, at + 1);
    at += 1 + fraction;
  }
  // A lone sign or point has no digits on either side, so it is refused here.
  if (whole + fraction == 0) return false;
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    const std::size_t exponent = Digits(s, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == s.size();
}

}  // namespace

double ParseReal(const std::string& option, const std::string& text) {
  if (!IsDecimal(text)) throw UsageError{option + " needs a decimal number, not '" + text + "'"};
  // std::from_chars accepts a leading '-' but not '+', so a '+' is stepped over. text[0] is safe
  // because IsDecimal refuses empty text.
  const char* begin = text.c_str() + (text[0] == '+' ? 1 : 0);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(begin, text.c_str() + text.size(), v);
  // Text such as "1e400" fits the grammar but not a double, and is reported as a range error
  // rather than as bad syntax.
  if (ec == std::errc::result_out_of_range || !std::isfinite(v))
    throw UsageError{option + ": " + text + " is beyond the range of a double"};
  if (ec != std::errc() || end != text.c_str() + text.size())
    throw UsageError{option + " needs a decimal number, not '" + text + "'"};
  return v;
}

int ParseInt(const std::string& option, const std::string& text) {
  const std::size_t sign = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  // Refuses a bare sign, empty text and any non-digit after the sign, such as "12a" or "1.0".
  if (text.size() == sign || Digits(text, sign) != text.size() - sign)
    throw UsageError{option + " needs an integer, not '" + text + "'"};
  long long v = 0;
  // Parsed as long long and then bounded to int, so "3000000000" is refused. A value too large
  // even for long long sets ec.
  const auto [end, ec] = std::from_chars(text.c_str() + (text[0] == '+' ? 1 : 0), text.c_str() + text.size(), v);
  if (ec != std::errc() || v < INT_MIN || v > INT_MAX)
    throw UsageError{option + " needs an integer within the range of int, not '" + text + "'"};
  (void)end;
  return static_cast<int>(v);
}

std::vector<double> ParseRealList(const std::string& option, const std::string& text) {
  std::vector<double> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Each comma-separated item goes through ParseReal, so an empty item ("1,,2", a trailing
    // comma, or empty text) is refused.
    values.push_back(ParseReal(option, text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

std::string Counted(std::size_t n, const std::string& noun) {
  // Counted(1, "knot") gives "1 knot"; 0 or 2 gives "knots".
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

CLI::Option* AddTextOption(CLI::App& group, const std::string& name, std::string& value, const std::string& help) {
  // Giving the option twice throws. The check's empty string means the value is accepted, and a
  // value beginning with "--" is refused.
  return group.add_option(name, value, help)
      ->type_name("VALUE")
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
      ->check([name](const std::string& v) {
        return v.rfind("--", 0) == 0 ? "a value never begins with --, and '" + v + "' does" : std::string();
      });
}

}  // namespace zqdrive
