#pragma once
// The station editor's and the type list's tests share this fixture: a contest in real table
// files, the station list loaded from them, recorders of messages and questions, and helpers
// that type into the editor's fields with real keys.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/KitSlots.h"
#include "core/KvrInf.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"
#include "stations/StationsSlots.h"
#include "stations/StcEdt.h"
#include "stations/StcLst.h"

#include "platform/ui/Keys.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <ostream>

// Texts print as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace kvr::edtest {

namespace key = ui::key;
using db::Value;

constexpr int Cnt = 2;

// A station row of any contest.
inline void Station(int cnt, int idx, const Value& typ, int hrzRct, float hrzPrc, int vtcRct,
                    float vtcPrc, float lft = 45, float rgt = -45, float vtc = 0,
                    int dst = 100) {
    test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                               {{"cnt_index", cnt}, {"stc_index", idx}, {"stc_typ", typ},
                                {"hrz_rct", hrzRct}, {"hrz_prc", hrzPrc}, {"vtc_rct", vtcRct},
                                {"vtc_prc", vtcPrc}, {"lft_stc", lft}, {"rgt_stc", rgt},
                                {"vtc_lnc", vtc}, {"dst_lnc", dst}});
}

// The stations of contest cnt stored in kvr_stc.
inline int StoredStations(int cnt) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM kvr_stc WHERE cnt_index = %1").arg(cnt));
    return int(r->Field(0).toInt());
}

// The texts of a station line, field by field.
inline QStringList LineFields(const QString& line) {
    QStringList f;
    for (int k = 1; k <= 10; ++k) f << StcLineField(line, k);
    return f;
}

// The rows of kvr_stc as text ("cnt stc typ hrct hprc vrct vprc lft rgt vtc dst"), file order.
inline QStringList StationRows() {
    QStringList rows;
    db::RecordsetPtr r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT cnt_index, stc_index, stc_typ, hrz_rct, hrz_prc, vtc_rct, "
                       "vtc_prc, lft_stc, rgt_stc, vtc_lnc, dst_lnc FROM kvr_stc"));
    for (; !r->Eof(); r->MoveNext()) {
        QStringList f;
        for (int i = 0; i < 11; ++i) f << r->Field(i).toString();
        rows << f.join(QLatin1Char(' '));
    }
    return rows;
}

// Notes every text a window's hover code writes into its panel while it lives (the windows
// are the program's one instances: their writer is put back afterwards).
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

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        db_ = std::make_unique<test::TempDatabase>();
        IdxCnt = Cnt;
        test::SteppingClock(0.05);
        rec_.answer = [this] { return answer_; };
        // The check plan opens modal above the editor: each showing is written down (with the
        // left reading of the edited station as the plan saw it) and closed again.
        planCloser_.setInterval(10);
        QObject::connect(&planCloser_, &QTimer::timeout, [this] {
            const auto& modal = ui::Host::Get().ModalForms();
            if (modal.empty() || modal.back()->Caption() != QLatin1String("STC_LOK")) return;
            plans_.push_back(LftStc);
            modal.back()->Unload();
        });
        planCloser_.start();
        StationsCalls().cntClcFlights = [this] {
            recalcs_ << (STC_EDT().IsLoaded() ? QStringLiteral("editor open")
                                              : QStringLiteral("editor closed"));
        };
    }
    void TearDown() override {
        planCloser_.stop();
        if (STC_LST().IsLoaded()) STC_LST().Unload();
        if (STC_EDT().IsLoaded()) STC_EDT().Unload();
        db_.reset();
    }

    // Empty tables again (the old ones closed first: closing them lets ObjDbs go).
    void FreshDatabase() {
        db_.reset();
        db_ = std::make_unique<test::TempDatabase>();
    }
    // Contest Cnt with n stations of type "T" (90, 0.1, 90, 0.1), loaded into the list.
    void Stations(int n, bool load = true) {
        test::InsertStations(Cnt, n);
        if (load) StcCtrLodList();
    }

    StcEdt& Open(const char* mode) {
        ModEdt = QString::fromLatin1(mode);
        StcEdt& e = STC_EDT();
        e.Show();
        uitest::Settle();
        return e;
    }
    // Gives field i the keyboard focus by a click and types text over what it held.
    void TypeInto(StcEdt& e, int i, const QString& text) {
        ui::TextBox& box = e.InpTxt[i];
        uitest::Click(box.Widget(), 30, 60);
        uitest::Settle();
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
        if (!box.Text().isEmpty()) uitest::Key(e, key::Delete);
        uitest::Type(e, text);
    }
    // Types the readings and the distance of a sound station into fields 7 to 10.
    void TypeReadings(StcEdt& e, const QString& lft = "45", const QString& rgt = "-45",
                      const QString& vtc = "0", const QString& dst = "120") {
        TypeInto(e, 7, lft);
        TypeInto(e, 8, rgt);
        TypeInto(e, 9, vtc);
        TypeInto(e, 10, dst);
    }
    QStringList Fields(StcEdt& e) {
        QStringList f;
        for (int k = 1; k <= 10; ++k) f << e.Text(k);
        return f;
    }
    // Shows the editor as the stations window does (modal, then what follows its closing) and
    // acts inside it.
    void RunEditor(const char* mode, const std::function<void(StcEdt&)>& inside) {
        ModEdt = QString::fromLatin1(mode);
        wintest::WhileModal(STC_EDT(), ShowStcEdt, [&] { inside(STC_EDT()); });
    }
    // Closes the info window as soon as it shows, noting the tag it was asked for.
    void CloseInfoSoon() {
        QTimer::singleShot(0, [this] {
            tags_ << TagInf;
            KVR_INF().SendKey(key::Escape, 0);
        });
    }

    std::unique_ptr<test::TempDatabase> db_;
    test::Recorder rec_;
    QString answer_ = QStringLiteral("-");
    QStringList recalcs_, tags_;
    std::vector<StcArray<float>> plans_;  // LftStc as each showing of the check plan found it
    QTimer planCloser_;
};

}  // namespace kvr::edtest
