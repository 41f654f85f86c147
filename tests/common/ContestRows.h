#pragma once
// Rows of a small contest for the tests that load one: the contest with its tolerances, stations
// around the launch point and competitors, inserted into the open ObjDbs.
#include "common/TempDatabase.h"

namespace kvr::test {

// Contest idx with tolerances 3, 4, 2, 5, 10 (horizontal, vertical, minimum pairs, ignored,
// height); its title shows as "<titel> - <category>".
inline void InsertContest(int idx, const char* titel = "Spring Cup", const char* category = "S6A") {
    TempDatabase::insert(QStringLiteral("kvr_cnt"),
                         {{"cnt_index", idx}, {"titel", titel}, {"location", "Field"},
                          {"category", category}, {"hrz_err", 3}, {"vtc_err", 4},
                          {"min_duo", 2}, {"nbr_ign", 5}, {"hgh_err", 10}});
}

// Stations 1..n around the launch point, each seeing its neighbours 45 degrees left and right;
// at the same distance (square) four of them make a sound set-up, else station i stands
// 100 + 10 i metres out.
inline void InsertStations(int cnt, int n, bool square = false) {
    for (int i = 1; i <= n; ++i)
        TempDatabase::insert(QStringLiteral("kvr_stc"),
                             {{"cnt_index", cnt}, {"stc_index", i}, {"stc_typ", "T"},
                              {"hrz_rct", 90}, {"hrz_prc", 0.1f}, {"vtc_rct", 90},
                              {"vtc_prc", 0.1f}, {"lft_stc", 45.0f}, {"rgt_stc", -45.0f},
                              {"vtc_lnc", 0.0f}, {"dst_lnc", square ? 100 : 100 + 10 * i}});
}

// Competitors with start numbers 1..n, named "N", without results.
inline void InsertCompetitors(int cnt, int n) {
    for (int i = 1; i <= n; ++i)
        TempDatabase::insert(QStringLiteral("kvr_cmp"),
                             {{"cnt_index", cnt}, {"cmp_index", i}, {"name", "N"},
                              {"result", 0}, {"place", 0}});
}

}  // namespace kvr::test
