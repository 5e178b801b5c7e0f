// The report, written as it is read: JSON (nlohmann's text of each value, always valid UTF-8) or
// readable text (scalars as "key: value", lists of objects as aligned tables).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "zqdrive.h"

namespace zqdrive {

namespace {

constexpr int kIndent = 2;
// Readable tables align their columns over this many rows; later rows keep those widths, so a
// table of millions of rows is never held whole.
constexpr std::size_t kAlignedRows = 256;

std::string Dump(const Json& v, int indent) {
  return v.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool IsScalar(const Json& v) { return !v.is_object() && !v.is_array(); }

bool IsTable(const Json& v) {
  return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const Json& i) { return i.is_object(); });
}

// A scalar as readable text; lists of scalars as a comma list, anything else as compact JSON.
std::string Text(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "-";
    case Json::value_t::boolean: return v.get<bool>() ? "yes" : "no";
    case Json::value_t::number_float: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.10g", v.get<double>());
      return buf;
    }
    case Json::value_t::string: {
      // Control characters visible (container ids hold a TAB); bytes that are not UTF-8 replaced.
      std::string s = v.get<std::string>();
      if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        s = Json::parse(Dump(v, -1)).get<std::string>();
      std::string out;
      for (char c : s) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
      }
      return out.empty() ? "\"\"" : out;
    }
    case Json::value_t::array:
      if (v.empty()) return "-";
      if (std::all_of(v.begin(), v.end(), IsScalar)) {
        std::string s;
        for (const Json& i : v) s += (s.empty() ? "" : ", ") + Text(i);
        return s;
      }
      return Dump(v, -1);
    case Json::value_t::object: return Dump(v, -1);
    default: return Dump(v, -1);
  }
}

}  // namespace

struct Report::Level {
  bool list = false;
  bool any = false;  // JSON: a member or item written already
  int depth = 0;     // text: indentation level of the members or rows
  // Text tables: the columns and widths once fixed, and the rows waiting for them.
  std::vector<std::string> columns;
  std::vector<std::size_t> widths;
  std::vector<Json> pending;
  bool aligned = false;
};

Report::Report(std::ostream& out, bool json) : out_(out), json_(json) { levels_.push_back(Level{}); }

Report::~Report() = default;

void Report::Lead(std::string_view key, const Json& value) {
  leadKey_ = key;
  lead_ = value;
  hasLead_ = true;
}

void Report::WriteLead() {
  if (!hasLead_) return;
  hasLead_ = false;
  Field(leadKey_, lead_);
}

void Report::Separate() {
  // The document opens with its first member, so a run that fails before it prints nothing.
  if (!opened_) out_ << '{';
  opened_ = true;
  Level& l = levels_.back();
  if (l.any) out_ << ',';
  l.any = true;
  out_ << '\n' << std::string(static_cast<std::size_t>(kIndent) * levels_.size(), ' ');
}

void Report::WriteValueText(std::string_view key, const Json& v, int depth) {
  const std::string pad(static_cast<std::size_t>(depth * kIndent), ' ');
  if (v.is_object() && !v.empty()) {
    out_ << pad << key << ":\n";
    for (const auto& [k, m] : v.items()) WriteValueText(k, m, depth + 1);
  } else if (IsTable(v)) {
    out_ << pad << key << " (" << v.size() << "):\n";
    Level table;
    table.list = true;
    table.depth = depth + 1;
    levels_.push_back(std::move(table));
    for (const Json& row : v) levels_.back().pending.push_back(row);
    FlushRows();
    levels_.pop_back();
  } else if (v.is_array() && !v.empty()) {
    out_ << pad << key << " (" << v.size() << "):\n";
    for (const Json& i : v) out_ << pad << std::string(kIndent, ' ') << Text(i) << '\n';
  } else {
    out_ << pad << key << ": " << Text(v) << '\n';
  }
}

void Report::Field(std::string_view key, const Json& value) {
  WriteLead();
  if (!json_) {
    WriteValueText(key, value, levels_.back().depth);
    Written();
    return;
  }
  Separate();
  out_ << Dump(Json(std::string(key)), -1) << ": ";
  // Nested lines move in to the member's depth.
  text_ = Dump(value, kIndent);
  const std::string pad(static_cast<std::size_t>(kIndent) * levels_.size(), ' ');
  std::size_t start = 0;
  for (std::size_t nl; (nl = text_.find('\n', start)) != std::string::npos; start = nl + 1) {
    out_.write(text_.data() + start, static_cast<std::streamsize>(nl + 1 - start));
    out_ << pad;
  }
  out_.write(text_.data() + start, static_cast<std::streamsize>(text_.size() - start));
  Written();
}

void Report::Open(std::string_view key) {
  WriteLead();
  Level l;
  if (json_) {
    Separate();
    out_ << Dump(Json(std::string(key)), -1) << ": {";
  } else {
    out_ << std::string(static_cast<std::size_t>(levels_.back().depth * kIndent), ' ') << key << ":\n";
    l.depth = levels_.back().depth + 1;
  }
  levels_.push_back(std::move(l));
  Written();
}

void Report::OpenList(std::string_view key, long count) {
  WriteLead();
  Level l;
  l.list = true;
  if (json_) {
    Separate();
    out_ << Dump(Json(std::string(key)), -1) << ": [";
  } else {
    const std::string pad(static_cast<std::size_t>(levels_.back().depth * kIndent), ' ');
    if (count == 0) out_ << pad << key << ": -\n";
    else out_ << pad << key << " (" << count << "):\n";
    l.depth = levels_.back().depth + 1;
  }
  levels_.push_back(std::move(l));
  Written();
}

void Report::Item(const Json& value) {
  Level& l = levels_.back();
  if (json_) {
    Separate();
    text_ = Dump(value, -1);
    out_ << text_;
    Written();
    return;
  }
  if (!value.is_object()) {
    out_ << std::string(static_cast<std::size_t>(l.depth * kIndent), ' ') << Text(value) << '\n';
    Written();
    return;
  }
  l.pending.push_back(value);
  if (l.aligned || l.pending.size() >= kAlignedRows) FlushRows();
  Written();
}

void Report::FlushRows() {
  Level& l = levels_.back();
  if (l.pending.empty()) return;
  const std::string pad(static_cast<std::size_t>(l.depth * kIndent), ' ');
  std::vector<std::vector<std::string>> cells;
  if (!l.aligned) {
    for (const Json& row : l.pending)
      for (const auto& [k, v] : row.items())
        if (std::find(l.columns.begin(), l.columns.end(), k) == l.columns.end()) l.columns.push_back(k);
    l.widths.assign(l.columns.size(), 0);
    for (std::size_t c = 0; c < l.columns.size(); ++c) l.widths[c] = l.columns[c].size();
  }
  for (const Json& row : l.pending) {
    std::vector<std::string> line;
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
      auto it = row.find(l.columns[c]);
      line.push_back(it != row.end() ? Text(*it) : "");
      if (!l.aligned) l.widths[c] = std::max(l.widths[c], line.back().size());
    }
    cells.push_back(std::move(line));
  }
  auto write = [&](const std::vector<std::string>& line) {
    out_ << pad;
    for (std::size_t c = 0; c < line.size(); ++c) {
      out_ << line[c];
      if (c + 1 < line.size()) out_ << std::string(l.widths[c] - std::min(l.widths[c], line[c].size()) + 2, ' ');
    }
    out_ << '\n';
  };
  if (!l.aligned) write(l.columns);
  l.aligned = true;
  for (const auto& line : cells) write(line);
  l.pending.clear();
}

void Report::Close() {
  if (levels_.size() <= 1) return;
  if (json_) {
    const bool any = levels_.back().any, list = levels_.back().list;
    levels_.pop_back();
    if (any) out_ << '\n' << std::string(static_cast<std::size_t>(kIndent) * levels_.size(), ' ');
    out_ << (list ? ']' : '}');
    Written();
    return;
  }
  FlushRows();
  levels_.pop_back();
  Written();
}

void Report::Finish() {
  if (finished_) return;
  while (levels_.size() > 1) Close();
  if (json_) out_ << (levels_.back().any ? "\n}\n" : "{}\n");
  finished_ = true;
  out_.flush();
  Written();
}

void Report::Written() {
  // A failed stream makes no further system calls, so errno still tells why its write failed.
  if (!out_) throw WriteError{errno};
}

}  // namespace zqdrive
