/*
 * Tests the text-level editing of a uca.xml action list. ScanUcaDocument lists the actions and
 * their unique ids in a UcaLayout. PutUcaAction inserts our action or replaces an existing copy,
 * and RemoveUcaAction takes it out and reports Removed, NotFound or Unreadable. The tests need
 * byte-exact round trips on foreign files, ids matched after trimming whitespace, malformed input
 * refused with the output left alone, and deep nesting refused.
 */
#include "registrar/uca_document.h"

#include <gtest/gtest.h>

#include <string>

#include "registrar/system_uca_fixture.h"

namespace tabulon::registrar {
namespace {

constexpr const char* kOurs = "tabulon-scan-folder";
// This block is inserted word for word, tabs included.
constexpr const char* kOurAction =
    "<action>\n\t<name>scan</name>\n\t<unique-id>tabulon-scan-folder</unique-id>\n"
    "\t<command>'/opt/t' %f</command>\n\t<directories/>\n</action>";

// Counts the actions whose id equals ours exactly. A scan failure is recorded against the test,
// together with the text that failed.
int CountOurs(const std::string& xml) {
  UcaLayout layout;
  EXPECT_TRUE(ScanUcaDocument(xml, layout)) << xml;
  int n = 0;
  for (const auto& a : layout.actions) n += a.unique_id == kOurs;
  return n;
}

// Files Thunar or its users may have: adding ours and removing it again must
// give back every byte.
TEST(UcaDocument, AddingThenRemovingOursRestoresForeignFiles) {
  // The comments, CDATA and DOCTYPE subsets here contain text that looks like our action, and all
  // of it must count zero. The scanner has to skip these constructs, not match inside them.
  const char* documents[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n"
      "\t<name>Open Terminal Here</name>\n\t<unique-id>1234567890123456-1</unique-id>\n"
      "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
      "\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n</action>\n</actions>\n",
      // Comments and CDATA that look like actions, attributes holding '>', CR LF.
      "<?xml version='1.0'?>\r\n<!DOCTYPE actions>\r\n<!-- <action><unique-id>tabulon-scan-folder"
      "</unique-id></action> -->\r\n<actions lang=\"a>b\">\r\n  <action kind='x>y'>\r\n"
      "    <name><![CDATA[<unique-id>tabulon-scan-folder</unique-id>]]></name>\r\n"
      "    <unique-id>foreign&amp;1</unique-id>\r\n  </action>\r\n</actions>",
      // Everything on one line, no newline at the end.
      "<actions><action><unique-id>a</unique-id></action><action><unique-id>b</unique-id>"
      "</action></actions>",
      // The shape of Debian's /etc/xdg/Thunar/uca.xml.
      test::kSystemUca,
      // An internal subset whose literals, comments and instructions hold
      // "]", ">" and things that look like actions.
      "<!DOCTYPE actions SYSTEM \"a]>b.dtd\" [\n<!ENTITY e \"x]>y\">\n"
      "<!ENTITY f '<action><unique-id>tabulon-scan-folder</unique-id></action>'>\n"
      "<!-- ]> <actions> -->\n<?pi ]> ?>\n%p;\n]  >\n<actions>\n</actions>\n",
      // Ids that merely resemble ours.
      "<actions>\n<action><unique-id>tabulon-scan-folder-2</unique-id></action>\n"
      "<action><unique-id>tabulon-scan-folder&amp;</unique-id></action>\n</actions>\n",
  };
  // Each document goes through the same cycle. Putting twice leaves one copy, removing restores
  // the original byte for byte, and removing from the original reports NotFound.
  for (const char* doc : documents) {
    SCOPED_TRACE(doc);
    ASSERT_EQ(CountOurs(doc), 0);
    std::string added;
    ASSERT_TRUE(PutUcaAction(doc, kOurs, kOurAction, added));
    EXPECT_EQ(CountOurs(added), 1);
    std::string again;
    ASSERT_TRUE(PutUcaAction(added, kOurs, kOurAction, again));
    EXPECT_EQ(CountOurs(again), 1);
    std::string removed;
    ASSERT_EQ(RemoveUcaAction(again, kOurs, removed), UcaRemoval::Removed);
    EXPECT_EQ(removed, doc);
    std::string untouched;
    EXPECT_EQ(RemoveUcaAction(doc, kOurs, untouched), UcaRemoval::NotFound);
  }
}

TEST(UcaDocument, OursIsRecognisedAsThunarReadsIt) {
  const std::string doc =
      "<actions>\n<action><unique-id>x</unique-id></action>\n"
      "<action>\n  <unique-id>\n   tabulon-scan-folder\n  </unique-id>\n</action>\n"
      "<action><unique-id>y</unique-id></action>\n</actions>\n";
  // An id wrapped in newlines and spaces still matches, so ids are compared after trimming.
  EXPECT_EQ(CountOurs(doc), 1);
  std::string removed;
  ASSERT_EQ(RemoveUcaAction(doc, kOurs, removed), UcaRemoval::Removed);
  // The middle action goes out along with one line break next to it. The actions around it are
  // untouched.
  EXPECT_EQ(removed,
            "<actions>\n<action><unique-id>x</unique-id></action>\n"
            "<action><unique-id>y</unique-id></action>\n</actions>\n");
  // A stale copy in the middle is replaced by one at the end.
  std::string put;
  ASSERT_TRUE(PutUcaAction(doc, kOurs, kOurAction, put));
  // "</actions>\n" is 11 characters, so the new action goes just before the closing tag, and a
  // line break goes between them.
  EXPECT_EQ(put, removed.substr(0, removed.size() - 11) + kOurAction + "\n</actions>\n");
}

TEST(UcaDocument, UnreadableFilesAreNeverRewritten) {
  // These include an empty file, a self-closing root, a wrong root and two roots. Others have
  // unterminated comments, attributes or subsets, or a declaration outside or after its place.
  const char* broken[] = {
      "",
      "not xml at all",
      "<actions>",
      "<actions><action></actions>",
      "<actions></action></actions>",
      "<actions/>",
      "<menu><action><unique-id>tabulon-scan-folder</unique-id></action></menu>",
      "<actions></actions><actions></actions>",
      "<actions><!-- unterminated </actions>",
      "<actions><action><unique-id>tabulon-scan-folder</unique-id></action>",
      "<actions><action attr=\"unterminated></action></actions>",
      "<!DOCTYPE actions [ <!ELEMENT actions ANY> <actions></actions>",
      "<!DOCTYPE actions [ <!-- ]> --> <actions></actions>",
      "<!DOCTYPE actions [ <!ENTITY e \"]>\"> <actions></actions>",
      "<actions></actions><!DOCTYPE actions>",
      "<!ELEMENT actions ANY><actions></actions>",
  };
  for (const char* doc : broken) {
    SCOPED_TRACE(doc);
    // Preset so that any write made while failing would show.
    std::string out = "unchanged";
    EXPECT_FALSE(PutUcaAction(doc, kOurs, kOurAction, out));
    EXPECT_EQ(out, "unchanged");
    // Remove must report Unreadable, not NotFound, so a broken file is never taken as already
    // clean.
    EXPECT_EQ(RemoveUcaAction(doc, kOurs, out), UcaRemoval::Unreadable);
  }
}

TEST(UcaDocument, DeepNestingIsRefusedNotRecursed) {
  std::string doc = "<actions>";
  // This gives 100000 nested open elements. The scan must return false here, not run with one
  // stack frame per level.
  for (int i = 0; i < 100000; ++i) doc += "<a>";
  std::string out;
  EXPECT_FALSE(PutUcaAction(doc, kOurs, kOurAction, out));
}

}  // namespace
}  // namespace tabulon::registrar
