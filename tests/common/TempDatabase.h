#pragma once
// A database of the seven tables in a temporary directory, opened as the program's ObjDbs.
#include "core/DataBase.h"
#include "core/Globals.h"

#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kvr::test {

class TempDatabase {
public:
    TempDatabase() {
        ObjDbs = db::Database::Open(dir_.path(), QStringLiteral("dBase 5.0"));
        for (const auto& t : KvrSchema()) {
            ObjDbs->CreateTable(t.def);
            for (const auto& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
        }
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
