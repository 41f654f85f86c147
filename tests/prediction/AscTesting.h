#pragma once
// The prediction window in a temporary home: its files, a fresh window started as the program
// starts it, and the message panel answered when it waits.
#include "common/ProgramTesting.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "prediction/Ascents.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <memory>

namespace kvr::asctest {

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(b);
}

// Samples of equal thrust as an engine file holds them.
inline QByteArray Samples(int n, int mN) {
    QByteArray t = "PWR_DIA =";
    for (int i = 0; i < n; ++i) t += " " + QByteArray::number(mN) + " ";
    return t + " [mN per 0.01 sec]";
}

inline QByteArray EngineFile(const QByteArray& typ, const QByteArray& pwr, const QByteArray& more) {
    return "[ASCENTS-ENGINES]\r\nENG_TYP = " + typ + "\r\nSCN_DTM = 01.02.2024\r\nSCN_TIM = 10:00:00\r\n" + more +
           pwr + "\r\n";
}

// The own engine: 50 samples of 5000 mN, 2 s delay, 20/10/8 g.
inline QByteArray OwnEngine(const QByteArray& typ = "T5-2") {
    return EngineFile(typ, Samples(50, 5000),
                      "NOM_IMP = 2.5 Ns\r\nDIA_IMP = 2.5 Ns\r\nMAX_PWR = 5 N\r\nTIM_WRK = .5 s\r\n"
                      "TIM_DLY = 2 s\r\nENG_WGT = 20 g\r\nPRP_WGT = 10 g\r\nEMT_WGT = 8 g\r\n");
}

inline QByteArray OneStageModel(const QByteArray& name, const QByteArray& engine, const QByteArray& extra = "") {
    return "[ASCENTS-MODELS]\r\nMDL_NAM = " + name +
           "\r\nDEF_DTM = 02.02.2024\r\nDEF_TIM = 11:00:00\r\nPCT_FNM = SYMBOL\r\nNBR_STG = 1\r\n"
           "HGH_MSR = 0 m\r\nHGH_EJC = 0 m\r\n\r\nWGT_ST1 = 40 g\r\nCWW_ST1 = 0\r\nENG_ST1 = " +
           engine + "\r\nDLY_ST1 = 0\r\n" + extra + "\r\n";
}

// A home with the program's file and its three directories.
struct AscHome {
    test::ProgramHome home{QStringList{QStringLiteral("ASC_PR.EXE")}};
    AscHome() {
        for (const char* d : {"MODELS", "ENGINES", "DIAGS"}) QDir(home.path()).mkdir(QLatin1String(d));
    }
    QString file(const QString& rel) const { return home.file(rel); }
    void put(const QString& rel, const QByteArray& b) const { WriteBytes(file(rel), b); }
};

// Answers every message panel that waits: notes its text and dismisses it by a key.
struct MessageAnswers {
    QStringList seen;
    QTimer timer;
    explicit MessageAnswers(ASCENTS& f) {
        QObject::connect(&timer, &QTimer::timeout, [this, &f] {
            if (!f.MsgPct.Visible() || f.MsgTmr.Interval() != 0) return;
            seen << f.MsgTxt;
            uitest::Key(f, 13);
            if (f.MsgPct.Visible()) f.HideMessage();
        });
        timer.start(5);
    }
};

// A window started as the program starts it, in the current directory.
inline std::unique_ptr<ASCENTS> StartWindow() {
    auto f = std::make_unique<ASCENTS>();
    f->Load();
    f->AscLodForm();
    uitest::Settle();
    return f;
}

}  // namespace kvr::asctest
