#pragma once
// The import window's tests share this fixture: drive A: with contest data files made by the
// export's writer from contests of a database of their own, the program's database in real
// table files, recorders of messages and questions, and the window shown as the contest list
// shows it.
#include "contests_file/ContestFixtures.h"

#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "contests/CntImp.h"
#include "contests/ContestFile.h"
#include "core/Colours.h"
#include "core/HoverCodes.h"
#include "core/KvrInf.h"

#include "platform/files/Numbers.h"

#include "platform/ui/Keys.h"

#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace kvr::imptest {

using namespace cnttest;
namespace key = ui::key;

// Notes every text the window's hover code writes into its panel while it lives.
class HoverTexts {
public:
    explicit HoverTexts(HoverCode& h) : hover_(h), write_(h.write) {
        hover_.write = [this](const QString& t) {
            texts << t;
            if (write_) write_(t);
        };
    }
    ~HoverTexts() { hover_.write = write_; }
    HoverTexts(const HoverTexts&) = delete;
    HoverTexts& operator=(const HoverTexts&) = delete;
    QStringList texts;

private:
    HoverCode& hover_;
    std::function<void(const QString&)> write_;
};

class ImportTest : public ::testing::Test {
public:
    // The contest data file of the rows `fill` puts into a database of their own (contest cnt).
    static QByteArray FileOf(int cnt, const std::function<void()>& fill) {
        QTemporaryDir dir;
        const QString program = ObjDbs ? ObjDbs->Directory() : QString();
        TempDatabase::MakeTables(dir.path(), {});
        ObjDbs = db::Database::Open(dir.path());
        fill();
        const CntFileText t = WrtCntFile(cnt);
        ObjDbs.reset();
        if (!program.isEmpty()) ObjDbs = db::Database::Open(program);
        EXPECT_TRUE(t.refusal.isEmpty());
        return t.bytes;
    }

protected:
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        drive_ = std::make_unique<DriveHome>();
        db_ = std::make_unique<TempDatabase>();
        StsDbs = 2;
        test::SteppingClock(0.05);
        rec_.answer = [this] {
            if (onQuestion) onQuestion();
            return answer_;
        };
    }
    void TearDown() override {
        if (CNT_IMP().IsLoaded()) CNT_IMP().Unload();
        db_.reset();
        drive_.reset();
    }
    // A fresh start for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
        rec_.messages.clear();
        rec_.questions.clear();
        answer_ = QStringLiteral("-");
    }

    // The file of FullContest (Spring Cup, S6A, 14.05.2005, Field).
    static QByteArray SpringCup(const Value& titel = "Spring Cup") {
        return FileOf(9, [&] { FullContest(9, titel); });
    }
    void OnA(const QString& name, const QByteArray& bytes) {
        test::writeBytes(drive_->onA(name), bytes);
    }

    // Shows the window as the contest list does (IdxImp 0 first) and acts inside it.
    void InWindow(const std::function<void(CntImp&)>& inside) {
        ran_ = false;
        IdxImp = -1;
        wintest::WhileModal(CNT_IMP(), ShowCntImp, [&] {
            ran_ = true;
            inside(CNT_IMP());
            if (CNT_IMP().IsLoaded()) uitest::Key(CNT_IMP(), key::Escape);
        });
        uitest::Settle();
    }
    static QStringList Lines(CntImp& w) {
        QStringList out;
        for (int i = 1; i <= w.lst.NbrRec; ++i) out << w.lst.TxtRec[i];
        return out;
    }
    static QString Line(const QString& path, const char* dtm, const char* description) {
        return path + QChar(char16_t(20)) + QString::fromLatin1(dtm) + QChar(char16_t(9)) +
               QString::fromUtf8(description);
    }
    // Closes the info window as soon as it shows, noting the tag it was asked for.
    void CloseInfoSoon() {
        QTimer::singleShot(0, [this] {
            tags_ << TagInf;
            KVR_INF().SendKey(key::Escape, 0);
        });
    }
    // Gives the directory box the focus by a click and types over what it held.
    static void TypeDirectory(CntImp& w, const QString& text) {
        uitest::Click(w.InpTxt.Widget(), 60, 60);
        uitest::Settle();
        w.InpTxt.SetSelStart(0);
        w.InpTxt.SetSelLength(int(w.InpTxt.Text().size()));
        if (!w.InpTxt.Text().isEmpty()) uitest::Key(w, key::Delete);
        uitest::Type(w, text);
    }
    // Rows of contest cnt in a table.
    static int Rows(const char* table, int cnt) {
        db::RecordsetPtr r = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cnt_index = %2")
                .arg(QLatin1String(table))
                .arg(cnt));
        return int(r->Field(0).toInt());
    }

    std::unique_ptr<DriveHome> drive_;
    std::unique_ptr<TempDatabase> db_;
    test::Recorder rec_;
    QString answer_ = QStringLiteral("-");
    std::function<void()> onQuestion;
    QStringList tags_;
    bool ran_ = false;
};

}  // namespace kvr::imptest
