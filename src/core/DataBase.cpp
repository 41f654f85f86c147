/*
 * Finds a directory for the database, opens it into the shared ObjDbs and decides from the table
 * files found whether to create the set, read it or refuse it. One static schema drives creation,
 * counting and the recognition of a half-made set, so these cannot disagree about the tables.
 * Start-up runs in a fixed order: settle the directory, clear an interrupted creation, open,
 * count, then create or look for contests. Messages travel through the shared TxtMsg, and failures
 * reach the user as text taken from the exception.
 */
#include "DataBase.h"

#include "core/Language.h"
#include "KitSlots.h"
#include "Globals.h"
#include "Messages.h"
#include "platform/dbase/Journal.h"
#include "platform/files/FileSys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <exception>

namespace kvr {

using db::ColType;

namespace {

// Size matters for the Text columns, which pass their length; the other types leave it at 0.
db::ColumnDef col(const char* name, ColType type, int size = 0) {
    return {QLatin1String(name), type, size};
}

constexpr ColType I = ColType::Integer;
constexpr ColType L = ColType::Long;
constexpr ColType S = ColType::Single;

// CrtKvrTables creates the tables in the order of this list and makes one index per column named
// in the second part. The names there must match columns of the same table.
std::vector<SchemaTable> buildSchema() {
    std::vector<SchemaTable> t;
    t.push_back({{QStringLiteral("kvr_cnt"),
                  {col("cnt_index", I), col("titel", ColType::Text, 64),
                   col("location", ColType::Text, 64), col("date", ColType::Date),
                   col("category", ColType::Text, 32), col("director", ColType::Text, 32),
                   col("jury", ColType::Text, 32), col("hrz_err", I), col("vtc_err", I),
                   col("min_duo", I), col("nbr_ign", I), col("hgh_err", I), col("xxx_obs", L),
                   col("zzz_obs", L), col("yyy_obs", L), col("wdt_foc", S), col("lft_scc", S),
                   col("top_scc", S), col("div_001", ColType::Boolean)}},
                 {"cnt_index", "titel", "date"}});
    t.push_back({{QStringLiteral("kvr_stc"),
                  {col("cnt_index", I), col("stc_index", I), col("stc_typ", ColType::Text, 10),
                   col("hrz_rct", I), col("hrz_prc", S), col("vtc_rct", I), col("vtc_prc", S),
                   col("lft_stc", S), col("rgt_stc", S), col("vtc_lnc", S), col("dst_lnc", I)}},
                 {"cnt_index", "stc_index"}});
    t.push_back({{QStringLiteral("kvr_msr"),
                  {col("cnt_index", I), col("cmp_index", I), col("fly_index", I),
                   col("stc_index", I), col("hrz_angle", S), col("vtc_angle", S)}},
                 {"cnt_index", "cmp_index", "fly_index", "stc_index"}});
    t.push_back({{QStringLiteral("kvr_clc"),
                  {col("cnt_index", I), col("cmp_index", I), col("fly_index", I),
                   col("st1_index", I), col("st2_index", I), col("hgh", I), col("hrz_err", I),
                   col("vtc_err", I), col("sts", ColType::Text, 2)}},
                 {"cnt_index", "cmp_index", "fly_index"}});
    t.push_back({{QStringLiteral("kvr_fly"),
                  {col("cnt_index", I), col("cmp_index", I), col("fly_index", I), col("xxx", I),
                   col("zzz", I), col("hgh", I), col("err", I), col("sts", ColType::Text, 2),
                   col("xxx_obs", L), col("zzz_obs", L), col("yyy_obs", L), col("wdt_foc", S),
                   col("lft_scc", S), col("top_scc", S)}},
                 {"cnt_index", "cmp_index"}});
    t.push_back({{QStringLiteral("kvr_cmp"),
                  {col("cnt_index", I), col("cmp_index", I), col("name", ColType::Text, 32),
                   col("name_add", ColType::Text, 10), col("result", I), col("place", I)}},
                 {"cnt_index", "cmp_index", "name"}});
    t.push_back({{QStringLiteral("kvr_lcd"),
                  {col("lcd", ColType::Text, 3), col("ger", ColType::Text, 32),
                   col("eng", ColType::Text, 32)}},
                 {"lcd"}});
    return t;
}


// Shows TxtMsg in the message window (which empties it).
void show(const QString& text) {
    TxtMsg = text;
    ShowMessage();
}

// Recordsets still open on the old database keep it alive until they close, so the caller
// that is handling the failure can still close them.
void replaceDatabase(db::DatabasePtr fresh) { ObjDbs = std::move(fresh); }



// Both paths are made absolute and cleaned first, so "/kvr/DATA" and "/kvr/x/../DATA" compare
// equal. This is a comparison of text: links are not resolved and case counts.
bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

}  // namespace

const std::vector<SchemaTable>& KvrSchema() {
    // Built on the first call and kept until the program ends, so the pointers that KvrSchemaTable
    // hands out stay valid.
    static const std::vector<SchemaTable> schema = buildSchema();
    return schema;
}

const SchemaTable* KvrSchemaTable(const QString& name) {
    for (const SchemaTable& t : KvrSchema())
        if (t.def.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const std::vector<NationRow>& KvrNations() {
    static const std::vector<NationRow> rows = {
        {"CHN", "China", "China"},
        {"CZE", "Tschechien", "Czech Republik"},
        {"ESP", "Spanien", "Spain"},
        {"GBR", "Großbritannien", "United Kingdom"},
        {"GER", "Deutschland", "Germany"},
        {"ITA", "Italien", "Italy"},
        {"LAT", "Lettland", "Latvia"},
        {"LTU", "Litauen", "Lithunia"},
        {"MAC", "Mazedonien", "Macedonia"},
        {"NED", "Niederlande", "Netherlands"},
        {"POL", "Polen", "Poland"},
        {"ROM", "Rumänien", "Romania"},
        {"RUS", "Russland", "Russia"},
        {"SLO", "Slovenien", "Slovenia"},
        {"SVK", "Slovakei", "Slovakia"},
        {"UKR", "Ukraine", "Ukraine"},
        {"USA", "Vereinigte Staaten von Amerika", "U.S.A"},
        {"YUG", "Jugoslawien", "Yugoslavia"},
    };
    return rows;
}

// The directory passes only if the file can be deleted again as well as created.
bool DbsWriteTest(const QString& dir) {
    QFile probe(JoinPath(dir, QStringLiteral("QQQ.DIR")));
    if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        probe.close();
        return probe.remove();
    }
    // The exclusive open failed. If no such file exists, the directory itself refuses new files;
    // if one does, the failure may be due to the name alone, so the test is repeated under a
    // unique name.
    if (!QFileInfo::exists(probe.fileName())) return false;
    QTemporaryFile unique(JoinPath(dir, QStringLiteral("QQQ_XXXXXX.DIR")));
    if (!unique.open()) return false;
    unique.close();
    return unique.remove();
}

// The reset stands outside the try, so ObjRst is empty afterwards even when the close throws.
// Calling this with nothing open does nothing.
void CloseSharedRecordset() {
    if (!ObjRst) return;
    try {
        if (ObjRst->IsOpen()) ObjRst->Close();
    } catch (...) {
    }
    ObjRst.reset();
}

QString DbsErrorText(const std::exception& e) {
    if (auto d = dynamic_cast<const db::DbError*>(&e)) return d->text();
    return QString::fromLocal8Bit(e.what());
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Rethrowing is the
// way to get at the type again and reach the overload above.
QString DbsErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DbsErrorText(e);
    } catch (...) {
        return {};
    }
}

QString DbsDirectory(const QString& dbsKvr, const QString& homKvr) {
    const DrivePath d = MapDrive(dbsKvr, homKvr);
    if (d.isDrive && !d.available) return {};
    QString path = d.path;
    // With the home directory "/home/kvr", the text "DATA" becomes "/home/kvr/DATA"; an absolute
    // path passes unchanged apart from the cleaning.
    if (QDir::isRelativePath(path)) path = JoinPath(homKvr, path);
    return QDir::cleanPath(path);
}

DbsProbe ProbeDbsDirectory(const QString& dbsKvr, const QString& homKvr) {
    DbsProbe p;
    // Only a drive path on A: or B: names a floppy; a POSIX path has no drive to refuse.
    const DrivePath drive = MapDrive(dbsKvr, homKvr);
    if (drive.isDrive) p.drive = drive.letter;
    // Tested before availability, so A: and B: are refused even when the letter maps to a
    // directory. The path stays empty in this case.
    if (drive.isDrive && (drive.letter == QLatin1Char('A') || drive.letter == QLatin1Char('B'))) {
        p.place = DbsPlace::FloppyDrive;
        return p;
    }
    if (drive.isDrive && !drive.available) {
        p.place = DbsPlace::NoDrive;
        return p;
    }
    p.path = DbsDirectory(dbsKvr, homKvr);
    // Existence is checked before writing, because the write test also fails in a missing
    // directory and would report it as write-protected.
    if (p.path.isEmpty() || !DirExists(p.path))
        p.place = DbsPlace::NotFound;
    else if (!DbsWriteTest(p.path))
        p.place = DbsPlace::WriteProtected;
    else
        p.place = DbsPlace::Usable;
    return p;
}

// OpnDataBase reads the count in three ways: 0 means a new database, the size of the schema a
// complete one, and anything between, such as 6 of 7, a damaged one.
int CountKvrTables(const QString& dir) {
    int present = 0;
    for (const SchemaTable& t : KvrSchema()) {
        const QString f = FindFile(dir, t.fileName());
        if (!f.isEmpty() && FileExists(f)) ++present;
    }
    return present;
}

void CrtDataBase() {
    if (!ObjDbs) {
        StsDbs = 0;
        TxtMsg = QStringLiteral("KVR-DataBase in  [") + DbsKvr +
                 QStringLiteral("]  could not be created: no database is open.");
        return;
    }
    // CrtKvrTables has already put the reason into TxtMsg when it returns false, so nothing is
    // written here.
    StsDbs = CrtKvrTables(*ObjDbs, DbsKvr) ? 1 : 0;
}

void (*KvrCreationStepHook)(int step) = nullptr;

bool IsInterruptedCreation(const QString& dir) {
    const QDir d(NativePath(dir));
    // Hidden entries must be listed: a table being written is called, for example,
    // ".KVR_CNT.DBF.new", and the leading dot hides it on Unix systems. Subdirectories are listed
    // too, so that they can rule the directory out.
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Without the mark, a directory holding only tables counts as a real database and must not be
    // cleared.
    if (!entries.contains(QLatin1String(KvrCreationMark), Qt::CaseInsensitive)) return false;
    for (const QString& e : entries) {
        bool ours = e.compare(QLatin1String(KvrCreationMark), Qt::CaseInsensitive) == 0 ||
                    e.compare(QLatin1String(db::kJournalName), Qt::CaseInsensitive) == 0;
        for (const SchemaTable& t : KvrSchema()) {
            // A table, or the file a table is written to before it takes its name.
            ours = ours || e.compare(t.fileName(), Qt::CaseInsensitive) == 0 ||
                   e.compare(QLatin1Char('.') + t.fileName() + QStringLiteral(".new"),
                             Qt::CaseInsensitive) == 0;
        }
        // One foreign file, or a directory under a known name, is enough to say no. This protects
        // other data, because ClearInterruptedCreation deletes by listing and not by name.
        if (!ours || !QFileInfo(d.filePath(e)).isFile()) return false;
    }
    return true;
}

// Removes every file in the directory whatever its name, so call it only after
// IsInterruptedCreation has returned true for the same directory.
bool ClearInterruptedCreation(const QString& dir) {
    const QDir d(NativePath(dir));
    const QStringList files = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const auto isMark = [](const QString& e) {
        return e.compare(QLatin1String(KvrCreationMark), Qt::CaseInsensitive) == 0;
    };
    bool ok = true;
    for (const QString& e : files)
        if (!isMark(e)) ok = QFile::remove(d.filePath(e)) && ok;
    // The mark goes last: a kill in between leaves a directory that is still recognised.
    for (const QString& e : files)
        if (ok && isMark(e)) ok = QFile::remove(d.filePath(e));
    return ok;
}

// Tables that already exist are dropped and made anew, so their contents are lost. Exceptions
// derived from std::exception do not leave this method; they end in the clean-up and a false
// result.
bool CrtKvrTables(db::Database& dbs, const QString& named) {
    const QString mark = JoinPath(dbs.Directory(), QLatin1String(KvrCreationMark));
    int step = 0;
    // The hook gets the number before it is raised: 0 for the first call, then 1 to 7 in the table
    // loop, 8 and 9 after it. A new step or table shifts the later numbers.
    const auto next = [&step] {
        if (KvrCreationStepHook) KvrCreationStepHook(step);
        ++step;
    };
    try {
        next();
        // The mark stands while the set is incomplete: a start after a kill in between makes
        // the set again instead of calling the directory corrupt.
        {
            QFile m(NativePath(mark));
            if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write("KVR\r\n") != 5)
                throw db::DbError(m.errorString());
        }
        for (const SchemaTable& t : KvrSchema()) {
            next();
            try {
                dbs.DropTable(t.def.name, true);
            } catch (const std::exception&) {
                // A table that cannot be dropped shows itself when it is created.
            }
            dbs.CreateTable(t.def);
            for (const QString& c : t.indexes) dbs.CreateIndex(t.def.name, c);
        }
        next();
        // The names are put between single quotes as they stand, so a name with an apostrophe
        // would end its literal early and break the statement.
        for (const NationRow& n : KvrNations())
            dbs.Execute(QStringLiteral("INSERT INTO kvr_lcd (lcd,ger,eng) VALUES (") +
                        QLatin1Char('\'') + n.lcd + QStringLiteral("','") + n.ger +
                        QStringLiteral("','") + n.eng + QStringLiteral("')"));
        next();
        // A mark that stays counts as a failure of the whole creation: beside a complete set it
        // would make the next start take the tables for an interrupted creation and delete them.
        if (!QFile::remove(NativePath(mark)))
            throw db::DbError(QStringLiteral("%1 cannot be removed").arg(mark));
    } catch (const std::exception& e) {
        // Leave no partial set of tables behind: the next start would call it corrupt.
        for (const SchemaTable& t : KvrSchema()) {
            try {
                dbs.DropTable(t.def.name, true);
            } catch (const std::exception&) {
            }
        }
        QFile::remove(NativePath(mark));
        TxtMsg = QStringLiteral("KVR-DataBase could not be created in  [") + named +
                 QStringLiteral("]  (") + DbsErrorText(e) + QStringLiteral(").");
        return false;
    }
    return true;
}

// Each fallback shows its message while DbsKvr still holds the refused text, then changes DbsKvr
// and probes again, so the later checks judge the new directory. Returns before the tables are
// counted leave StsDbs as it was.
void OpnDataBase() {
    // One trailing separator goes, "\" as typed on the original platform or "/"; a lone "/"
    // stays the root.
    if (DbsKvr.endsWith(QLatin1Char('\\')) ||
        (DbsKvr.size() > 1 && DbsKvr.endsWith(QLatin1Char('/'))))
        DbsKvr.chop(1);
    const QString defaultDir = JoinPath(HomKvr, QStringLiteral("DATA"));
    if (DbsKvr.isEmpty()) DbsKvr = defaultDir;

    DbsProbe probe = ProbeDbsDirectory(DbsKvr, HomKvr);
    if (probe.place == DbsPlace::FloppyDrive) {
        show(QStringLiteral("Can not work with DataBase on temporary Drive  [") + DbsKvr.left(1) +
             QStringLiteral("]."));
        return;
    }
    if (probe.place == DbsPlace::NoDrive) {
        show(QStringLiteral("Drive  [") + DbsKvr.left(1) +
             QStringLiteral("]  for DataBase Access not available.") +
             QStringLiteral(" Will Continue with KVR-HomeDrive  [") + HomKvr.left(1) +
             QStringLiteral("]."));
        DbsKvr = HomKvr;
        probe = ProbeDbsDirectory(DbsKvr, HomKvr);
    }
    // A missing directory of the user's own choice is not created; the default takes its place. A
    // missing default passes silently to the next step, which creates it.
    if (probe.place == DbsPlace::NotFound && !samePath(probe.path, defaultDir)) {
        show(QStringLiteral("Path for KVR-DataBase  [") + DbsKvr + QStringLiteral("]  not found.") +
             QStringLiteral(" Will Continue with KVR-DefaultDirectory  [") + defaultDir +
             QStringLiteral("]."));
        DbsKvr = defaultDir;
        probe = ProbeDbsDirectory(DbsKvr, HomKvr);
    }
    // Only the default directory can still be missing here, so nothing but that is ever created.
    // The new probe then tests whether it can be written.
    if (probe.place == DbsPlace::NotFound) {
        if (!MakeDir(probe.path)) {
            show(QStringLiteral("Directory for KVR-DataBase  [") + DbsKvr +
                 QStringLiteral("]  could not be created.") +
                 QStringLiteral(" Can not open KVR-DataBase!"));
            return;
        }
        probe = ProbeDbsDirectory(DbsKvr, HomKvr);
    }
    if (probe.place != DbsPlace::Usable) {
        show(QStringLiteral("Directory for KVR-DataBase  [") + DbsKvr +
             QStringLiteral("]  is write-protected for this User.") +
             QStringLiteral(" Can not open KVR-DataBase!"));
        return;
    }
    const QString dir = probe.path;
    // What a creation that was cut off left behind is made again without asking.
    if (IsInterruptedCreation(dir)) ClearInterruptedCreation(dir);

    try {
        // Open runs before ObjDbs is assigned, so a failure leaves the previous database in place.
        replaceDatabase(db::Database::Open(dir, ConDbs, false));
    } catch (const std::exception& e) {
        show(DbsErrorText(e));
        return;
    }

    const int present = CountKvrTables(dir);
    const int all = int(KvrSchema().size());

    if (present == 0) {
        WriteBarInfo(QStringLiteral("Creating New DataBase ..."));
        CrtDataBase();
        if (StsDbs == 0) {
            // TxtMsg already holds the reason from CrtDataBase, so it is shown as it is.
            ShowMessage();
            return;
        }
        show(QStringLiteral("KVR-DataBase not found.") +
             QStringLiteral(" An empty KVR-DataBase was created in  [") + DbsKvr +
             QStringLiteral("]."));
        StsDbs = 1;
        IdxCnt = 0;
    } else if (present == all) {
        try {
            // Rows with an index of 0 or less do not count as contests. A table holding only such
            // rows gives StsDbs 1, like an empty one.
            const QString sql = QStringLiteral("SELECT * FROM kvr_cnt WHERE cnt_index > 0 ");
            ObjRst = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
        } catch (const std::exception& e) {
            // A contest table that cannot be read leaves no usable database.
            ObjRst.reset();
            show(DbsErrorText(e));
            return;
        }
        if (ObjRst->Eof()) {
            StsDbs = 1;
            IdxCnt = 0;
        } else {
            StsDbs = 2;
        }
        // ObjRst is shared by all readers, so it is released as soon as the one question, whether
        // a row exists, is answered.
        CloseSharedRecordset();
    } else {
        // Some tables are there but not all. Nothing is created or deleted, since the files
        // present may hold contests.
        show(QStringLiteral("KVR-DataBase in  [") + DbsKvr +
             QStringLiteral("]  is corrupt. Please copy your DataBase-BackUp") +
             QStringLiteral(" to this Directory or delete all Files with Extension 'DBF' and start "
                            "again."));
    }
}

// A text without "ODBC" is shown as it is and the connection stays. Otherwise the kind chooses the
// message, but only after the reopening has succeeded; the failed operation itself is not
// repeated.
void DbsErrHandler(int kind, const QString& errorText) {
    if (!errorText.contains(QLatin1String("ODBC"))) {
        show(errorText);
        return;
    }
    const bool ger = German();
    try {
        // The directory is worked out again from DbsKvr. If opening throws, ObjDbs keeps the old
        // database and the user is told that work cannot go on.
        replaceDatabase(db::Database::Open(DbsDirectory(DbsKvr, HomKvr), ConDbs, false));
    } catch (const std::exception&) {
        show(ger ? QStringLiteral("Die KVR-DatenBank ist nicht mehr verfügbar. Weiß der Geier, "
                                  "was Sie da angestellt haben,") +
                       QStringLiteral(" aber Sie können die Arbeit mit KVR nicht fortsetzen.")
                 : QStringLiteral("KVR-DataBase is not more available. Don't know what You done "
                                  "with her,") +
                       QStringLiteral(" but now You can not continue work in KVR."));
        return;
    }
    switch (kind) {
    case 1:
        show(ger ? QStringLiteral("- Die DatenErmittlung ist fehlgeschlagen -")
                 : QStringLiteral("- Access Failed -"));
        break;
    case 2:
        show(ger ? QStringLiteral("- Die Daten konnten nicht aktualisiert werden -")
                 : QStringLiteral("- Update Failed -"));
        break;
    case 3:
        show(ger ? QStringLiteral("- Die Daten konnten nicht hinzugefügt werden -")
                 : QStringLiteral("- Insert Failed -"));
        break;
    case 4:
        show(ger ? QStringLiteral("- Die Daten konnten nicht gelöscht werden -")
                 : QStringLiteral("- Remove Failed -"));
        break;
    default:
        show(errorText);  // an operation without a name of its own still reports its error
        break;
    }
}

void DbsErrHandler(int kind, const db::DbError& e) { DbsErrHandler(kind, e.text()); }

void DbsErrHandler(int kind) {
    QString text;
    try {
        // Outside a catch block there is no current exception; the text then stays empty and is
        // passed on like that.
        if (std::exception_ptr p = std::current_exception()) std::rethrow_exception(p);
    } catch (const std::exception& e) {
        text = DbsErrorText(e);
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    DbsErrHandler(kind, text);
}

}  // namespace kvr
