// Texts of any length in the settings file and the info file: every message and info window
// that shows them stands on the screen, holds at most the lines it has room for, and closes on
// a key.
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"
#include "core/DataBase.h"
#include "core/IniFile.h"
#include "core/KvrInf.h"
#include "core/KvrStp.h"
#include "core/Messages.h"
#include "core/NoticeLayout.h"
#include "kvrad/IniProgram.h"

#include <gtest/gtest.h>

using namespace kvr;
using wintest::WhileModal;

namespace {

constexpr int Lengths[] = {10, 10000, 1000000};

struct Seen {
    int left = 0, top = 0, width = 0, height = 0;
    int lines = 0;
    QString lastLine;
    bool closedByKey = false;
};

bool OnScreen(const Seen& s) {
    return s.left >= 0 && s.top >= 0 && s.left + s.width <= wintest::ScreenW &&
           s.top + s.height <= wintest::ScreenH && s.width > 0 && s.height > 0;
}

// Every message goes to the real message window, which is looked at and closed by Enter.
struct RealMessages {
    std::vector<Seen> seen;
    QStringList texts;
    RealMessages() {
        KitCalls().showMessage = [this] {
            texts << TxtMsg.left(200);
            Seen s;
            KvrStp& stp = KVR_STP();
            WhileModal(stp, ShowKvrStp, [&] {
                s.left = stp.Left();
                s.top = stp.Top();
                s.width = stp.Width();
                s.height = stp.Height();
                s.lines = int(stp.Lines().lines.size());
                s.lastLine = stp.Lines().lines.isEmpty() ? QString() : stp.Lines().lines.last();
                uitest::Key(stp, ui::key::Return);
                s.closedByKey = !stp.IsLoaded();
            });
            seen.push_back(s);
        };
    }
};

class LongTexts : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
    void TearDown() override { ObjDbs.reset(); }
    test::ProgramHome home_;
};

TEST_F(LongTexts, SettingsOfAnyLengthGiveMessagesOnTheScreenThatAKeyCloses) {
    for (const char* key : {"DBS_KVR", "LNG_KVR"}) {
        for (const int n : Lengths) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(n));
            wintest::FreshScreen();
            HomKvr = home_.path();
            const QByteArray value(n, 'x');
            home_.WriteIni(QByteArray(key) + " = " + value + "\r\n");
            RealMessages messages;
            LodIniFile();
            ASSERT_TRUE(TxtMsg.isEmpty());
            // Longer than a path or a code can be: read as missing, and never shown.
            if (n > IniValueLimit) {
                EXPECT_EQ(qstrcmp(key, "DBS_KVR") == 0 ? DbsKvr : LngKvr,
                          qstrcmp(key, "DBS_KVR") == 0 ? QString() : QStringLiteral("GER"));
            }
            IniCheckInfoFile();
            OpnDataBase();
            EXPECT_GE(StsDbs, 1);
            ASSERT_FALSE(messages.seen.empty());
            for (const Seen& s : messages.seen) {
                EXPECT_TRUE(OnScreen(s)) << s.left << "," << s.top << " " << s.width << "x"
                                         << s.height;
                EXPECT_TRUE(s.closedByKey);
                EXPECT_LE(s.lines, NoticeMaxLines);
            }
            for (const QString& t : messages.texts) {
                if (n > IniValueLimit) {
                    EXPECT_FALSE(t.contains(QStringLiteral("xxxx"))) << qPrintable(t);
                }
            }
            ObjDbs.reset();
            QDir(home_.file(QStringLiteral("DATA"))).removeRecursively();
        }
    }
}

TEST_F(LongTexts, AMessageBeyondItsLinesEndsWithAnEllipsisLine) {
    // A path as long as a settings value may be, and a text far longer than any.
    for (const int n : {IniValueLimit, 1000000}) {
        SCOPED_TRACE(n);
        RealMessages messages;
        TxtMsg = QStringLiteral("Path for KVR-DataBase  [") + QString(n, QLatin1Char('y')) +
                 QStringLiteral("]  not found.");
        ShowMessage();
        ASSERT_EQ(messages.seen.size(), 1u);
        const Seen& s = messages.seen[0];
        EXPECT_EQ(s.lines, NoticeMaxLines);
        EXPECT_EQ(s.lastLine, QString(QChar(0x2026)));
        EXPECT_EQ(s.height, 600 + 300 * NoticeMaxLines + 300);
        EXPECT_TRUE(OnScreen(s));
        EXPECT_TRUE(s.closedByKey);
    }
    // Exactly the lines the window holds: all of them, no ellipsis.
    KvrStp& stp = KVR_STP();
    NoticeFontCheck(stp);
    QString text;
    NoticeText t;
    while ((t = NoticeWrap(stp, text, StpLineWidth, false)).lines.size() < NoticeMaxLines)
        text += QStringLiteral("Ergebnis ");
    EXPECT_EQ(NoticeWrapAtMost(stp, text, StpLineWidth, false, NoticeMaxLines).lines, t.lines);
    text += QString(200, QLatin1Char('z'));
    const NoticeText capped = NoticeWrapAtMost(stp, text, StpLineWidth, false, NoticeMaxLines);
    ASSERT_EQ(capped.lines.size(), NoticeMaxLines);
    EXPECT_EQ(capped.lines.mid(0, NoticeMaxLines - 1), t.lines.mid(0, NoticeMaxLines - 1));
    EXPECT_EQ(capped.lines.last(), NoticeMoreLine());
}

// The unbounded wrap gives the same lines as a plain walk over every prefix, on texts with
// blanks, long words and blank runs, and one and many lines.
TEST_F(LongTexts, TheWrapBreaksWhereTheWalkOverEveryPrefixBreaks) {
    KvrStp& stp = KVR_STP();
    const auto reference = [&](const QString& text, bool both) {
        QStringList lines;
        QString rest = text;
        const auto trim = [both](QString r) {
            while (r.startsWith(QLatin1Char(' '))) r.remove(0, 1);
            while (both && r.endsWith(QLatin1Char(' '))) r.chop(1);
            return r;
        };
        while (stp.TextWidth(rest) > 6000) {
            int cut = -1;
            for (int p = rest.size() - 1; p >= 1 && cut < 0; --p)
                if (rest[p - 1] == QLatin1Char(' ') && stp.TextWidth(rest.left(p)) < 6000)
                    cut = p;
            if (cut < 0) {
                cut = 1;
                while (cut + 1 < rest.size() && stp.TextWidth(rest.left(cut + 1)) < 6000) ++cut;
            }
            lines << rest.left(cut);
            rest = trim(rest.mid(cut));
        }
        if (!trim(rest).isEmpty()) lines << trim(rest);
        return lines;
    };
    const QString texts[] = {
        QStringLiteral("- Access Failed -"),
        QString(3, QLatin1Char(' ')) + QString(40, QLatin1Char('w')) + QStringLiteral("   Ende  "),
        QStringLiteral("Ein Wort ") + QString(500, QLatin1Char('L')) + QStringLiteral(" und mehr"),
        QStringLiteral("Zeile   mit    vielen     Blanks ").repeated(30),
        QStringLiteral("a ").repeated(400) + QStringLiteral("    "),
    };
    for (const QString& text : texts)
        for (const bool both : {false, true})
            EXPECT_EQ(NoticeWrap(stp, text, 6000, both).lines, reference(text, both))
                << qPrintable(text.left(40)) << " " << both;
}

// The info window with help texts of every length: on the screen, at most as wide as the
// screen, the text wrapped inside it, and closed by a key.
TEST_F(LongTexts, HelpTextsOfAnyLengthGiveAnInfoWindowOnTheScreen) {
    HomKvr = home_.path();
    LngKvr = QStringLiteral("ENG");
    for (const int n : Lengths) {
        SCOPED_TRACE(n);
        QString text;
        while (text.size() < n) text += QStringLiteral("Help text, with words: and more! ");
        text.truncate(n);
        test::writeBytes(home_.file(QStringLiteral("KVR_INFO.ENG")),
                         "[01010248]\r\nTitle\r\n" + text.toLatin1() + "\r\n");
        TagInf = QStringLiteral("01010248");
        LftInf = 0;
        KvrInfForm& inf = KVR_INF();
        Seen s;
        WhileModal(inf, ShowInfoWindow, [&] {
            s.left = inf.Left();
            s.top = inf.Top();
            s.width = inf.Width();
            s.height = inf.Height();
            const InfoLayout& L = inf.Layout();
            for (const InfoTextLine& l : L.lines) {
                if (!l.empty) {
                    EXPECT_LT(l.width, L.b) << qPrintable(l.text);
                }
            }
            s.lastLine = L.lines.size() > 1 ? L.lines[L.lines.size() - 2].text : QString();
            uitest::Key(inf, ui::key::Return);
            s.closedByKey = !inf.IsLoaded();
        });
        EXPECT_EQ(inf.Title(), QStringLiteral("Title"));
        EXPECT_TRUE(OnScreen(s)) << s.left << "," << s.top << " " << s.width << "x" << s.height;
        EXPECT_TRUE(s.closedByKey);
        if (n >= 100000) {
            EXPECT_EQ(s.lastLine, NoticeMoreLine());
        } else if (n == 10) {
            EXPECT_EQ(s.lastLine, text);
        }
    }
}

}  // namespace
