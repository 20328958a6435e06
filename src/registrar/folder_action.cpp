#include "registrar/folder_action.h"

#include "registrar/quoting.h"

#include <string>

namespace tabulon::registrar {

std::string BuildFolderScript(std::string_view program, std::string_view selection_variable) {
  std::string s = "#!/bin/sh\n";
  s += kOwnerMark;
  s += "\n# Starts Tabulon on the chosen folder (or on the open one when nothing is chosen).\n";
  // The list is taken apart by parameter expansion only: nothing in it is ever
  // run, split or globbed. A name may hold a line feed, so the first entry is
  // the shortest run of whole lines that names something.
  s += "nl='\n'\n";
  s += "paths=${";
  s += selection_variable;
  s += "-}\n";
  s += "folder=\nentry=\nfirst=1\n";
  s += "while [ -n \"$paths\" ]; do\n";
  s += "  line=${paths%%\"$nl\"*}\n";
  s += "  case $paths in\n    *\"$nl\"*) paths=${paths#*\"$nl\"} ;;\n    *) paths= ;;\n  esac\n";
  s += "  if [ -n \"$first\" ]; then entry=$line; first=; else entry=$entry$nl$line; fi\n";
  s += "  if [ -e \"$entry\" ]; then folder=$entry; break; fi\n";
  s += "done\n";
  // Otherwise the argument, relative to the working folder and possibly
  // beginning with "-", or the working folder itself.
  s += "[ -n \"$folder\" ] || folder=${1:-$PWD}\n";
  s += "case $folder in\n  /*) ;;\n  *) folder=$PWD/$folder ;;\nesac\n";
  s += "exec ";
  s += QuoteForShell(program);
  s += " \"$folder\"\n";
  return s;
}

namespace {

constexpr std::string_view kMadeFoldersPrefix = "# Folders ambrel made for this file: ";

}  // namespace

std::string MadeFoldersLine(int count) {
  std::string line(kMadeFoldersPrefix);
  line += std::to_string(count);
  line += '\n';
  return line;
}

int MadeFoldersOf(std::string_view content) {
  std::size_t at = content.find(kMadeFoldersPrefix);
  if (at == std::string_view::npos) return 0;
  int count = 0;
  for (std::size_t i = at + kMadeFoldersPrefix.size(); i < content.size() && count < 100; ++i) {
    if (content[i] < '0' || content[i] > '9') break;
    count = count * 10 + (content[i] - '0');
  }
  return count;
}

namespace {

std::string ExecLine(std::string_view program, std::string_view field_code) {
  std::string exec = QuoteExecArgument(program);
  exec += ' ';
  exec += field_code;
  std::string line = "Exec=";
  line += EscapeKeyFileValue(exec);
  line += '\n';
  return line;
}

}  // namespace

std::string BuildServiceMenu(std::string_view program) {
  std::string s = "[Desktop Entry]\n";
  s += kOwnerMark;
  s += "\nType=Service\n";
  s += "Name=";
  s += kCaption;
  s += "\nMimeType=inode/directory;\n";
  s += "Actions=TabulonScanFolder;\n";
  s += "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n";
  s += "X-KDE-Priority=TopLevel\n";
  s += "\n[Desktop Action TabulonScanFolder]\n";
  s += "Name=";
  s += kCaption;
  s += '\n';
  s += ExecLine(program, "%f");
  return s;
}

std::string BuildNemoAction(std::string_view program) {
  std::string s = "[Nemo Action]\n";
  s += kOwnerMark;
  s += "\nName=";
  s += kCaption;
  s += "\nComment=";
  s += kCaption;
  s += '\n';
  // %F is the selected path; %f would be its display name.
  s += ExecLine(program, "%F");
  s += "Selection=s\n";
  s += "Extensions=dir;\n";
  // Newer Nemo pastes the path into the command text: keep blanks inside it.
  s += "Quote=double\n";
  return s;
}

std::string BuildThunarAction(std::string_view program) {
  std::string command = QuoteForThunarCommand(program);
  command += " %f";
  std::string s = "<action>\n";
  s += "\t<icon>folder-pictures</icon>\n";
  s += "\t<name>";
  s += EscapeXmlText(kCaption);
  s += "</name>\n";
  s += "\t<submenu></submenu>\n";
  s += "\t<unique-id>";
  s += kActionId;
  s += "</unique-id>\n";
  s += "\t<command>";
  s += EscapeXmlText(command);
  s += "</command>\n";
  s += "\t<description></description>\n";
  s += "\t<range></range>\n";
  s += "\t<patterns>*</patterns>\n";
  s += "\t<directories/>\n";
  s += "</action>";
  return s;
}

}  // namespace tabulon::registrar
