// Readable, stable names for the cases of a parameterised suite, so that ctest lists them by
// what they are instead of by their bytes.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace gt {

// The words of a description in camel case: "first n points only" gives "FirstNPointsOnly".
// Anything but a letter or a digit separates words; the result is a valid test name part.
inline std::string CaseName(std::string_view words) {
  std::string name;
  bool start = true;
  for (char c : words) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      start = true;
      continue;
    }
    name += start ? static_cast<char>(std::toupper(u)) : c;
    start = false;
  }
  return name.empty() ? "Unnamed" : name;
}

// The name generator for cases that describe themselves in a member `what`.
struct NameByWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace gt
