#pragma once
// Thunar's custom actions file (uca.xml): <actions> holding <action> elements,
// each named by its <unique-id>. Ours is added and removed by that id; every
// other byte of the user's file is kept as it was.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::registrar {

struct UcaActionSpan {
  std::size_t begin = 0;  // offset of "<action"
  std::size_t end = 0;    // one past the closing "</action>"
  std::string unique_id;  // trimmed, entities decoded
};

struct UcaLayout {
  std::size_t root_close = 0;  // offset of "</actions>"
  std::vector<UcaActionSpan> actions;
};

// Reads the element structure of a uca.xml. False when the text is not a
// well-nested document whose root is <actions>; then nothing may be rewritten.
bool ScanUcaDocument(std::string_view xml, UcaLayout& layout);

// The file Thunar itself would start from when there is none.
std::string EmptyUcaDocument();

// Replaces every action with this id by action_xml (one <action> element),
// placed last. False when xml is not a readable uca.xml.
bool PutUcaAction(std::string_view xml, std::string_view id, std::string_view action_xml,
                  std::string& out);

enum class UcaRemoval { NotFound, Removed, Unreadable };

// Removes every action with this id. Unreadable: the text is not a readable
// uca.xml (out is left empty).
UcaRemoval RemoveUcaAction(std::string_view xml, std::string_view id, std::string& out);

}  // namespace tabulon::registrar
