// Makes the empty set of tables in a directory and dies, as a kill would, before step N of the
// creation (creation_helper <dir> <N>; exit code 3 when it died, 0 when the set was made).
#include "core/DataBase.h"
#include "platform/dbase/Database.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace {
int gDieAt = -1;
void DieAt(int step) {
    if (step == gDieAt) ::_exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    gDieAt = QByteArray(argv[2]).toInt();
    kvr::KvrCreationStepHook = DieAt;
    try {
        auto dbs = kvr::db::Database::Open(QString::fromLocal8Bit(argv[1]),
                                           QStringLiteral("dBase 5.0"), false);
        return kvr::CrtKvrTables(*dbs, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
