// The pair list: the lines built from the stored pair rows (every pair in pair order, rows of
// no pair skipped), the rows drawn at their column stops, the empty list of a flight without
// pairs, the lines of a computed flight, and all 1128 pairs of 48 stations with the window
// kept on the screen.
#include "CalcFixture.h"

using namespace kvr;
using namespace kvr::clctest;

namespace {

TEST_F(CalcWindow, PairLinesFromTheStoredRows) {
    Stations(4);
    Competitor(5);
    // Scrambled, with rows that name no pair of these stations.
    StoredFlight(5, 1, "OK", 300,
                 {{{"st1_index", 3}, {"st2_index", 4}, {"hgh", 301}, {"hrz_err", 1},
                   {"vtc_err", 2}, {"sts", "MX"}},
                  {{"st1_index", 2}, {"st2_index", 5}, {"hgh", 999}, {"sts", "OK"}},
                  {{"st1_index", 1}, {"st2_index", 2}, {"hgh", 300}, {"hrz_err", 0},
                   {"vtc_err", 1}, {"sts", "OK"}},
                  {{"st1_index", 1}, {"st2_index", 3}, {"sts", "TL"}},
                  {{"st1_index", 4}, {"st2_index", 2}, {"hgh", 998}, {"sts", "OK"}},
                  {{"st1_index", 3}, {"st2_index", 3}, {"hgh", 997}, {"sts", "OK"}},
                  {{"st1_index", 0}, {"st2_index", 2}, {"hgh", 996}, {"sts", "OK"}},
                  {{"st1_index", 2}, {"st2_index", 4}, {"hgh", 0}, {"hrz_err", 0},
                   {"vtc_err", 0}, {"sts", "NC"}},
                  {{"st1_index", 2}, {"st2_index", 3}, {"hgh", 299}, {"hrz_err", 2},
                   {"vtc_err", 3}, {"sts", "MN"}}});
    Open();
    const QStringList expected[] = {
        {"01 - 02", "300", "0", "1", "OK"},      {"01 - 03", "- - ", "- - ", "- - ", "TL"},
        {"01 - 04", "", "", "", ""},              {"02 - 03", "299", "2", "3", "MN"},
        {"02 - 04", "0", "0", "0", "NC"},         {"03 - 04", "301", "1", "2", "MX"}};
    ASSERT_EQ(LstClcCtr.NbrRec, 6);
    for (int i = 1; i <= 6; ++i) {
        QStringList fields;
        for (int k = 1; k <= 5; ++k) fields << Field(Line(i), k);
        EXPECT_EQ(fields, expected[i - 1]) << "line " << i;
    }
    EXPECT_EQ(LstClcCtr.IdxSel, 1);
    EXPECT_EQ(LstClcCtr.IdxTop, 0);
    EXPECT_FALSE(ObjRst);

    // All six pairs in view, no scroll bar; the window at its stored place.
    const int L = 6 * HghRec + MrgLst + 60;
    EXPECT_EQ(LstClcCtr.NrwLst, 6);
    EXPECT_FALSE(w().list.ScrBarPct.Visible());
    EXPECT_EQ(w().Left(), 8145);
    EXPECT_EQ(w().Top(), 5910);
    EXPECT_EQ(w().Width(), 6135);
    EXPECT_EQ(w().Height(), L + 2190);
    EXPECT_EQ(w().list.RecLstPct.Left(), 600);
    EXPECT_EQ(w().list.RecLstPct.Top(), 1350);
    EXPECT_EQ(w().list.RecLstPct.Width(), 5400);
    EXPECT_EQ(w().list.RecLstPct.Height(), L);
    EXPECT_EQ(w().CmpImg.Left(), 780);
    EXPECT_EQ(w().CmpImg.Top(), 1350 + L + 90);
    EXPECT_EQ(w().InfPnlPct().Top(), 1350 + L + 450);
    EXPECT_EQ(w().FlyImg.Top(), 0);
    EXPECT_EQ(w().icons.WrkCtrPct.Left(), 4125);
    EXPECT_EQ(w().icons.WrkCtrPct.Width(), 1320);
    EXPECT_EQ(OpnWrk.mid(3, 1), QStringLiteral("*"));

    // Field 1 from x 300; heights end at 1800 with " m", errors at 3270 and 4510 with "°",
    // the status centred on 5110.
    EXPECT_TRUE(Inked(1, 300, 700));
    EXPECT_FALSE(Inked(1, 0, 285));
    EXPECT_TRUE(Inked(1, 1400, 1800));
    EXPECT_FALSE(Inked(1, 1830, 2900));
    EXPECT_TRUE(Inked(1, 3000, 3270));
    EXPECT_FALSE(Inked(1, 3300, 4200));
    EXPECT_TRUE(Inked(1, 4950, 5100));
    EXPECT_TRUE(Inked(1, 5120, 5270));
    EXPECT_FALSE(Inked(1, 5300, 5390));
    // A pair without a row: its station numbers only.
    EXPECT_TRUE(Inked(3, 300, 700));
    EXPECT_FALSE(Inked(3, 900, 5390));
    // The competitor in dark blue over a white shadow.
    const ui::PictureBox& p = w().CmpPct;
    EXPECT_TRUE(wintest::HasColour(w().Grab(), p.Left(), p.Top(), p.Left() + 1500,
                                   p.Top() + 200, 0x800000));
}

TEST_F(CalcWindow, FlightsWithoutPairsShowAnEmptyList) {
    Stations(4);
    const Columns pair = {{"st1_index", 1}, {"st2_index", 2}, {"hgh", 300}, {"sts", "OK"}};
    const struct {
        const char* sts;
        int lines;
    } cases[] = {{nullptr, 0}, {"DQ", 0}, {"TL", 0}, {"NC", 6}, {"OK", 6}};
    int start = 0;
    for (const auto& c : cases) {
        Competitor(++start);
        StoredFlight(start, 1, c.sts, 0, {pair});
    }
    Open();
    start = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sts ? c.sts : "no status");
        if (++start > 1) Press(ui::key::PageDown);
        EXPECT_EQ(LstCmpCtr.IdxSel, start);
        EXPECT_EQ(LstClcCtr.NbrRec, c.lines);
        EXPECT_EQ(Inked(1, 150, 5390), c.lines > 0);
        if (c.lines == 0) {
            EXPECT_EQ(ui::ColorAt(ListImage(), 2000, RowY(1) + 100), ColLst);
            EXPECT_FALSE(w().list.ScrBarPct.Visible());
        }
    }
    EXPECT_TRUE(rec_.messages.isEmpty());
}

TEST_F(CalcWindow, ComputedFlightShowsItsPairs) {
    Stations(4);
    Competitor(5);
    ComputeFlight(5, 1, 20, 300, -10);
    ASSERT_EQ(StsCmp(1, 1), QStringLiteral("OK"));
    Open();
    ASSERT_EQ(LstClcCtr.NbrRec, 6);
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(Field(Line(p), 2), QString::number(int(HghDuo[size_t(p)]))) << p;
        EXPECT_EQ(Field(Line(p), 5), StsDuo[size_t(p)]) << p;
        EXPECT_TRUE(Inked(p, 1400, 1800)) << p;
    }
}

TEST_F(CalcWindow, FortyEightStationsListEveryPair) {
    Stations(48);
    Competitor(5);
    ComputeFlight(5, 1, 20, 300, -10);
    Open();
    ASSERT_EQ(LstClcCtr.NbrRec, 1128);
    EXPECT_EQ(Field(Line(1), 1), QStringLiteral("01 - 02"));
    EXPECT_EQ(Field(Line(47), 1), QStringLiteral("01 - 48"));
    EXPECT_EQ(Field(Line(1128), 1), QStringLiteral("47 - 48"));
    EXPECT_EQ(Field(Line(1128), 5), StsDuo[1128]);

    // As many rows as the screen holds, the window inside it, with its scroll bar.
    const int rows = (11520 - 1350 - MrgLst - 870) / HghRec;
    EXPECT_EQ(LstClcCtr.NrwLst, rows);
    EXPECT_EQ(w().Height(), 1350 + rows * HghRec + MrgLst + 60 + 750);
    EXPECT_LE(w().Top() + w().Height(), 11520);
    EXPECT_TRUE(w().list.ScrBarPct.Visible());

    // End shows the last pair on the page's last row.
    Press(ui::key::End);
    EXPECT_EQ(LstClcCtr.IdxTop, 1128 - rows);
    EXPECT_TRUE(Inked(rows, 300, 700));
    Press(ui::key::Down);
    EXPECT_EQ(LstClcCtr.IdxTop, 1128 - rows);
    Press(ui::key::Up);
    EXPECT_EQ(LstClcCtr.IdxTop, 1128 - rows - 1);
    Press(ui::key::Home);
    EXPECT_EQ(LstClcCtr.IdxTop, 0);
}

TEST_F(CalcWindow, NinetyNineStationsLoadEveryPair) {
    Stations(99);
    Competitor(5);
    StoredFlight(5, 1, "OK", 300,
                 {{{"st1_index", 98}, {"st2_index", 99}, {"hgh", 310}, {"hrz_err", 1},
                   {"vtc_err", 1}, {"sts", "OK"}},
                  {{"st1_index", 99}, {"st2_index", 100}, {"hgh", 999}, {"sts", "OK"}}});
    Open();
    ASSERT_EQ(LstClcCtr.NbrRec, 4851);
    EXPECT_EQ(Field(Line(4850), 1), QStringLiteral("97 - 99"));
    EXPECT_EQ(Field(Line(4850), 2), QString());
    EXPECT_EQ(Field(Line(4851), 1), QStringLiteral("98 - 99"));
    EXPECT_EQ(Field(Line(4851), 2), QStringLiteral("310"));
    Press(ui::key::End);
    EXPECT_EQ(LstClcCtr.IdxTop, 4851 - LstClcCtr.NrwLst);
    EXPECT_TRUE(Inked(LstClcCtr.NrwLst, 1400, 1800));
    EXPECT_TRUE(rec_.messages.isEmpty());
}

}  // namespace
