/*
 * Draws the competitor list into a small form and judges the outcome from its pixels. The fixture
 * points the slots of the results window at that form, sets the column stops and a page of four
 * rows, and logs the scroll bar calls. A test then fills the lines of LstCmpCtr and the arrays
 * behind HghCmp, ResCmp and PlcCmp, calls CmpCtr functions, and looks for ink or single colours at
 * places worked out from rowY and the stops. Lines, arrays, slots and colours are global, so they
 * must be set before the drawing call that reads them.
 */
#include "common/TempDatabase.h"
#include "core/Globals.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"

#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// A stand-in for the results window: a form holding the list picture.
class ListForm : public ui::Form {
public:
    ui::PictureBox RecLstPct{*this};
    ListForm() {
        Move(0, 0, 9300, 1500);
        // 9000 by 1200 twips make 600 by 80 pixels at 15 twips a pixel. Without a border, a twip
        // position in the list divides straight into a pixel of its image.
        RecLstPct.Move(150, 150, 9000, 1200);
        RecLstPct.SetBorderStyle(ui::BorderStyle::None);
        // Auto redraw keeps the drawing in the persistent image, which is the one image() reads.
        RecLstPct.SetAutoRedraw(true);
    }
};

// Joins 14 fields into one line, closing field k with the character of code k. Fields missing at
// the end of the list come out empty but still get their closer, so {"100", "Carl"} is a complete
// line.
QString line(const QStringList& fields) {
    QString s;
    for (int k = 1; k <= 14; ++k) s += fields.value(k - 1) + QChar(char16_t(k));
    return s;
}

// Column stops of the list (twips).
constexpr int Stops[15] = {0, 600, 750, 0, 3600, 4300, 4400, 5400, 6000, 6100, 7000, 7500, 7600,
                           8400, 8800};

// The start values lie outside the picture on the far side, so the first inked pixel replaces
// both. Without ink, count stays 0 and right stays -1, which would pass an upper limit; check
// count first where ink is required.
struct Extent {
    int count = 0;
    double left = 1e9, right = -1;  // twips of the leftmost / rightmost inked pixel
};

// Gives each test an open list with known stops and helpers that measure in twips, the unit the
// drawing code uses.
class CompetitorDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetCompetitorArrays();
        form_ = std::make_unique<ListForm>();
        form_->Show();
        form_->RecLstPct.SetBackColor(ColLst);
        // The star in the second place marks the results window as open. With blanks alone the
        // drawing functions leave the picture as it is.
        OpnWrk = QStringLiteral(" *   ");
        ResultsSlots& parts = ResultsCalls();
        // The slots are how the list code reaches its window. The picture slot hands out the
        // form's own picture; the other three write a word to the log, so a test can tell which
        // were called and in what order.
        parts.listPicture = [this] { return &form_->RecLstPct; };
        parts.drawScrollBar = [this] { log_ << "scroll bar"; };
        parts.hideScrollBar = [this] { log_ << "hide scroll bar"; };
        parts.setScrollPointer = [this] { log_ << "scroll pointer"; };
        for (int k = 1; k <= 14; ++k) LstCmpCtr.TabStp[size_t(k)] = Stops[k];
        LstCmpCtr.NrwLst = 4;
    }
    void TearDown() override {
        form_.reset();
    }
    QImage image() const { return form_->RecLstPct.PersistentImage(); }
    // Pixels in the box (twips, right and bottom excluded) that differ from the list colour.
    Extent ink(double x1, double y1, double x2, double y2, ui::Color bg = -1) const {
        // -1 stands for the list colour as it is at the time of the call; a test that changes the
        // back colour passes its own.
        if (bg == -1) bg = ColLst;
        const QImage img = image();
        Extent e;
        for (int py = int(y1 / 15); py < int(y2 / 15); ++py)
            for (int px = int(x1 / 15); px < int(x2 / 15); ++px) {
                // A box may reach past the picture; the part outside counts as no ink.
                if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
                if (ui::FromQRgb(img.pixel(px, py)) != bg) {
                    ++e.count;
                    // Both edges are the left side of a pixel, so right can lie up to 15 twips
                    // short of where the ink really ends.
                    e.left = std::min(e.left, px * 15.0);
                    e.right = std::max(e.right, px * 15.0);
                }
            }
        return e;
    }
    ui::Color at(double x, double y) const { return ui::ColorAt(image(), x, y); }
    // Rows count from 1 and row k shows line IdxTop + k. The result is the top of the text; the
    // frame and the erased band begin 30 twips higher.
    int rowY(int k) const { return MrgLst + (k - 1) * HghRec; }
    // Measured in the picture's own font, so the expected text positions follow whatever font is
    // in use.
    double width(const QString& t) const { return form_->RecLstPct.TextWidth(t); }

    std::unique_ptr<ListForm> form_;
    QStringList log_;
};

}  // namespace

TEST_F(CompetitorDraw, VisibleRowsAtTheirPlaces) {
    LstCmpCtr.NbrRec = 5;
    for (int i = 1; i <= 5; ++i) {
        LstCmpCtr.TxtRec[i] = line({QStringLiteral("00%1").arg(i), "Name"});
    }
    LstCmpCtr.IdxTop = 2;  // rows show lines 3, 4, 5; row 4 stays empty
    // Old drawing below the last line goes with the redraw.
    form_->RecLstPct.FilledBox(0, rowY(4), 9000, rowY(4) + 200, 0x0000FF);
    CmpCtrShwRecList();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const Extent name = ink(Stops[2], rowY(k), Stops[2] + 900, rowY(k) + HghFrm);
        EXPECT_GT(name.count, 10);
        // Nothing between two rows' text bands.
        EXPECT_EQ(ink(0, rowY(k) - 30 - 15, 9000, rowY(k) - 30).count, 0);
    }
    EXPECT_EQ(ink(0, rowY(4) - 30, 9000, 1200).count, 0);
    // The text colour is ColRec.
    const QImage img = image();
    bool sawRecColour = false;
    for (int py = rowY(1) / 15; py < (rowY(1) + HghFrm) / 15; ++py)
        for (int px = Stops[2] / 15; px < (Stops[2] + 900) / 15; ++px)
            sawRecColour |= ui::FromQRgb(img.pixel(px, py)) == ColRec;
    EXPECT_TRUE(sawRecColour);
}

TEST_F(CompetitorDraw, WhileScrollingRowsAreErasedOneByOne) {
    LstCmpCtr.NbrRec = 2;
    for (int i = 1; i <= 2; ++i) LstCmpCtr.TxtRec[i] = line({"00" + QString::number(i), "Name"});
    LstCmpCtr.IdxTop = 0;
    ui::PictureBox& pic = form_->RecLstPct;
    // Without auto redraw the list is not cleared as a whole; each row erases its own band before
    // its text is drawn. The drawing is then found in ShownImage, not in the persistent image that
    // image() returns.
    pic.SetAutoRedraw(false);
    pic.FilledBox(0, rowY(1) - 30, 9000, rowY(4) + HghFrm, 0x0000FF);
    CmpCtrShwRecList();
    const QImage shown = pic.ShownImage();
    auto shownAt = [&](double x, double y) { return ui::ColorAt(shown, x, y); };
    // Rows 1 and 2 drawn on an erased band, row 3 (below the last line) erased, row 4 kept.
    for (int k : {1, 2, 3}) {
        EXPECT_EQ(shownAt(4000, rowY(k) + 100), ColLst) << k;
        EXPECT_EQ(shownAt(150, rowY(k) - 30), ColLst) << k;
        EXPECT_EQ(shownAt(120, rowY(k) + 100), 0x0000FF) << k;  // left of the band
    }
    EXPECT_EQ(shownAt(4000, rowY(4) + 100), 0x0000FF);
    // Row 2's text must still be there after the erasing, so a band may not reach into a row
    // already drawn or be erased after its text.
    int inked = 0;
    for (int py = rowY(2) / 15; py < (rowY(2) + HghFrm) / 15; ++py)
        for (int px = Stops[2] / 15; px < (Stops[2] + 900) / 15; ++px)
            inked += ui::FromQRgb(shown.pixel(px, py)) == ColRec;
    EXPECT_GT(inked, 10);
}

TEST_F(CompetitorDraw, ColumnsAreRightAlignedAndSuffixed) {
    LstCmpCtr.NbrRec = 3;
    // The fields hold bare numbers; the units " m", "%" and "." are added while drawing. Altitude,
    // deviation, result and place end at their stops, while a status such as the "TL" of field 9
    // begins at its stop.
    LstCmpCtr.TxtRec[1] = line({"007", "Anna", "GER", "250", "0", "OK", "- - ", "- - ", "TL", "",
                                "", "DQ", "1234", "3"});
    ResCmp(1) = 1234;
    PlcCmp(1) = 3;
    // A place without a result is not drawn.
    LstCmpCtr.TxtRec[2] = line({"012", "Bob", "", "", "", "", "", "", "", "", "", "", "99", "4"});
    // The value in the array decides, not the text: the line carries 99 and 4, yet ResCmp of 0
    // keeps both off the picture.
    ResCmp(2) = 0;
    LstCmpCtr.TxtRec[3] = line({"100", "Carl"});
    CmpCtrShwRecList();

    const int y = rowY(1);
    const double top = y, bottom = y + HghFrm;
    // The third value is where the search begins, chosen to leave out the column before. "0%" is
    // sought from 4315 - 700 = 3615, just past the stop at 3600 where "250 m" ends.
    struct { double stop; const char* text; double from; } right[] = {
        {double(Stops[1]), "007", 0},
        {double(Stops[4]), "250 m", double(Stops[2]) + 1000},
        {double(Stops[5]), "0%", double(Stops[4]) + 15},
        {double(Stops[13]), "1234 m", double(Stops[12]) + 300},
        {double(Stops[14]), "3.", double(Stops[13]) + 15},
    };
    // The box runs 90 twips past the stop so that text sticking out is seen and fails. For "3."
    // with its stop at 8800, the last inked pixel must lie between 8710 and 8800.
    for (const auto& c : right) {
        SCOPED_TRACE(c.text);
        const Extent e = ink(c.from, top, c.stop + 90, bottom);
        ASSERT_GT(e.count, 0);
        EXPECT_LE(e.right, c.stop);
        EXPECT_GE(e.right, c.stop - 90);
        const double start = c.stop - width(QString::fromLatin1(c.text));
        EXPECT_GE(e.left, start - 15);
        EXPECT_LE(e.left, start + 60);
    }
    // Track-lost dashes carry no unit; the status starts at its stop.
    const Extent tl = ink(Stops[6] + 300, top, Stops[7] + 15, bottom);
    EXPECT_GT(tl.count, 0);
    EXPECT_LE(tl.right, Stops[7]);
    EXPECT_GE(tl.left, Stops[7] - width(QStringLiteral("- - ")) - 15);
    const Extent sts = ink(Stops[9] - 60, top, Stops[10] - 300, bottom);
    EXPECT_GE(sts.left, Stops[9]);
    EXPECT_LE(sts.left, Stops[9] + 60);

    // Row 2: no result, so neither result nor place appear.
    EXPECT_EQ(ink(Stops[12] + 15, rowY(2), 9000, rowY(2) + HghFrm).count, 0);
    EXPECT_GT(ink(Stops[2], rowY(2), Stops[2] + 600, rowY(2) + HghFrm).count, 0);
}

TEST_F(CompetitorDraw, FramesInTheirColours) {
    LstCmpCtr.NbrRec = 6;
    LstCmpCtr.IdxTop = 1;
    LstCmpCtr.IdxSel = 3;
    const double w = form_->RecLstPct.Width();
    // The second argument of CmpCtrDrwFrame picks the colour: 2 red, 1 ColFrm, 0 the list colour,
    // which wipes a frame, and 7 gives black. Colours here have red in the low byte. The bold
    // cases come last, because the inner line they leave at 105 would spoil the check that a thin
    // frame is one pixel wide.
    struct { int set, bold; ui::Color colour; } cases[] = {
        {2, 0, 0x0000FF}, {1, 0, ColFrm}, {7, 0, 0x000000}, {2, 1, 0x0000FF}, {0, 1, ColLst},
    };
    form_->RecLstPct.SetBackColor(0x808080);  // a black frame must show
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        BldFrm = c.bold;
        CmpCtrDrwFrame(3, c.set);  // line 3 is row 2
        const double y = rowY(2);
        EXPECT_EQ(at(90, y + 100), c.colour);
        EXPECT_EQ(at(w - 120, y + 100), c.colour);
        EXPECT_EQ(at(3000, y - 30), c.colour);
        EXPECT_EQ(at(3000, y + HghFrm), c.colour);
        // A bold frame adds a second line one pixel further in on all four sides. Wiping it
        // therefore needs BldFrm still set, as in the last case.
        if (c.bold) {
            EXPECT_EQ(at(105, y + 100), c.colour);
            EXPECT_EQ(at(w - 135, y + 100), c.colour);
            EXPECT_EQ(at(3000, y - 15), c.colour);
            EXPECT_EQ(at(3000, y + HghFrm - 15), c.colour);
        } else if (c.colour != 0x808080) {
            EXPECT_EQ(at(105, y + 100), 0x808080);
        }
        EXPECT_EQ(at(3000, y + 100), 0x808080);  // unfilled
    }
    // With no competitor selected nothing is drawn.
    form_->RecLstPct.SetBackColor(0x808080);
    // Setting the back colour again has cleared the frames of the cases, so the count below sees
    // only what this call draws.
    LstCmpCtr.IdxSel = 0;
    CmpCtrDrwFrame(3, 2);
    EXPECT_EQ(ink(0, 0, 9000, 1200, 0x808080).count, 0);
}

TEST_F(CompetitorDraw, UpdatesRedrawOnlyVisibleRows) {
    LstCmpCtr.NbrRec = 8;
    for (int i = 1; i <= 8; ++i) LstCmpCtr.TxtRec[i] = line({"00" + QString::number(i), "N"});
    LstCmpCtr.IdxTop = 2;
    LstCmpCtr.IdxSel = 4;
    CmpCtrShwRecList();

    // Line 4 is row 2: its new altitude shows, with a red frame.
    HghCmp(2, 4) = 321;
    // The arrays are filled first because CmpCtrSetFlight takes its values from them. It writes
    // them into the line and, if the line is on the page, redraws and frames its row.
    ErrCmp(2, 4) = 4;
    StsCmp(2, 4) = QStringLiteral("OK");
    CmpCtrSetFlight(4, 2);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[4], 7), "321");
    EXPECT_GT(ink(Stops[5] + 600, rowY(2), Stops[7], rowY(2) + HghFrm).count, 0);
    EXPECT_EQ(at(90, rowY(2) + 100), 0x0000FF);
    // Row 1 had no second flight, so ink here would mean the text went to the wrong row.
    EXPECT_EQ(ink(Stops[5] + 600, rowY(1), Stops[7], rowY(1) + HghFrm).count, 0);

    // Line 8 is not on screen: the line changes, the picture does not.
    const QImage before = image();
    HghCmp(1, 8) = 500;
    StsCmp(1, 8) = QStringLiteral("OK");
    CmpCtrSetFlight(8, 1);
    ResCmp(8) = 500;
    CmpCtrSetResult(8);
    PlcCmp(8) = 1;
    CmpCtrSetPlace(8);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[8], 4), "500");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[8], 13), "500");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[8], 14), "1");
    EXPECT_EQ(image(), before);

    // A place redraws its row without a frame; the band erase keeps the frame's left edge.
    ResCmp(3) = 400;
    PlcCmp(3) = 2;
    CmpCtrSetResult(3);  // row 1, framed red
    CmpCtrSetPlace(3);
    // Looks between stops 13 and 14, where the place "2." belongs.
    EXPECT_GT(ink(Stops[13] + 15, rowY(1), Stops[14] + 15, rowY(1) + HghFrm).count, 0);
    EXPECT_EQ(at(90, rowY(1) + 100), 0x0000FF);

    // Nothing is drawn while the results window is closed.
    OpnWrk = QStringLiteral("     ");
    const QImage closed = image();
    HghCmp(1, 3) = 777;
    StsCmp(1, 3) = QStringLiteral("OK");
    CmpCtrSetFlight(3, 1);
    CmpCtrShwRecList();
    CmpCtrDrwFrame(3, 2);
    EXPECT_EQ(image(), closed);
    // The text is kept up to date even with the window closed, so the next drawing has the new
    // value.
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[3], 4), "777");
}

TEST_F(CompetitorDraw, FollowingTheCurrentCompetitor) {
    LstCmpCtr.NbrRec = 10;
    for (int i = 1; i <= 10; ++i) LstCmpCtr.TxtRec[i] = line({"0" + QString::number(10 + i)});
    LstCmpCtr.IdxTop = 0;
    LstCmpCtr.IdxSel = 2;
    CmpCtrShwRecList();
    CmpCtrDrwFrame(2, 1);
    // Within the page: the old frame goes, the new one is red.
    LstCmpCtr.IdxSel = 3;
    CmpCtrShwCurrent(2);
    EXPECT_EQ(LstCmpCtr.IdxTop, 0);
    EXPECT_EQ(at(90, rowY(2) + 100), ColLst);
    EXPECT_EQ(at(90, rowY(3) + 100), 0x0000FF);
    EXPECT_TRUE(log_.isEmpty());
    // Beyond it: the list scrolls, the pointer follows, the new row is framed.
    LstCmpCtr.IdxSel = 9;
    CmpCtrShwCurrent(3);
    EXPECT_EQ(LstCmpCtr.IdxTop, 5);
    EXPECT_EQ(log_, QStringList({"scroll pointer"}));
    EXPECT_EQ(at(90, rowY(4) + 100), 0x0000FF);
    EXPECT_EQ(at(90, rowY(3) + 100), ColLst);
    EXPECT_GT(ink(0, rowY(4), Stops[1] + 15, rowY(4) + HghFrm).count, 0);
}

TEST_F(CompetitorDraw, LoadingRedrawsAnOpenWindow) {
    test::TempDatabase db;
    test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                               {{"cnt_index", 1}, {"cmp_index", 7}, {"name", "Anna"}});
    IdxCnt = 1;
    // Starts disabled, so the check shows that loading a contest with competitors enables the
    // list.
    form_->RecLstPct.SetEnabled(false);
    CmpCtrLodList();
    EXPECT_TRUE(form_->RecLstPct.Enabled());
    EXPECT_EQ(log_, QStringList({"scroll bar"}));
    EXPECT_GT(ink(0, rowY(1), Stops[1] + 15, rowY(1) + HghFrm).count, 0);

    log_.clear();
    IdxCnt = 2;
    CmpCtrLodList();
    EXPECT_FALSE(form_->RecLstPct.Enabled());
    EXPECT_EQ(log_, QStringList({"hide scroll bar"}));
    // An empty contest leaves the list evenly grey, not in the list colour, hence the explicit
    // background.
    EXPECT_EQ(ink(0, 0, 9000, 1200, 0x808080).count, 0);
}
