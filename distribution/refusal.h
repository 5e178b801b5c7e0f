// How a catalogue that breaks a rule stops the compilation, saying where.
//
// The checks run while the program is compiled; a broken rule calls Refuse, which reads past the
// end of a one-element array named for the place: the compiler's message then reads
//   in 'constexpr' expansion of '...Refuse("a template number defined twice", ...)'
//   error: array subscript value '7' is outside the bounds of array 'row' ...
// that is, the rule and the catalogue's 7th row (rows, blocks and templates count from 1).
#pragma once

namespace zq::dist::detail {

enum class Place { kRow, kBlock, kTemplate };

inline void RefuseWithoutPlace(const char*) {}

constexpr void Refuse(const char* why, Place place, int number) {
  const int row[1] = {};
  const int block[1] = {};
  const int template_number[1] = {};
  if (number >= 1) {
    if (place == Place::kRow && row[number] == 0) return;
    if (place == Place::kBlock && block[number] == 0) return;
    if (place == Place::kTemplate && template_number[number] == 0) return;
  }
  RefuseWithoutPlace(why);
}

}  // namespace zq::dist::detail
