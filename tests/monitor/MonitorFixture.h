#pragma once
// A home of the result monitor for the tests: the program's file, KVR.INI naming the database
// directory DATA, the seven tables made there and KVR.MNT; the message window recorded and the
// end of the program thrown.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/WindowTesting.h"
#include "monitor/MntCtr.h"
#include "monitor/MntLoad.h"
#include "monitor/MntStart.h"
#include "monitor/MntState.h"

#include <gtest/gtest.h>

// Texts in the failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvr::test {

// The character that closes field k of a list line.
inline QString Fc(int k) { return QString(QChar(k)); }

// A stored flight of competitor `cmp`; a negative height stores Null in the numbers.
inline void InsertFlight(int cnt, int cmp, int fly, const char* sts, int hgh, int err = 2,
                         int xxx = 100, int zzz = 50) {
    std::vector<std::pair<QString, db::Value>> v{
        {"cnt_index", cnt}, {"cmp_index", cmp}, {"fly_index", fly}, {"sts", sts}};
    if (hgh >= 0) {
        v.push_back({"hgh", hgh});
        v.push_back({"err", err});
        v.push_back({"xxx", xxx});
        v.push_back({"zzz", zzz});
    }
    TempDatabase::insert(QStringLiteral("kvr_fly"), v);
}

inline void InsertCompetitor(int cnt, int cmp, const char* name, const char* add, int result,
                             int place) {
    TempDatabase::insert(QStringLiteral("kvr_cmp"),
                         {{"cnt_index", cnt}, {"cmp_index", cmp}, {"name", name},
                          {"name_add", add}, {"result", result}, {"place", place}});
}

class MonitorHome : public ::testing::Test {
public:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(wintest::ScreenW, wintest::ScreenH);
        ThrowOnProgramEnd();
        SteppingClock(1);  // the page pause passes at once
        home_ = std::make_unique<ProgramHome>(QStringList{QStringLiteral("KVRWATCH.EXE")});
        home_->WriteIni("DBS_KVR=DATA\r\nLNG_KVR=ENG");
    }
    void TearDown() override {
        mnt::MntClsDataBase();
        home_.reset();
    }
    QString Data() const { return home_->file(QStringLiteral("DATA")); }
    void Tables(const std::function<void()>& fill) { TempDatabase::MakeTables(Data(), fill); }
    void Mnt(const QByteArray& text) { writeBytes(home_->file(QStringLiteral("KVR.MNT")), text); }
    // The settings and the database as the program's start finds them.
    void Start() { mnt::MntIniProgram(); }
    // One load as the board runs it; the text it leaves.
    QString Load() {
        mnt::MntLodContest(mnt::MNT_CTR().RecLstPct, {});
        const QString t = TxtMsg;
        TxtMsg.clear();
        return t;
    }
    // A writer beside the monitor (as Kvr_ad is).
    void Write(const QString& sql) {
        auto w = db::Database::Open(Data(), QStringLiteral("dBase 5.0"));
        w->Execute(sql);
    }

    std::unique_ptr<ProgramHome> home_;
    Recorder messages;
};

}  // namespace kvr::test
