#pragma once
// A database of the seven tables in a temporary directory, opened as the program's ObjDbs; and
// table files made in any directory for the program to open.
#include "core/DataBase.h"
#include "core/Globals.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

namespace kvr::test {

class TempDatabase {
public:
    TempDatabase() {
        ObjDbs = db::Database::Open(dir_.path(), QStringLiteral("dBase 5.0"));
        CreateTables(*ObjDbs);
    }

    // The first `tables` of the seven tables (with their indexes unless told otherwise).
    static void CreateTables(db::Database& d, int tables = 7, bool indexes = true) {
        int n = 0;
        for (const auto& t : KvrSchema()) {
            if (n++ == tables) break;
            d.CreateTable(t.def);
            if (indexes)
                for (const auto& c : t.indexes) d.CreateIndex(t.def.name, c);
        }
    }
    // The seven tables made afresh in dir (the directory made when missing), filled by `fill`
    // while they are open as ObjDbs, then closed again for the program to open.
    static void MakeTables(const QString& dir, const std::function<void()>& fill = {}) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        ObjDbs = db::Database::Open(dir, QStringLiteral("dBase 5.0"));
        CreateTables(*ObjDbs);
        if (fill) fill();
        ObjDbs.reset();
    }
    ~TempDatabase() {
        ObjRst.reset();
        ObjRst2.reset();
        ObjDbs.reset();
    }
    QString path() const { return dir_.path(); }

    static void insert(const QString& table,
                       const std::vector<std::pair<QString, db::Value>>& values) {
        QStringList cols, marks;
        db::Params params;
        for (const auto& [c, v] : values) {
            cols << c;
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        ObjDbs->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                        params);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace kvr::test
