#include "registrar/uca_document.h"

#include <algorithm>

namespace tabulon::registrar {

namespace {

// Deeper nesting than this is not a Thunar file; it only costs memory.
constexpr std::size_t kMaxDepth = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// Character data with the five predefined entities decoded; other references
// stay as written (an id holding them is never ours).
void AppendDecoded(std::string_view text, std::string& out) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [name, c] : kEntities) {
        if (text.substr(i, name.size()) == name) {
          out += c;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
}

// Offset of the '>' that ends the tag starting at open ('<'), skipping quoted
// attribute values; npos when the tag never ends.
std::size_t TagEnd(std::string_view xml, std::size_t open) {
  char quote = 0;
  for (std::size_t i = open + 1; i < xml.size(); ++i) {
    char c = xml[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '<') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// Offset of the '>' that ends the document type declaration starting at open,
// skipping its quoted literals and its internal subset ("[...]", whose
// declarations, comments and processing instructions may hold '>' and ']');
// npos when it never ends.
std::size_t DoctypeEnd(std::string_view xml, std::size_t open) {
  bool subset = false;
  std::size_t i = open + 2;
  while (i < xml.size()) {
    const char c = xml[i];
    std::string_view rest = xml.substr(i);
    std::size_t skip_to = std::string_view::npos;
    if (c == '"' || c == '\'') {
      skip_to = xml.find(c, i + 1);
    } else if (subset && rest.starts_with("<!--")) {
      skip_to = xml.find("-->", i + 4);
      if (skip_to != std::string_view::npos) skip_to += 2;
    } else if (subset && rest.starts_with("<?")) {
      skip_to = xml.find("?>", i + 2);
      if (skip_to != std::string_view::npos) ++skip_to;
    } else {
      if (c == '[' && !subset) subset = true;
      else if (c == ']' && subset) subset = false;
      else if (c == '>' && !subset) return i;
      else if (c == '<' && !subset) return std::string_view::npos;
      ++i;
      continue;
    }
    if (skip_to == std::string_view::npos) return std::string_view::npos;
    i = skip_to + 1;
  }
  return std::string_view::npos;
}

std::string_view TagName(std::string_view tag) {
  std::size_t n = 0;
  while (n < tag.size() && !IsBlank(tag[n]) && tag[n] != '/' && tag[n] != '>') ++n;
  return tag.substr(0, n);
}

// Start of the line holding pos when only blanks precede it there, else pos.
std::size_t LineStartIfBlank(std::string_view text, std::size_t pos) {
  std::size_t i = pos;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  return (i == 0 || text[i - 1] == '\n') ? i : pos;
}

}  // namespace

bool ScanUcaDocument(std::string_view xml, UcaLayout& layout) {
  layout = UcaLayout{};
  std::vector<std::string> stack;
  bool root_seen = false;
  bool root_closed = false;
  bool in_id = false;  // inside actions > action > unique-id
  UcaActionSpan current;
  std::size_t pos = 0;
  while (pos < xml.size()) {
    std::size_t lt = xml.find('<', pos);
    std::string_view text = xml.substr(pos, (lt == std::string_view::npos ? xml.size() : lt) - pos);
    if (in_id) AppendDecoded(text, current.unique_id);
    if (lt == std::string_view::npos) break;
    std::string_view rest = xml.substr(lt);
    if (rest.starts_with("<!--")) {
      std::size_t end = xml.find("-->", lt + 4);
      if (end == std::string_view::npos) return false;
      pos = end + 3;
    } else if (rest.starts_with("<![CDATA[")) {
      std::size_t end = xml.find("]]>", lt + 9);
      if (end == std::string_view::npos || stack.empty()) return false;
      if (in_id) current.unique_id.append(xml.substr(lt + 9, end - lt - 9));
      pos = end + 3;
    } else if (rest.starts_with("<?")) {
      std::size_t end = xml.find("?>", lt + 2);
      if (end == std::string_view::npos) return false;
      pos = end + 2;
    } else if (rest.starts_with("<!DOCTYPE")) {
      // Before the root only; the system's list declares its elements in an
      // internal subset.
      std::size_t end = DoctypeEnd(xml, lt);
      if (end == std::string_view::npos || root_seen) return false;
      pos = end + 1;
    } else if (rest.starts_with("<!")) {
      return false;
    } else if (rest.starts_with("</")) {
      std::size_t end = TagEnd(xml, lt);
      if (end == std::string_view::npos || stack.empty()) return false;
      std::string_view name = TagName(xml.substr(lt + 2, end - lt - 2));
      if (name != stack.back()) return false;
      if (stack.size() == 3 && name == "unique-id" && stack[1] == "action") in_id = false;
      if (stack.size() == 2 && name == "action") {
        current.end = end + 1;
        current.unique_id = Trim(current.unique_id);
        layout.actions.push_back(current);
      }
      if (stack.size() == 1) {
        layout.root_close = lt;
        root_closed = true;
      }
      stack.pop_back();
      pos = end + 1;
    } else {
      std::size_t end = TagEnd(xml, lt);
      if (end == std::string_view::npos) return false;
      std::string_view name = TagName(xml.substr(lt + 1, end - lt - 1));
      if (name.empty()) return false;
      bool self_closing = xml[end - 1] == '/';
      if (stack.empty()) {
        // One root element, and it is <actions>.
        if (root_seen || name != "actions") return false;
        root_seen = true;
      }
      if (stack.size() == 1 && name == "action") {
        current = UcaActionSpan{};
        current.begin = lt;
        if (self_closing) {
          current.end = end + 1;
          layout.actions.push_back(current);
        }
      }
      if (!self_closing) {
        if (stack.size() >= kMaxDepth) return false;
        stack.emplace_back(name);
        if (stack.size() == 3 && name == "unique-id" && stack[1] == "action") in_id = true;
      } else if (stack.empty()) {
        return false;  // <actions/>: Thunar writes an open root; treat as unreadable
      }
      pos = end + 1;
    }
  }
  return root_closed && stack.empty();
}

std::string EmptyUcaDocument() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
}

namespace {

// Text with the spans of the actions carrying id cut out, each with the blanks
// before it on its line and the line end after it.
std::string WithoutAction(std::string_view xml, const UcaLayout& layout, std::string_view id,
                          bool& found) {
  std::string out;
  std::size_t copied = 0;
  found = false;
  for (const UcaActionSpan& action : layout.actions) {
    if (action.unique_id != id) continue;
    found = true;
    std::size_t begin = action.begin;
    std::size_t end = action.end;
    std::size_t line_start = begin;
    while (line_start > 0 && (xml[line_start - 1] == ' ' || xml[line_start - 1] == '\t')) --line_start;
    std::size_t line_end = end;
    if (line_end < xml.size() && xml[line_end] == '\r') ++line_end;
    if (line_end < xml.size() && xml[line_end] == '\n') ++line_end;
    bool whole_lines = (line_start == 0 || xml[line_start - 1] == '\n') &&
                       (line_end == xml.size() || xml[line_end - 1] == '\n');
    if (whole_lines) {
      begin = line_start;
      end = line_end;
    }
    begin = std::max(copied, begin);
    out.append(xml.substr(copied, begin - copied));
    copied = end;
  }
  out.append(xml.substr(copied));
  return out;
}

}  // namespace

bool PutUcaAction(std::string_view xml, std::string_view id, std::string_view action_xml,
                  std::string& out) {
  UcaLayout layout;
  if (!ScanUcaDocument(xml, layout)) return false;
  bool found = false;
  std::string rest = WithoutAction(xml, layout, id, found);
  if (found && !ScanUcaDocument(rest, layout)) return false;
  std::size_t at = LineStartIfBlank(rest, layout.root_close);
  // On a line of its own when the closing tag starts a line, else inline, so
  // that removing it later gives back the same bytes.
  std::string insert(action_xml);
  if (at != layout.root_close || at == 0 || rest[at - 1] == '\n') insert += '\n';
  out = rest.substr(0, at);
  out += insert;
  out += rest.substr(at);
  return true;
}

UcaRemoval RemoveUcaAction(std::string_view xml, std::string_view id, std::string& out) {
  out.clear();
  UcaLayout layout;
  if (!ScanUcaDocument(xml, layout)) return UcaRemoval::Unreadable;
  bool found = false;
  std::string rest = WithoutAction(xml, layout, id, found);
  if (!found) return UcaRemoval::NotFound;
  out = std::move(rest);
  return UcaRemoval::Removed;
}

}  // namespace tabulon::registrar
