// The assignment program's conversions to int. Private to the library (not exported); the domain
// tests compile conversion.cpp into themselves.
#pragma once

namespace zq::domains {

// Truncation toward zero, total: a NaN or an infinity gives 0, and a finite value beyond int
// saturates at INT_MIN or INT_MAX.
int TruncToInt(double x);
// Halves away from zero: x + 0.5 truncated for x >= 0, else x - 0.5 truncated (a NaN gives 0).
int RoundToInt(double x);

}  // namespace zq::domains
