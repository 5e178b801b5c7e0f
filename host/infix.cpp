#include "host/standin/infix.h"
#include "host/standin/access.h"

#include <charconv>

namespace davavi_test {

void AppendReal(std::string& out, double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  // "inf" and "nan" stand as they are; every finite real shows that it is one.
  if (text.find_first_of(".ena") == std::string_view::npos) out += ".0";
}

namespace {

bool Append(std::string& out, const davavi::Run<davavi::Term>& s, std::size_t& at, const TermNamer& name,
            int depth) {
  // A stream far deeper than any residual is not one the host would take; the bound also keeps
  // the recursion off the end of the stack.
  if (at >= s.size() || depth > 10000) return false;
  const davavi::Term& t = s[at++];
  switch (t.kind) {
    case davavi::Term::Int: {
      char buf[16];
      out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, t.integer).ptr - buf));
      return true;
    }
    case davavi::Term::Real: AppendReal(out, t.real); return true;
    case davavi::Term::Var:
      if (name) name(out, t.var);
      else out += t.var ? davavi_test::PathName(*t.var) : std::string("?");
      return true;
    case davavi::Term::Op: break;
  }
  switch (t.op) {
    case OpSquare:
      out += '(';
      if (!Append(out, s, at, name, depth + 1)) return false;
      out += ")^2";
      return true;
    case OpUnary:
      out += "unary(";
      if (!Append(out, s, at, name, depth + 1)) return false;
      out += ')';
      return true;
    case OpAdd:
    case OpSubtract:
    case OpMultiply:
    case OpDivide: break;
    default: return false;
  }
  out += '(';
  if (!Append(out, s, at, name, depth + 1)) return false;
  out += t.op == OpAdd ? " + " : t.op == OpSubtract ? " - " : t.op == OpMultiply ? " * " : " / ";
  if (!Append(out, s, at, name, depth + 1)) return false;
  out += ')';
  return true;
}

}  // namespace

bool AppendInfix(std::string& out, const davavi::Run<davavi::Term>& stream, const TermNamer& name) {
  const std::size_t start = out.size();
  std::size_t at = 0;
  if (Append(out, stream, at, name, 0) && at == stream.size()) return true;
  out.resize(start);
  return false;
}

}  // namespace davavi_test
