// The info files delivered in the home directory: their exact format, a text for every help
// tag the windows ask for in both languages, the "99" entries the lookup reaches, and texts
// that fit the screen.
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "platform/files/Cp1252.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using namespace kvr;

namespace {

// Every help tag the windows of Kvr_ad ask for: window FormTag and ItemTag.
QStringList askedTags() {
    // A tag is eight digits: the four-digit form followed by the item padded to four, so form 0102
    // with item 248 gives 01020248. A help item added to a window needs a line here, or its text
    // goes unchecked.
    QStringList t;
    auto add = [&](const char* form, std::initializer_list<int> items) {
        for (int i : items) t << QString(form) + QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
    };
    // Both ends are included, so 601 to 606 adds six tags.
    auto addRange = [&](const char* form, int a, int b) {
        for (int i = a; i <= b; ++i)
            t << QString(form) + QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
    };
    add("0101", {248});                        // main bar
    add("0102", {248, 501, 600, 601, 602, 603, 701});  // settings
    add("0111", {101, 248});                   // contest list
    add("0112", {248, 249, 601});              // contest import
    add("0121", {248});                        // contest editor and its six fields
    addRange("0121", 601, 606);
    addRange("0121", 621, 626);
    add("0201", {248, 701});                   // stations window and its ten columns
    addRange("0201", 511, 520);
    add("0211", {248});                        // tolerances
    addRange("0211", 601, 605);
    addRange("0211", 621, 625);
    add("0221", {248});                        // station editor
    addRange("0221", 601, 610);
    addRange("0221", 621, 630);
    add("0222", {248});                        // instrument type list
    addRange("0222", 511, 515);
    add("0231", {248});                        // site view
    add("0301", {248});                        // results window
    addRange("0301", 511, 515);
    add("0311", {101, 248});                   // competitor copy list
    add("0321", {248});                        // competitor editor
    addRange("0321", 601, 603);
    addRange("0321", 621, 623);
    add("0401", {248, 601, 602, 701});         // flights window
    addRange("0401", 501, 503);
    add("0501", {248, 701});                   // calculations window
    addRange("0501", 501, 505);
    add("0531", {248});                        // flight view
    return t;
}

// Both parts are stored trimmed, which is the form in which the lookup is expected to return them.
struct Entry {
    QString title, text;
};

// The parameter is the language code, which is also the file extension, so each test runs once on
// KVR_INFO.ENG and once on KVR_INFO.GER.
class InfoFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ResetGlobals();
        // Set after the reset so that the reset cannot overwrite it.
        LngKvr = GetParam();
        path = QDir(test::sourceDir()).filePath(QStringLiteral("resources/home/KVR_INFO.") +
                                                LngKvr);
        bytes = test::readBytes(path);
        // A fatal failure in SetUp keeps the test body from running, so a missing file gives one
        // clear message instead of many follow-up errors.
        ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    }
    // The entries of the file by tag, checking the format on the way.
    std::map<QString, Entry> parse() {
        std::map<QString, Entry> out;
        const QString text = FromCp1252(bytes);
        EXPECT_TRUE(text.endsWith("\r\n"));
        QStringList lines = text.split("\r\n");
        // The text ends with a line break, so the split leaves an empty last piece that is not a
        // line of the file.
        lines.removeLast();
        QString last;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& l = lines[i];
            // The split consumed the full CR LF pairs, so a CR or LF still inside a line is a
            // stray one.
            EXPECT_FALSE(l.contains('\r') || l.contains('\n')) << i;
            // Only tag lines start an entry. Title and body lines come round again in this loop
            // and are skipped here, which is why neither may begin with a bracket.
            if (!l.startsWith('[')) continue;
            EXPECT_EQ(l.size(), 10) << l.toStdString();
            EXPECT_EQ(l[9], QChar(']')) << l.toStdString();
            const QString tag = l.mid(1, 8);
            bool digits = true;
            for (QChar c : tag) digits &= c.isDigit();
            EXPECT_TRUE(digits) << l.toStdString();
            // All tags have the same length, so text order equals numeric order. The comparison is
            // strict, so a repeated tag fails too, and the first tag passes against the empty
            // start value.
            EXPECT_GT(tag, last) << "not sorted: " << tag.toStdString();
            last = tag;
            EXPECT_LT(i + 2, lines.size());
            // The expectation above does not stop the test, so this keeps the next two reads
            // inside the list when the file ends right after a tag.
            if (i + 2 >= lines.size()) break;
            const QString title = lines[i + 1], body = lines[i + 2];
            EXPECT_FALSE(title.trimmed().isEmpty()) << tag.toStdString();
            EXPECT_LT(title.trimmed().size(), 77) << tag.toStdString();
            EXPECT_FALSE(title.startsWith('[')) << tag.toStdString();
            EXPECT_FALSE(body.trimmed().isEmpty()) << tag.toStdString();
            EXPECT_FALSE(body.startsWith('[')) << tag.toStdString();
            out[tag] = Entry{title.trimmed(), body.trimmed()};
        }
        return out;
    }
    QString path;
    QByteArray bytes;
};

TEST_P(InfoFiles, FormatIsWindows1252WithCrLfAndSortedEntries) {
    // CR only before LF, LF only after CR; every byte a character of the code page.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        }
    }
    // Starts as false so that the later check passes only if the conversion itself reports
    // success.
    bool lossless = false;
    EXPECT_EQ(ToCp1252(FromCp1252(bytes), &lossless), bytes);
    EXPECT_TRUE(lossless);
    const auto entries = parse();
    EXPECT_GT(entries.size(), 100u);
    // Both languages have the same entries.
    const QString other = QString(GetParam()) == QLatin1String("ENG") ? "GER" : "ENG";
    const QByteArray otherBytes = test::readBytes(
        QDir(test::sourceDir()).filePath(QStringLiteral("resources/home/KVR_INFO.") + other));
    // Finding each tag of the other file here and getting equal counts means that both files hold
    // the same set. A tag repeated in the other file shows up when that file is the parameter.
    size_t tags = 0;
    for (const QString& l : FromCp1252(otherBytes).split("\r\n"))
        if (l.startsWith('[')) {
            ++tags;
            EXPECT_EQ(entries.count(l.mid(1, 8)), 1u) << l.toStdString();
        }
    EXPECT_EQ(tags, entries.size());
}

TEST_P(InfoFiles, EveryTagTheWindowsAskForHasItsText) {
    const auto entries = parse();
    for (const QString& tag : askedTags()) {
        // The lookup takes the wanted tag from this global, not from an argument, so it must be
        // set before each call.
        TagInf = tag;
        QString title, text;
        KvrInfGetInfText(path, title, text);
        const auto it = entries.find(tag);
        // Demands an entry of its own for the tag; a group entry ending in 99 is not enough. It
        // also has to stop the test, because the iterator is dereferenced next.
        ASSERT_NE(it, entries.end()) << "no entry " << tag.toStdString();
        EXPECT_EQ(title, it->second.title) << tag.toStdString();
        EXPECT_EQ(text, it->second.text) << tag.toStdString();
    }
}

// The asked tags lie outside the list in askedTags(), mostly just past the last item of a group.
// The lookup then falls back to the tag with its last two digits replaced by 99, so 01210607 and
// 01210640 both end at 01210699.
TEST_P(InfoFiles, GroupEntriesCatchTheOtherItemsOfTheirGroup) {
    const struct {
        const char *asked, *found;
    } cases[] = {
        {"01020604", "01020699"}, {"01210607", "01210699"}, {"01210640", "01210699"},
        {"02010521", "02010599"}, {"02110606", "02110699"}, {"02210631", "02210699"},
        {"02220516", "02220599"}, {"03010516", "03010599"}, {"03210604", "03210699"},
        {"04010504", "04010599"}, {"04010603", "04010699"}, {"05010506", "05010599"},
    };
    const auto entries = parse();
    for (const auto& c : cases) {
        TagInf = c.asked;
        QString title, text;
        KvrInfGetInfText(path, title, text);
        // Checked first because at() throws when the entry does not exist.
        ASSERT_EQ(entries.count(c.found), 1u) << c.found;
        EXPECT_EQ(title, entries.at(c.found).title) << c.asked;
    }
}

TEST_P(InfoFiles, EveryTextFitsTheScreen) {
    ui::Form measure;
    measure.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75});
    // Copied from the first form so that the two fonts differ in weight only. A second form is
    // needed because both widths are measured during one layout.
    ui::Font bold = measure.GetFont();
    bold.bold = true;
    ui::Form boldMeasure;
    boldMeasure.SetFont(bold);
    for (const auto& [tag, e] : parse()) {
        // The layout gets its text widths through the two functions, regular first and bold
        // second; swapping them would change where lines break and so the size being checked.
        const InfoLayout L = KvrInfLayText(
            e.title, e.text, [&](const QString& s) { return measure.TextWidth(s); },
            [&](const QString& s) { return boldMeasure.TextWidth(s); });
        EXPECT_LE(L.W, 15360) << tag.toStdString();
        EXPECT_LE(L.H, 11520) << tag.toStdString();
    }
}

// Without this line the tests above would have no parameters to run with. A further language needs
// its code here and its own file, and the comparison of the two files would have to be extended.
INSTANTIATE_TEST_SUITE_P(Languages, InfoFiles, ::testing::Values("ENG", "GER"));

}  // namespace
