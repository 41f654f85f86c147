// A writer beside the monitor. It writes as Kvr_ad does: every change of a contest's flights,
// results and places in one transaction, and KVR.MNT rewritten whole when another contest is
// loaded. Arguments: <home> loop   (sets A and B in turn, contest 1 and 2 every fourth round;
//                                   "round <n>" on standard output after each)
//                    <home> crash  (starts a commit of set C and kills itself half way through
//                                   writing it into the table files)
#include "platform/dbase/Database.h"
#include "platform/dbase/Engine.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

using namespace kvr;

namespace {

// Set s of contest c: every column the monitor shows differs between the sets.
void WriteSet(db::Database& d, int c, int s) {
    const int base = s == 0 ? 300 : s == 1 ? 500 : 900;
    const char* sts = s == 0 ? "OK" : s == 1 ? "NC" : "TL";
    const QString name = s == 0 ? QStringLiteral("Alpha") : s == 1 ? QStringLiteral("Beta")
                                                                   : QStringLiteral("Crash");
    d.BeginTrans();
    d.Execute(QStringLiteral("UPDATE kvr_fly SET hgh = cmp_index + ?, err = ?, sts = ? WHERE "
                             "cnt_index = ?"),
              {base, s + 1, QString::fromLatin1(sts), c});
    d.Execute(QStringLiteral("UPDATE kvr_cmp SET name = ?, name_add = ?, result = cmp_index + ?, "
                             "place = ? WHERE cnt_index = ?"),
              {name, name.left(3), base, s + 1, c});
    d.CommitTrans();
}

int g_writes = 0;
void KillHalfWay(const char* step) {
    if (QByteArray(step) == "write" && ++g_writes == 3) std::raise(SIGKILL);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString home = QString::fromLocal8Bit(argv[1]);
    const QByteArray mode(argv[2]);
    auto d = db::Database::Open(home + QStringLiteral("/DATA"), QStringLiteral("dBase 5.0"));
    if (mode == "crash") {
        db::SetCommitHook(KillHalfWay);
        WriteSet(*d, 1, 2);
        return 3;  // not reached
    }
    for (int round = 0;; ++round) {
        const int contest = (round / 4) % 2 + 1;
        WriteSet(*d, contest, round % 2);
        if (round % 4 == 3)
            WriteTextLines(home + QStringLiteral("/KVR.MNT"), {PrintInt(contest == 1 ? 2 : 1)});
        std::printf("round %d\n", round);
        std::fflush(stdout);
    }
}
