// A second process for the database tests:
//   commit <dir> <step> <n>   a transaction on the ledger, killed (SIGKILL) at the n-th <step>
//                             of its commit ("journal", "write", "synced")
//   append <dir> <step> <n>   one appended log row, killed likewise
//   update <dir> <step> <n>   one changed row, killed likewise
//   open <dir>                a transaction with changes that never ends (the test kills it)
//   writer <dir> <ms>         changes the ledger in every way for a while
//   reader <dir> <ms>         reads the ledger read-only in a loop; exit 1 at an inconsistency
//   churn <dir>               transactions without end (the test kills it at random)
//   full <dir>                a transaction and appends that meet a full disk
#include "DbFixture.h"
#include "platform/dbase/Engine.h"

#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvr::db;
using namespace kvr::db::fixture;

namespace {

const char* gStep = nullptr;
int gCount = 0;

void killAt(const char* step) {
    if (gStep && std::strcmp(step, gStep) == 0 && --gCount == 0) ::raise(SIGKILL);
}

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

int run(int argc, char** argv) {
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (argc >= 5 && (mode == "commit" || mode == "append" || mode == "update")) {
        gStep = argv[3];
        gCount = std::atoi(argv[4]);
        SetCommitHook(killAt);
    }
    if (mode == "commit") {
        auto db = Database::Open(dir);
        const int n = LogCount(*db);
        db->BeginTrans();
        Transfer(*db, 0, 1);
        Transfer(*db, 2, 3);
        for (int i = 1; i <= 3; ++i) AppendLog(*db, n + i);
        db->CommitTrans();
        say("committed");
        return 0;
    }
    if (mode == "append") {
        auto db = Database::Open(dir);
        AppendLog(*db, LogCount(*db) + 1);
        say("appended");
        return 0;
    }
    if (mode == "update") {
        auto db = Database::Open(dir);
        db->Execute(QStringLiteral("UPDATE acct SET bal = bal + 1, neg = neg - 1 WHERE id = 7"));
        say("updated");
        return 0;
    }
    if (mode == "full") {
        // No file may grow beyond the size of acct: appends to acct fail as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        struct stat st;
        if (::stat((argv[2] + std::string("/ACCT.DBF")).c_str(), &st) != 0) return 2;
        const rlimit lim{rlim_t(st.st_size), rlim_t(st.st_size)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        auto db = Database::Open(dir);
        db->BeginTrans();
        Transfer(*db, 0, 1);
        db->Execute(
            QStringLiteral("INSERT INTO acct (id, grp, bal, note, neg) VALUES (999, 7, 0, "
                           "'row 999', 0)"));
        try {
            db->CommitTrans();
            say("committed");
        } catch (const DbError& e) {
            std::printf("refused %d: %s\n", int(db->InTransaction()),
                        e.text().toLocal8Bit().constData());
        }
        int seq = LogCount(*db);
        for (;;) {
            try {
                AppendLog(*db, seq + 1);
                ++seq;
            } catch (const DbError& e) {
                std::printf("log %d refused: %s\n", seq, e.text().toLocal8Bit().constData());
                break;
            }
        }
        return 0;
    }
    if (mode == "open") {
        auto db = Database::Open(dir);
        db->BeginTrans();
        Transfer(*db, 0, 1);
        AppendLog(*db, LogCount(*db) + 1);
        say("ready");
        ::sleep(60);
        return 0;
    }
    if (mode == "writer" || mode == "churn") {
        const int ms = mode == "writer" ? std::atoi(argv[3]) : 1 << 30;
        auto db = Database::Open(dir);
        std::mt19937 rng(mode == "writer" ? 7 : unsigned(::getpid()));
        int seq = LogCount(*db);
        QElapsedTimer clock;
        clock.start();
        say("started");
        int ops = 0;
        while (clock.elapsed() < ms) {
            const int what = mode == "churn" ? 0 : int(rng() % 4);
            if (what == 0) {
                db->BeginTrans();
                Transfer(*db, int(rng() % 6), int(rng() % 6));
                if (rng() % 2) AppendLog(*db, ++seq);
                db->CommitTrans();
            } else if (what == 1) {
                db->Execute(
                    QStringLiteral("UPDATE acct SET bal = bal + 3, neg = neg - 3 WHERE grp = 6"));
            } else if (what == 2) {
                db->Execute(
                    QStringLiteral("UPDATE acct SET bal = bal + 1, neg = neg - 1 WHERE id = ?"),
                    {int(7 + 8 * (rng() % 30))});
            } else {
                AppendLog(*db, ++seq);
            }
            ++ops;
        }
        std::printf("ops %d log %d\n", ops, seq);
        return 0;
    }
    if (mode == "reader") {
        const int ms = std::atoi(argv[3]);
        auto db = Database::Open(dir, QStringLiteral("dbase iv"), true);
        QElapsedTimer clock;
        clock.start();
        int loops = 0, first = -1, last = 0;
        while (clock.elapsed() < ms) {
            int logRows = 0;
            const QString bad = CheckLedger(*db, &logRows);
            if (!bad.isEmpty()) {
                std::printf("inconsistent: %s\n", bad.toLocal8Bit().constData());
                return 1;
            }
            if (logRows < last) {
                std::printf("the log shrank from %d to %d rows\n", last, logRows);
                return 1;
            }
            if (first < 0) first = logRows;
            last = logRows;
            ++loops;
        }
        std::printf("loops %d log %d %d\n", loops, first, last);
        return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbase_helper <mode> <dir> ...\n");
        return 2;
    }
    try {
        return run(argc, argv);
    } catch (const DbError& e) {
        std::printf("error: %s\n", e.text().toLocal8Bit().constData());
        return 3;
    }
}
