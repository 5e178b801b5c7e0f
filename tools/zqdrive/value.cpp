// The report document: JSON and readable rendering.
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "zqdrive.h"

namespace zqdrive {

// Turns a Null value into an Object on first use. Members are searched in order, and a missing key
// is appended as Null, so indexing an absent key also adds it. A key therefore appears at most
// once through this operator, and members keep the order they were first named in.
Value& Value::operator[](const std::string& key) {
  if (m_kind == Kind::Null) m_kind = Kind::Object;
  for (auto& m : m_members)
    if (m.first == key) return m.second;
  m_members.emplace_back(key, Value());
  return m_members.back().second;
}

// Never adds a member. It returns a pointer into m_members, which a later append through
// operator[] may move.
const Value* Value::Find(const std::string& key) const {
  for (const auto& m : m_members)
    if (m.first == key) return &m.second;
  return nullptr;
}

// Turns a Null value into an Array. The returned reference points into m_items, so the next Push
// may leave it dangling.
Value& Value::Push(Value v) {
  if (m_kind == Kind::Null) m_kind = Kind::Array;
  m_items.push_back(std::move(v));
  return m_items.back();
}

// Counts members only for an Object. Every other kind counts m_items.
std::size_t Value::Size() const { return m_kind == Kind::Object ? m_members.size() : m_items.size(); }

namespace {

void WriteString(std::ostream& out, const std::string& s) {
  out << '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out << buf;
        } else {
          out << c;
        }
    }
  }
  out << '"';
}

// Appends ".0" when the text has no point or exponent, so an integral double still reads back as a
// real: 3.0 gives "3", then "3.0". A value like 1e20 comes out as "1e+20" and keeps its exponent.
std::string RealText(double v) {
  if (!std::isfinite(v)) return "null";  // JSON has no NaN or infinity
  // The shortest text that reads back as the same double.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  std::string s(buf, end);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

// An indent of 0 or less writes nothing, so WriteJson then emits one compact line, which Text
// relies on through Json(0).
void Newline(std::ostream& out, int indent, int depth) {
  if (indent <= 0) return;
  out << '\n' << std::string(static_cast<std::size_t>(indent * depth), ' ');
}

}  // namespace

// depth is the nesting level of this value. Members and items go on their own lines at depth + 1,
// and the closing bracket at depth. With indent 2, [1] becomes "[", "  1", "]". An empty container
// stays on one line.
void Value::WriteJson(std::ostream& out, int indent, int depth) const {
  switch (m_kind) {
    case Kind::Null: out << "null"; return;
    case Kind::Bool: out << (m_bool ? "true" : "false"); return;
    case Kind::Integer: out << m_int; return;
    case Kind::Real: out << RealText(m_real); return;
    case Kind::String: WriteString(out, m_string); return;
    case Kind::Array:
      if (m_items.empty()) {
        out << "[]";
        return;
      }
      out << '[';
      for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i) out << ',';
        Newline(out, indent, depth + 1);
        m_items[i].WriteJson(out, indent, depth + 1);
      }
      Newline(out, indent, depth);
      out << ']';
      return;
    case Kind::Object:
      if (m_members.empty()) {
        out << "{}";
        return;
      }
      out << '{';
      for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (i) out << ',';
        Newline(out, indent, depth + 1);
        WriteString(out, m_members[i].first);
        out << (indent > 0 ? ": " : ":");
        m_members[i].second.WriteJson(out, indent, depth + 1);
      }
      Newline(out, indent, depth);
      out << '}';
      return;
  }
}

std::string Value::Json(int indent) const {
  std::ostringstream out;
  WriteJson(out, indent, 0);
  return out.str();
}

// Reals keep ten significant digits, so 0.30000000000000004 shows as 0.3. An empty string shows as
// "" so that its cell or line is not blank.
std::string Value::Text() const {
  switch (m_kind) {
    case Kind::Null: return "-";
    case Kind::Bool: return m_bool ? "yes" : "no";
    case Kind::Integer: return std::to_string(m_int);
    case Kind::Real: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.10g", m_real);
      return buf;
    }
    case Kind::String: {
      // Make control characters visible (container ids hold a TAB).
      std::string s;
      for (char c : m_string) {
        if (c == '\t') s += "\\t";
        else if (c == '\n') s += "\\n";
        else if (c == '\r') s += "\\r";
        else s += c;
      }
      return s.empty() ? "\"\"" : s;
    }
    case Kind::Array: {
      // A list of scalars reads best as a plain list.
      bool flat = std::all_of(m_items.begin(), m_items.end(), [](const Value& i) {
        return i.m_kind != Kind::Array && i.m_kind != Kind::Object;
      });
      // all_of is true for an empty list, so an empty array passes this test and reaches the "-"
      // below.
      if (!flat) return Json(0);
      if (m_items.empty()) return "-";
      std::string s;
      for (const Value& i : m_items) s += (s.empty() ? "" : ", ") + i.Text();
      return s;
    }
    case Kind::Object: return Json(0);
  }
  return "";
}

namespace {

bool IsTable(const Value& v) {
  if (v.kind() != Value::Kind::Array || v.Items().empty()) return false;
  return std::all_of(v.Items().begin(), v.Items().end(),
                     [](const Value& i) { return i.kind() == Value::Kind::Object; });
}

// Columns are the union of all row keys in first-seen order. Each width is the longest of the
// header and that column's cells. A row without a column gets an empty cell.
void WriteTable(std::ostream& out, const Value& rows, const std::string& pad) {
  std::vector<std::string> columns;
  for (const Value& row : rows.Items())
    for (const auto& m : row.Members())
      if (std::find(columns.begin(), columns.end(), m.first) == columns.end()) columns.push_back(m.first);
  std::vector<std::vector<std::string>> cells;
  std::vector<std::size_t> width(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) width[c] = columns[c].size();
  for (const Value& row : rows.Items()) {
    std::vector<std::string> line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Value* v = row.Find(columns[c]);
      line.push_back(v ? v->Text() : "");
      width[c] = std::max(width[c], line.back().size());
    }
    cells.push_back(std::move(line));
  }
  auto writeLine = [&](const std::vector<std::string>& line) {
    out << pad;
    for (std::size_t c = 0; c < line.size(); ++c) {
      out << line[c];
      // width[c] is at least every cell's length, so this subtraction cannot wrap. Each column but
      // the last is padded to its width plus two spaces.
      if (c + 1 < line.size()) out << std::string(width[c] - line[c].size() + 2, ' ');
    }
    out << '\n';
  };
  writeLine(columns);
  for (const auto& line : cells) writeLine(line);
}

// Indents two spaces per depth. A non-empty object recurses, a list of objects becomes a table,
// and another non-empty list goes one item per line. Everything else, empty objects and lists
// included, is written as "key: value".
void WriteMembers(std::ostream& out, const Value& object, int depth) {
  const std::string pad(static_cast<std::size_t>(depth * 2), ' ');
  for (const auto& [key, v] : object.Members()) {
    if (v.kind() == Value::Kind::Object && v.Size() > 0) {
      out << pad << key << ":\n";
      WriteMembers(out, v, depth + 1);
    } else if (IsTable(v)) {
      out << pad << key << " (" << v.Size() << "):\n";
      WriteTable(out, v, pad + "  ");
    } else if (v.kind() == Value::Kind::Array && !v.Items().empty()) {
      out << pad << key << " (" << v.Size() << "):\n";
      for (const Value& i : v.Items()) out << pad << "  " << i.Text() << '\n';
    } else {
      out << pad << key << ": " << v.Text() << '\n';
    }
  }
}

}  // namespace

void WriteText(std::ostream& out, const Value& document) {
  // A document that is not an object is written as one line of its Text.
  if (document.kind() == Value::Kind::Object) WriteMembers(out, document, 0);
  else out << document.Text() << '\n';
}

}  // namespace zqdrive
