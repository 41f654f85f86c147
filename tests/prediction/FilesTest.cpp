// The files of the prediction program: the "KEY = value" reader, the model and engine files
// byte for byte with the choice of their number, a name match overwritten, and files that
// cannot be written or read.
#include "AscTesting.h"

#include <QDateTime>
#include <gtest/gtest.h>

// Checks the text reader and the files written by the model and engine panels, comparing saved
// files byte for byte. The records are filled in memory, saved through AscSavModels or
// AscSavEngines, and read back from the folders that AscHome provides. Number choice and name
// matching are tested by placing files there before the save. Because the files carry a date and
// time, the byte comparisons need the fixed clock to be set before saving. The failing saves must
// leave both the files and the open record unchanged.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;

namespace {

// Day, month, hour, minute and second all have one digit, so the expected files also prove the
// padding with zeros.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(7, 8, 9));

// Must be constructed before the save whose bytes are compared, or the real time would land in the
// file.
struct Fixed {
    Fixed() { ui::SetNowSource([] { return kWhen; }); }
};

}  // namespace

TEST(AscReader, SectionsAndKeysAsATable) {
    // The text mixes what the reader has to bear: a blank before the line end, a key in lower
    // case, a comment after an apostrophe and a line that ends with LF alone.
    const QString ini = QStringLiteral("[ASCENTS-MODELS]\r\nMDL_NAM = Alpha \r\nwgt_st1 = 7.5 g\r\n"
                                       "PCT_FNM = A1 '. comment\r\nX = a\nY = b\r\n[NEXT]\r\nZ = 1\r\n");
    // The section is found in any case. Its text starts with the line feed that ends the header
    // line, and AscGetOption needs that line feed to find the first key.
    EXPECT_EQ(AscGetSection(ini, QStringLiteral("ascents-models")),
              QStringLiteral("\nMDL_NAM = Alpha \r\nwgt_st1 = 7.5 g\r\nPCT_FNM = A1 '. comment\r\nX = a\nY = b\r\n"));
    EXPECT_EQ(AscGetSection(ini, QStringLiteral("NEXT")), QStringLiteral("\nZ = 1\r\n"));  // the last: to the end
    EXPECT_EQ(AscGetSection(ini, QStringLiteral("MISSING")), QString());
    // A header with no line after it gives the same empty text as a missing section.
    EXPECT_EQ(AscGetSection(QStringLiteral("[A]"), QStringLiteral("A")), QString());
    const QString body = AscGetSection(ini, QStringLiteral("ASCENTS-MODELS"));
    struct Case {
        const char* key;
        const char* value;
    };
    // The blank before a line end is cut, giving "Alpha", but the one before the apostrophe stays,
    // giving "A1 ". The file may write wgt_st1 in lower case and is still found by WGT_ST1; the
    // reverse finds nothing.
    const Case cases[] = {
        {"MDL_NAM", "Alpha"},  {"WGT_ST1", "7.5 g"}, {"wgt_st1", ""},  // keys asked in upper case
        {"PCT_FNM", "A1 "},    {"X", "a"},           {"Y", "b"},  // a value ends at LF too
        {"MISSING", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AscGetOption(body, QLatin1String(c.key)), QLatin1String(c.value)) << c.key;
    // The first line of a text is found only after a line feed.
    EXPECT_EQ(AscGetOption(QStringLiteral("A = 1\r\n"), QStringLiteral("A")), QString());
}

TEST(AscModelFile, ReadsKeysAsTheLeadingNumberAndMendsWhatIsOutOfRange) {
    AscHome h;
    struct Case {
        QByteArray text;
        int stages;
        int32_t ejc;
        float weight;
        QString picture;
    };
    // The stage count is held between 1 and 3, so 7 becomes 3, and 0 or a missing key becomes 1.
    // Signs are dropped and units ignored: "-7.5 g" reads as 7.5. A number too large for a double,
    // such as 1E400, gives 0. The picture name comes back as written, even "../x"; judging it is
    // left to AscPlainName.
    const Case cases[] = {
        {OneStageModel("A", "E"), 1, 0, 40, "SYMBOL"},
        {"MDL_NAM = A\r\nNBR_STG = 7\r\nHGH_EJC = 312 m\r\nWGT_ST1 = -7.5 g\r\nPCT_FNM = ../x\r\n", 3, 312, 7.5f, "../x"},
        {"MDL_NAM = A\r\nNBR_STG = 0\r\nHGH_EJC = -12.5 m\r\n", 1, 12, 0, ""},
        {"MDL_NAM = A\r\nHGH_EJC = 1E400 m\r\n", 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so a value cannot survive from the case before
        // except through the reader itself.
        h.put(QStringLiteral("MODELS/MDL00001.DAT"), c.text);
        const auto m = ReadModelFile(h.file(QStringLiteral("MODELS/MDL00001.DAT")));
        // The result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->stg.NbrStg, c.stages) << c.text.constData();
        EXPECT_EQ(m->HghEjc, c.ejc) << c.text.constData();
        EXPECT_EQ(m->stg.WgtStg[1], c.weight) << c.text.constData();
        EXPECT_EQ(m->PctFnm, c.picture);
    }
    EXPECT_FALSE(ReadModelFile(h.file(QStringLiteral("MODELS/none.DAT"))));
    // A step to the parent folder, a backslash or a drive colon makes a name unfit, while a blank
    // inside it is allowed.
    EXPECT_FALSE(AscPlainName(QStringLiteral("../x")));
    EXPECT_FALSE(AscPlainName(QStringLiteral("a\\b")));
    EXPECT_FALSE(AscPlainName(QStringLiteral("C:x")));
    EXPECT_TRUE(AscPlainName(QStringLiteral("ROCKET 2")));
}

namespace {

// A two-stage model in the panel, ready to be saved under a name.
void TwoStageModel(ASCENTS& f, const QString& name) {
    // The new model is loaded first because it would overwrite the values set below.
    f.AscLodNewModel();
    AscModel& m = f.mdl;
    m.MdlNam = name;
    m.HghEjc = 129;
    m.stg.NbrStg = 2;
    m.stg.WgtStg[1] = 7.5f;
    m.stg.CwwStg[1] = 0.05f;
    m.stg.EngStg[1] = QStringLiteral("A1");
    m.stg.WgtStg[2] = 20;
    m.stg.CwwStg[2] = 0.06f;
    m.stg.EngStg[2] = QStringLiteral("B2");
    m.stg.DlyStg[2] = 0.5f;
    m.stg.WgtStg[3] = 99;  // a stage beyond the count is not written
    // With field 1 open, the save takes the name from the text box. The refusal test relies on
    // this: it changes the box alone and gets past the name check.
    f.IdxVal = 1;
    f.AscValTxt.SetText(name);
}

// Numbers use a point and no leading zero (.05), whatever the panel shows. Weights and heights
// carry their unit, and a blank line closes the head and each stage. The weight of 99 set for
// stage 3 must not appear.
const QByteArray kTwoStages =
    "[ASCENTS-MODELS]\r\nMDL_NAM = Twin\r\nDEF_DTM = 05.03.2024\r\nDEF_TIM = 07:08:09\r\n"
    "PCT_FNM = SYMBOL\r\nNBR_STG = 2\r\nHGH_MSR = 0 m\r\nHGH_EJC = 129 m\r\n\r\n"
    "WGT_ST1 = 7.5 g\r\nCWW_ST1 = .05\r\nENG_ST1 = A1\r\nDLY_ST1 = 0\r\n\r\n"
    "WGT_ST2 = 20 g\r\nCWW_ST2 = .06\r\nENG_ST2 = B2\r\nDLY_ST2 = .5\r\n\r\n";

}  // namespace

TEST(AscModelFile, ASaveTakesTheLowestFreeNumberOrTheFileOfTheSameName) {
    wintest::FreshScreen();
    Fixed fixed;
    AscHome h;
    h.put(QStringLiteral("MODELS/MDL00001.DAT"), OneStageModel("First", "A1"));
    // Numbers 1 and 3 are taken, so the gap at 2 is the lowest free one. If "twin" counted as the
    // same name as "Twin", the save would go to number 3 instead.
    h.put(QStringLiteral("MODELS/MDL00003.DAT"), OneStageModel("twin", "A1"));  // case counts
    auto f = StartWindow();
    TwoStageModel(*f, QStringLiteral("Twin"));
    f->AscSavModels();
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("MODELS/MDL00002.DAT"))), kTwoStages);
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- Data for the Model was saved -¤ ¤"));
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x00FF00);
    EXPECT_EQ(f->MsgTmr.Interval(), 10000);

    // The same name again: that file is written anew, no other.
    f->mdl.HghEjc = 5;
    f->AscSavModels();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- Data for Model  Twin  was saved -¤ ¤"));
    // Replacing one line in the expected bytes also proves that nothing else changed. The fixed
    // clock keeps the date lines equal.
    QByteArray again = kTwoStages;
    again.replace("HGH_EJC = 129 m", "HGH_EJC = 5 m");
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("MODELS/MDL00002.DAT"))), again);
    // 4 would be the next free number if the second save had been treated as a new model.
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("MODELS/MDL00004.DAT"))));
}

TEST(AscModelFile, ASaveThatCannotBeWrittenSaysSoAndChangesNothing) {
    wintest::FreshScreen();
    AscHome h;
    // MODELS where no one may write, root included.
    QDir(h.file(QStringLiteral("MODELS"))).removeRecursively();
    if (!QFile::link(QStringLiteral("/proc/1"), h.file(QStringLiteral("MODELS"))))
        GTEST_SKIP() << "no /proc to stand for a read-only directory";
    auto f = StartWindow();
    TwoStageModel(*f, QStringLiteral("Twin"));
    // A copy, so that the comparison after the failed save does not look at the same object twice.
    const AscModel before = f->mdl;
    // Set up before the save so that the message it raises is collected in seen.
    MessageAnswers answers(*f);
    f->AscSavModels();
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("- Data for the Model could not be written -¤ ¤")});
    EXPECT_TRUE(ListFiles(h.file(QStringLiteral("MODELS")), QStringLiteral("MDL*")).isEmpty());
    EXPECT_EQ(f->mdl.MdlNam, before.MdlNam);
    EXPECT_EQ(f->mdl.HghEjc, before.HghEjc);
    // The save icon and the open name field remain, so the user can try again.
    EXPECT_TRUE(f->CtrImg[15].Visible());
    EXPECT_EQ(f->IdxVal, 1);
}

TEST(AscModelFile, ASaveWithoutNameOrEngineIsRefused) {
    wintest::FreshScreen();
    AscHome h;
    auto f = StartWindow();
    MessageAnswers answers(*f);
    TwoStageModel(*f, QString());
    f->AscSavModels();
    f->AscValTxt.SetText(QStringLiteral("Twin"));
    // Stage 1 still has its engine; one stage without an engine is enough to refuse the save.
    f->mdl.stg.EngStg[2].clear();
    f->AscSavModels();
    EXPECT_EQ(answers.seen, (QStringList{QStringLiteral("- Model can not be saved -¤The Model must have an unique name."),
                                         QStringLiteral("- Model can not be saved -¤How to fly this car without an engine ?!")}));
    // Field 11 holds the engine of stage 2, so the refusal moves the user to the empty field.
    EXPECT_EQ(f->IdxVal, 11);
    EXPECT_TRUE(ListFiles(h.file(QStringLiteral("MODELS")), QStringLiteral("*")).isEmpty());
}

namespace {

void OpenEngine(ASCENTS& f, const QString& typ) {
    AscEngine& e = f.eng;
    // The reset also clears ModDia and DiaFnm, which a caller sets afterwards for a scanned
    // picture.
    e = AscEngine{};
    e.SclPwr = 12.5;
    e.SclTim = 2;
    e.EngTyp = typ;
    e.NomImp = 10;
    e.DiaImp = 9.75f;
    e.MaxPwr = 12.5f;
    e.TimWrk = 0.02f;
    e.TimDly = 3;
    e.EngWgt = 20;
    e.PrpWgt = 12;
    e.EmtWgt = 8;
    // Samples count from 1 and the 0 in front is a filler, so NbrPwr is 2 and the file lists 120
    // and 450.
    e.PwrDia = {0, 120, 450};
    e.NbrPwr = 2;
    // Eleven points, with a negative last height so that the drawing file shows how a minus is
    // written.
    for (int k = 0; k <= 10; ++k) {
        e.DrwX[k] = 300.0f * k;
        e.DrwY[k] = k == 10 ? -15.0f : 60.0f;
    }
}

const QByteArray kEngine =
    "[ASCENTS-ENGINES]\r\nENG_TYP = C6-3\r\nSCN_DTM = 05.03.2024\r\nSCN_TIM = 07:08:09\r\n"
    "NOM_IMP = 10 Ns\r\nDIA_IMP = 9.75 Ns\r\nMAX_PWR = 12.5 N\r\nTIM_WRK = .02 s\r\nTIM_DLY = 3 s\r\n"
    "ENG_WGT = 20 g\r\nPRP_WGT = 12 g\r\nEMT_WGT = 8 g\r\nPWR_DIA = 120  450  [mN per 0.01 sec]\r\n";
// The scales file carries the two axis ends, which the engine file lacks, and leaves out the date
// and the values DIA_IMP, MAX_PWR and TIM_WRK.
const QByteArray kScales =
    "ENG_TYP = C6-3\r\nSCL_PWR = 12.5 N\r\nSCL_TIM = 2 s\r\nNOM_IMP = 10 Ns\r\nTIM_DLY = 3 s\r\n"
    "ENG_WGT = 20 g\r\nPRP_WGT = 12 g\r\nEMT_WGT = 8 g\r\n\r\n";
// Each number has one place for its sign and one blank behind it. Between positive numbers this
// makes two blanks; at the end the minus takes the sign place, giving "3000 -15 ".
const QByteArray kDrawing =
    " 0  60  300  60  600  60  900  60  1200  60  1500  60  1800  60  2100  60  2400  60  2700  60  3000 -15 \r\n";

}  // namespace

TEST(AscEngineFile, StoringWritesEngineDrawingAndScalesAndReplacesTheSameName) {
    wintest::FreshScreen();
    Fixed fixed;
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("A8-3"));
    h.put(QStringLiteral("ENGINES/ENG00003.DAT"), OwnEngine("c6-3"));
    auto f = StartWindow();
    OpenEngine(*f, QStringLiteral("C6-3"));
    f->AscSavEngines();
    // The three files share the number 2 across two folders, which ties the drawing and its scales
    // to the engine.
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("ENGINES/ENG00002.DAT"))), kEngine);
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("DIAGS/ENG00002.DRW"))), kDrawing);
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("DIAGS/ENG00002.INF"))), kScales);
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- EngineData was stored -"));

    // One changed value is enough to tell a rewritten file from one left alone.
    f->eng.TimDly = 4;
    f->AscSavEngines();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- Data for the EngineType  C6-3  are restored -¤ ¤"
                                        "The new parameters will take effect for all Models who are using it."));
    QByteArray again = kEngine;
    again.replace("TIM_DLY = 3 s", "TIM_DLY = 4 s");
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("ENGINES/ENG00002.DAT"))), again);
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("ENGINES/ENG00004.DAT"))));

    // A scanned picture: its scales file is named after the picture remembered at opening.
    OpenEngine(*f, QStringLiteral("D1-0"));
    f->eng.ModDia = QStringLiteral("DIA");
    f->eng.DiaFnm = QStringLiteral("D1.BMP");
    // The selected list row names a different picture on purpose. Had the store used the row
    // instead of DiaFnm, OTHER.INF would appear.
    f->TxtRow = {QString(), QStringLiteral("X\tY") + QChar(20) + QStringLiteral("OTHER.BMP")};
    f->SelRow = 1;
    f->AscSavEngines();
    EXPECT_TRUE(QFile::exists(h.file(QStringLiteral("ENGINES/ENG00004.DAT"))));
    EXPECT_TRUE(QFile::exists(h.file(QStringLiteral("DIAGS/D1.INF"))));
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("DIAGS/OTHER.INF"))));
    // A scanned picture already is the diagram, so no drawing is written beside the engine file.
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("DIAGS/ENG00004.DRW"))));
}

TEST(AscEngineFile, AFailedStoreLeavesEveryFileAsItWas) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("C6-3"));
    auto f = StartWindow();
    OpenEngine(*f, QStringLiteral("C6-3"));
    // A folder with the name of the scales file makes just that one write fail. Nothing blocks the
    // engine file or the drawing, so the checks below show that a store succeeds or fails as a
    // whole.
    QDir(h.file(QStringLiteral("DIAGS"))).mkdir(QStringLiteral("ENG00001.INF"));  // stands in the way
    f->AscSavEngines();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- EngineData could not be written -¤ ¤"));
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x0000FF);
    EXPECT_EQ(ReadBytes(h.file(QStringLiteral("ENGINES/ENG00001.DAT"))), OwnEngine("C6-3"));
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("DIAGS/ENG00001.DRW"))));
}

// The panels' cut values: the peak thrust 2300 mN / 1000 is "2,3", not the "2,29" that
// 2.3 x 100 = 229.99... would give; a cut never rounds up.
TEST(AscShown, CutNumbersKeepTheValuesOwnDigits) {
    // The flag single marks values that came from a float. 0.7f widened to double is
    // 0.69999998..., which a plain cut would show as 0,6. Cuts go towards zero, so -2.39 gives
    // -2,3, and trailing zeros are dropped together with the comma.
    const struct {
        double x;
        int decimals;
        bool single;
        const char* text;
    } cases[] = {
        {2300 / 1000.0, 2, false, "2,3"}, {4.1, 2, false, "4,1"},      {10.0 / 1.1, 2, false, "9,09"},
        {12.5, 2, false, "12,5"},         {0.999, 2, false, "0,99"},   {0.7f, 1, true, "0,7"},
        {1.85f, 1, true, "1,8"},          {12.3f, 1, true, "12,3"},    {0.04, 1, true, "0"},
        {-2.39, 1, false, "-2,3"},        {5, 2, false, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AscCutNumber(c.x, c.decimals, c.single), QString::fromUtf8(c.text)) << c.x;
}
