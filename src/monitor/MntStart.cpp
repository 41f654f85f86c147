/*
 * Takes the monitor from program start to an open database in two stages. MntIniProgram finds the
 * home directory and reads KVR.INI into the shared globals, and must run first, because
 * MntOpnDataBase resolves DbsKvr against HomKvr. A failure in the first stage ends the program;
 * one in the second is shown and leaves OpnDbs at 0, so that the connection can be tried again.
 */
#include "MntStart.h"

#include "monitor/MntState.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "platform/base/ProgramState.h"
#include "platform/files/FileSys.h"
#include "platform/files/Home.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Env.h"

#include <QDir>

#include <cmath>

namespace kvr::mnt {

namespace {

// Whether the trailing backslash of the DBS_KVR value has been taken off: only once for the
// value read, not again at every reconnection.
bool g_dbsTrimmed = false;
const StateReset kReset{[] { g_dbsTrimmed = false; }};

[[noreturn]] void SayAndEnd(const QString& text) {
    ShowMessage(text);
    ui::EndProgram(0);
}

}  // namespace

void MntIniProgram() {
    const QString home = FindHomeDir(QLatin1String(KvrWatchPattern));
    if (home.isEmpty()) SayAndEnd(QStringLiteral("- So Sorry! - KVR-HomeDirectory not found -"));
    QDir::setCurrent(home);
    // Read back from the current directory, so that HomKvr is absolute even when the search gave a
    // relative path.
    HomKvr = QDir::cleanPath(QDir::current().absolutePath());

    const QString ini = FindFile(HomKvr, QStringLiteral("KVR.INI"));
    // A file that is missing and one that cannot be read both end as nullopt and give the same
    // message.
    const std::optional<QString> text =
        ini.isEmpty() || !FileExists(ini) ? std::nullopt : ReadTextFile(ini);
    if (!text) SayAndEnd(QStringLiteral("- So Sorry! - File KVR.INI not found -"));
    const QString section = GetIniSection(*text, QStringLiteral("KVR"));
    if (section.isEmpty()) SayAndEnd(QStringLiteral("- So Sorry! - File KVR.INI is invalid -"));
    DbsKvr = GetIniValue(section, QStringLiteral("DBS_KVR"));
    // A newly read value may end in a separator again, so the trimming is due once more.
    g_dbsTrimmed = false;
    LngKvr = GetIniValue(section, QStringLiteral("LNG_KVR"));
    if (LngKvr.isEmpty()) LngKvr = QStringLiteral("GER");

    IdxCnt = 0;  // no contest on the board before the first complete load
    // PiHalf has full double precision while Pi and PiTwo stop at 14 decimals, so 2 * PiHalf and
    // Pi are not equal.
    PiHalf = 2 * std::atan(1.0);
    Pi = 3.14159265358979;
    PiTwo = 6.28318530717958;
}

void MntClsDataBase() {
    ObjRst.reset();
    try {
        ObjDbs.reset();
    } catch (...) {
    }
    ObjDbs = nullptr;
    OpnDbs = 0;
}

void MntOpnDataBase() {
    OpnDbs = 0;
    // One separator is cut: "C:\DATA\" becomes "C:\DATA". A lone "\" stays, since cutting it would
    // leave an empty path.
    if (!g_dbsTrimmed && DbsKvr.size() > 1 &&
        (DbsKvr.endsWith(QLatin1Char('\\')) || DbsKvr.endsWith(QLatin1Char('/'))))
        DbsKvr.chop(1);
    g_dbsTrimmed = true;
    if (DbsKvr.isEmpty()) {
        ShowMessage(QStringLiteral("Path for KVR-DataBase in KVR.INI not set."));
        return;
    }
    const QString dir = DbsDirectory(DbsKvr, HomKvr);
    if (dir.isEmpty() || !DirExists(dir)) {
        ShowMessage(QStringLiteral("Path for KVR-DataBase [") + DbsKvr +
                    QStringLiteral("] not found."));
        return;
    }
    // The old connection is closed only after the path has passed its checks; the returns above
    // leave ObjDbs as it was.
    MntClsDataBase();
    try {
        // A reader: it never takes the writer's lock nor rolls back a writer's journal.
        ObjDbs = db::Database::Open(dir, QStringLiteral("dbase iv"), true);
    } catch (const std::exception& e) {
        ObjDbs = nullptr;
        ShowMessage(DbsErrorText(e));
        return;
    }
    // With a table missing, ObjDbs stays set while OpnDbs stays 0: OpnDbs, not the pointer, tells
    // whether the database can be used.
    for (const char* table : {"KVR_CNT.DBF", "KVR_CMP.DBF", "KVR_FLY.DBF"}) {
        const QString name = QString::fromLatin1(table);
        const QString f = FindFile(dir, name);
        if (f.isEmpty() || !FileExists(f)) {
            ShowMessage(QStringLiteral("KVR-DataBase in [") + DbsKvr +
                        QStringLiteral("] is corrupt.") + QStringLiteral("  DataBase-Table ") +
                        name + QStringLiteral(" not found."));
            return;
        }
    }
    OpnDbs = 1;
}

}  // namespace kvr::mnt
