#pragma once
// A small ledger whose consistency shows at a glance whether a reader ever met a half-written
// change: used by the crash and concurrency tests and by their helper process.
//   acct: 240 rows, group = id % 8. Every row keeps neg = -bal (a torn row breaks it).
//     Groups 0-5 change only in transactions that move 7 from every row of one group to
//     every row of another: their sum stays 0 and each group stays uniform.
//     Group 6 changes by single multi-row statements: it stays uniform.
//     Group 7 changes one row at a time.
//   log: appended rows seq = 1, 2, 3 ... with bal = seq, neg = -seq.
#include "platform/dbase/Database.h"

#include <QString>
#include <map>

namespace kvr::db::fixture {

inline constexpr int kAccounts = 240;
inline constexpr int kGroups = 8;

inline void CreateLedger(Database& db) {
    db.CreateTable({QStringLiteral("acct"),
                    {{QStringLiteral("id"), ColType::Integer},
                     {QStringLiteral("grp"), ColType::Integer},
                     {QStringLiteral("bal"), ColType::Long},
                     {QStringLiteral("note"), ColType::Text, 30},
                     {QStringLiteral("neg"), ColType::Long}}});
    db.CreateIndex(QStringLiteral("acct"), QStringLiteral("grp"));
    db.CreateIndex(QStringLiteral("acct"), QStringLiteral("id"));
    db.CreateTable({QStringLiteral("log"),
                    {{QStringLiteral("seq"), ColType::Long},
                     {QStringLiteral("bal"), ColType::Long},
                     {QStringLiteral("neg"), ColType::Long}}});
    db.BeginTrans();
    for (int i = 1; i <= kAccounts; ++i)
        db.Execute(
            QStringLiteral("INSERT INTO acct (id, grp, bal, note, neg) VALUES (?, ?, 0, ?, 0)"),
            {i, i % kGroups, QStringLiteral("row %1").arg(i)});
    db.CommitTrans();
}

// Moves 7 from every row of group b to every row of group a (two statements: only a
// transaction keeps the sum).
inline void Transfer(Database& db, int a, int b) {
    db.Execute(QStringLiteral("UPDATE acct SET bal = bal + 7, neg = neg - 7 WHERE grp = ?"), {a});
    db.Execute(QStringLiteral("UPDATE acct SET bal = bal - 7, neg = neg + 7 WHERE grp = ?"), {b});
}

inline int LogCount(Database& db) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM log"));
    return int(rs->Field(0).toInt());
}

inline void AppendLog(Database& db, int seq) {
    db.Execute(QStringLiteral("INSERT INTO log (seq, bal, neg) VALUES (?, ?, ?)"),
               {seq, seq, -seq});
}

// Empty when the ledger is consistent, else what is wrong. *logRows gets the log's length;
// zeroSums asks for every balance to be 0 (nothing was ever committed).
inline QString CheckLedger(Database& db, int* logRows = nullptr, bool zeroSums = false) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT id, grp, bal, note, neg FROM acct"));
    if (rs->RecordCount() != kAccounts)
        return QStringLiteral("acct has %1 rows").arg(rs->RecordCount());
    int64_t sum = 0;
    std::map<int64_t, int64_t> groupBal;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int64_t id = rs->Field(0).toInt(), grp = rs->Field(1).toInt();
        const int64_t bal = rs->Field(2).toInt(), neg = rs->Field(4).toInt();
        if (rs->Field(3).toString() != QStringLiteral("row %1").arg(id))
            return QStringLiteral("row %1 has the note %2").arg(id).arg(rs->Field(3).toString());
        if (bal + neg != 0)
            return QStringLiteral("row %1 is torn: %2 / %3").arg(id).arg(bal).arg(neg);
        if (zeroSums && bal != 0) return QStringLiteral("row %1 kept %2").arg(id).arg(bal);
        if (grp < 6) sum += bal;
        if (grp < 7) {
            auto it = groupBal.find(grp);
            if (it == groupBal.end())
                groupBal[grp] = bal;
            else if (it->second != bal)
                return QStringLiteral("group %1 is not uniform: %2 and %3")
                    .arg(grp)
                    .arg(it->second)
                    .arg(bal);
        }
    }
    if (sum != 0) return QStringLiteral("groups 0-5 sum to %1").arg(sum);
    auto lg = db.OpenRecordset(QStringLiteral("SELECT seq, bal, neg FROM log"));
    int n = 0;
    for (; !lg->Eof(); lg->MoveNext()) {
        ++n;
        if (lg->Field(0).toInt() != n || lg->Field(1).toInt() != n || lg->Field(2).toInt() != -n)
            return QStringLiteral("log row %1 reads %2, %3, %4")
                .arg(n)
                .arg(lg->Field(0).toString(), lg->Field(1).toString(), lg->Field(2).toString());
    }
    if (logRows) *logRows = n;
    return {};
}

}  // namespace kvr::db::fixture
