// The one readable notation of a recorded residual: fully parenthesised infix with the operands
// in the order they were sent, (x)^2 for a square, unary(x) for the one-operand operator,
// integers without and reals with a decimal point (the shortest text that reads back the same
// double). Reading it left to right, taking each operator before its operands, gives the prefix
// stream back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/standin/record.h"

namespace davavi_test {

// Appends a term's name to the text.
using TermNamer = std::function<void(std::string& out, const ZQ_VarParam* term)>;

// Appends the residual of `stream` to `out`, terms named by `name` (PathName when empty); false,
// with `out` as it was, when the stream is not exactly one tree.
DAVAVI_API bool AppendInfix(std::string& out, const davavi::Run<davavi::Term>& stream, const TermNamer& name = {});

// A real as that notation writes it.
DAVAVI_API void AppendReal(std::string& out, double v);

}  // namespace davavi_test
