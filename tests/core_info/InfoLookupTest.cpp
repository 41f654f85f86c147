// The help-tag lookup over small info files: exact entries, "99" entries reached by the
// forward-only search (and the ones it cannot reach), unusable entries and the substitutes.
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "platform/files/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Writes the lines as an info file (1252, CR LF) and returns its path.
QString writeInfo(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT is used because ASSERT would return without a value, and this function has to return
    // the path. The bytes reach the disk when f goes out of scope, before a caller can read them.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines) f.write(ToCp1252(l) + "\r\n");
    return path;
}

struct Found {
    QString title, text;
};

// The tag travels through the global TagInf, not as an argument, and KvrInfGetInfText fills the
// two strings of r. The call can change TagInf too: after "0121" it holds "01219999".
Found lookup(const QString& path, const QString& tag) {
    TagInf = tag;
    Found r;
    KvrInfGetInfText(path, r.title, r.text);
    return r;
}

class InfoLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the language, which it would otherwise overwrite. The language
        // picks the wording of the substitutes, so a test that ends in GER leaves nothing behind
        // for the next one.
        ResetGlobals();
        LngKvr = QStringLiteral("ENG");
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(InfoLookup, FindsEntriesLevelByLevelAndNeverGoesBack) {
    const QString path = writeInfo(dir, "KVR_INFO.ENG",
                                   {"comment lines and blank lines stand between entries", "",
                                    "[01010248]", "Main bar", "The bar.",
                                    "  [01210248] trailing words are ignored", "Editor", "E.",
                                    "[01210601]", "Field 1", "F1.",
                                    "[01210603]", "Field 3", "F3.",
                                    "[01210699]", "Any field", "F99.",
                                    "[01219999]", "Editor general", "G.",
                                    "[02010248]", "Stations", "S.",
                                    "[02010511]", "Column 1", "C1.",
                                    "[02010513]", "Column 3", "C3.",
                                    "[02010599]", "Any column", "C99.",
                                    "[99999999]", "Everything", "A."});
    const struct {
        const char* tag;
        const char* title;
    } cases[] = {
        {"01010248", "Main bar"},
        {"01210248", "Editor"},       // blanks before the tag line and text after "]"
        {"01210603", "Field 3"},      // exact entry
        {"01210605", "Any field"},    // between siblings: the 99 of the fourth level
        {"01210650", "Any field"},    // past the last sibling
        {"01210699", "Any field"},
        {"0121", "Editor general"},   // a four-digit tag is padded with 9999
        {"02010512", "Any column"},
        {"02010511", "Column 1"},
        // No entry of that group and no general entry of the window on the search's way.
        {"02010601", "TAG  02010601  in  KVR_INF.ENG  not found"},
        {"99999999", "Everything"},
        // The forward-only search reaches the last entry only through its own levels.
        {"03010248", "TAG  03010248  in  KVR_INF.ENG  not found"},
    };
    for (const auto& c : cases) {
        const Found r = lookup(path, c.tag);
        EXPECT_EQ(r.title, QString(c.title)) << c.tag;
        // A failed lookup still gives a text, the substitute, so the not-found rows must pass this
        // check as well.
        EXPECT_FALSE(r.text.isEmpty()) << c.tag;
    }
    // The padded form of the tag stays in TagInf.
    lookup(path, "0121");
    EXPECT_EQ(TagInf, QString("01219999"));
}

// One entry of the group 012106 stands before [01210699] here, against [01210601] and [01210603]
// in the larger file above. There 01210605 ends at "Any field"; here the same tag misses the
// general entry and gets the substitutes.
TEST_F(InfoLookup, FourthLevelGeneralEntryNeedsASiblingBeforeIt) {
    const QString path = writeInfo(dir, "a.eng",
                                   {"[01210248]", "Editor", "E.", "[01210603]", "Field 3", "F3.",
                                    "[01210699]", "Any field", "F99."});
    const Found r = lookup(path, "01210605");
    // The message quotes KVR_INF.ENG although the file is a.eng: the name follows the language,
    // not the path.
    EXPECT_EQ(r.title, QString("TAG  01210605  in  KVR_INF.ENG  not found"));
    EXPECT_EQ(r.text, QString("Sorry - no Information about this Tag. Please spend a Text in  "
                              "KVR_INF.ENG  for the Tag 01210605."));
}

TEST_F(InfoLookup, UnusableEntriesAndSubstituteTexts) {
    // One character over the limit: a title of 77 makes its entry unusable and is not cut, while
    // the 76 of [01110248] are accepted.
    const QString longTitle(77, QChar('T'));
    const QString path = writeInfo(
        dir, "b.eng",
        {"[01010248]", longTitle, "text of a title too long",
         "[01020248]", "", "Title after a blank line", "text",
         "[01110248]", QString(76, QChar('t')), "",
         "[01120248]", "Import list", "[not a text line]",
         "[01210248]", "  Editor  ", "  One line¤with a break.  ",
         "[02010248]", "Last entry without text"});
    EXPECT_EQ(lookup(path, "01010248").title, QString("TAG  01010248  in  KVR_INF.ENG  not found"));
    // The line right after the tag has to be the title. A blank line there spoils the entry, and
    // "Title after a blank line" is not taken instead.
    EXPECT_EQ(lookup(path, "01020248").title, QString("TAG  01020248  in  KVR_INF.ENG  not found"));
    // A good title without a usable text is kept, and just the text is replaced. That holds for an
    // empty text line, for one that begins with "[" and for a file that ends after the title.
    const Found emptyText = lookup(path, "01110248");
    EXPECT_EQ(emptyText.title, QString(76, QChar('t')));
    EXPECT_TRUE(emptyText.text.startsWith("Sorry - no Information about this Tag."));
    EXPECT_TRUE(lookup(path, "01120248").text.startsWith("Sorry - no Information"));
    const Found trimmed = lookup(path, "01210248");
    EXPECT_EQ(trimmed.title, QString("Editor"));
    // Outer blanks go, but "¤" stays in the text for the window's layout, which breaks the line
    // there.
    EXPECT_EQ(trimmed.text, QString::fromUtf8("One line¤with a break."));
    const Found last = lookup(path, "02010248");
    EXPECT_EQ(last.title, QString("Last entry without text"));
    EXPECT_TRUE(last.text.startsWith("Sorry"));

    LngKvr = QStringLiteral("GER");
    const Found de = lookup(path, "05010248");
    EXPECT_EQ(de.title, QString("TAG  05010248  in  KVR_INF.GER  nicht gefunden"));
    EXPECT_EQ(de.text, QString::fromUtf8("Sorry ..  dazu fällt mir im Augenblick Nix ein. "
                                         "Spendieren Sie doch einen Eintrag in der Datei "
                                         "KVR_INF.GER zum Tag 05010248."));
    // A missing file gives the substitutes too.
    EXPECT_TRUE(lookup(dir.filePath("none.ger"), "01010248").title.endsWith("nicht gefunden"));
}

TEST_F(InfoLookup, ReadsWindows1252AndLfOnlyFiles) {
    const QString path = dir.filePath("c.ger");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Raw bytes keep ToCp1252 out of this test. The letters "be" are written as \x62\x65 because a
    // hex escape swallows the hex digits that follow, and \xfcbe would be one value too large for
    // a char. 0x92 is the right single quote in 1252 but a control character in Latin-1.
    f.write("[01010248]\nHauptleiste \xfc\x62\x65r alles\nText mit \xa4 Umbruch und \x92.\n");
    // Closing flushes the buffer; a lookup before it could find the file still empty.
    f.close();
    const Found r = lookup(path, "01010248");
    EXPECT_EQ(r.title, QString::fromUtf8("Hauptleiste über alles"));
    EXPECT_EQ(r.text, QString::fromUtf8("Text mit ¤ Umbruch und \u2019."));
}

}  // namespace
