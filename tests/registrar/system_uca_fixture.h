#pragma once
// The shape of Debian's /etc/xdg/Thunar/uca.xml: a DOCTYPE with an internal
// subset, then indented actions without a unique id.

namespace tabulon::test {

inline constexpr char kSystemUca[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE actions [\n"
    "  <!ELEMENT actions (action)+>\n\n"
    "  <!ELEMENT action (icon|patterns|name|unique-id|command|description|directories)*>\n\n"
    "  <!ELEMENT name (#PCDATA)>\n  <!ATTLIST name xml:lang CDATA #IMPLIED>\n"
    "  <!ELEMENT directories EMPTY>\n]>\n<actions>\n\n  <action>\n"
    "    <icon>utilities-terminal</icon>\n    <patterns>*</patterns>\n    <range/>\n"
    "    <name>Open Terminal Here</name>\n    <name xml:lang=\"de\">Terminal hier öffnen</name>\n"
    "    <command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "    <startup-notify/>\n    <directories/>\n  </action>\n\n</actions>\n";

}  // namespace tabulon::test
