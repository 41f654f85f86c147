#pragma once
// The files of the prediction program: the "KEY = value" reader, the number texts of its
// panels, and the model, engine, scales and drawing files with the search for a stored name.
#include "AscFlight.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvr {

// The model in memory: its name, picture, heights and the stages with their engine copies.
struct AscModel {
    QString MdlNam;
    QString PctFnm = QStringLiteral("SYMBOL");
    int32_t HghMsr = 0;
    int32_t HghEjc = 0;
    AscStages stg;
};

// The open engine of the engine panel.
struct AscEngine {
    double SclPwr = 0, SclTim = 0;
    QString EngTyp;
    float NomImp = 0, DiaImp = 0, MaxPwr = 0, TimWrk = 0, TimDly = 0;
    float EngWgt = 0, PrpWgt = 0, EmtWgt = 0;
    std::vector<int32_t> PwrDia{0};  // element 0 is 0 and is not stored
    int NbrPwr = 0;
    QString ModDia = QStringLiteral("DRW");
    float DrwX[11] = {}, DrwY[11] = {};  // the drawing's points, twips of the drawing panel
    QString DiaFnm;                      // the scanned picture the panel was opened from
};

// Section body and key value of a "KEY = value" text; a value ends at CR or LF.
QString AscGetSection(const QString& ini, const QString& sct);
QString AscGetOption(const QString& sctTxt, const QString& opt);
// The leading number of a key's value as the files hold it: absolute, 0 when not finite.
double AscKeyNumber(const QString& text, const QString& key);

// A number as the panels show it: no leading blank, "0" before a leading point, decimal comma.
QString AscShownNumber(double x, bool single = true);
// The same cut (not rounded) to `decimals` decimals. The cut works on the value's own digits (a
// Single's or a Double's), so 4.1 stays 4,1 where 4.1 x 100 in binary is 409.99...
QString AscCutNumber(double x, int decimals, bool single);
// Texts read from files show codes below 32 as blanks; committed texts drop them.
QString AscShownText(const QString& s);
QString AscDropControls(const QString& s);
// A picture name counts only when it is a plain name inside MODELS.
bool AscPlainName(const QString& name);

// The date and time texts the files and the picker list show.
QString AscDateText(const QDateTime& t);
QString AscTimeText(const QDateTime& t);

// The lines of a model file and of an engine file, of a scales file and the one line of a
// drawing file, each line to be closed by CR LF.
QStringList ModelFileLines(const AscModel& m, const QDateTime& when);
QStringList EngineFileLines(const AscEngine& e, const QDateTime& when);
QStringList ScalesFileLines(const AscEngine& e);
QString DrawingLine(const AscEngine& e);

// The first file of dir matching pattern (directory order) whose section holds key = value
// exactly; empty when none.
QString FindStoredName(const QString& dir, const QString& pattern, const QString& section,
                       const QString& key, const QString& value);
// prefix + the lowest five-digit number from 00001 without a file in dir + ".DAT"; empty when
// all are taken.
QString FreeNumberedName(const QString& dir, const QString& prefix);

// Writes a set of files so that either all are on disk or none changed: every file that
// existed gets its old content back, every new one goes, when one of them fails.
struct FileToWrite {
    QString path;
    QStringList lines;
};
bool WriteAllOrNothing(const std::vector<FileToWrite>& files);

// The model of a model file (keys read from the whole text), the engines of its stages left
// empty; nullopt when the file cannot be read.
std::optional<AscModel> ReadModelFile(const QString& path);
// Copies the engine file into stage s (keys from the whole text); false when unreadable.
bool ReadEngineInto(const QString& path, AscStages& stg, int s);
// Empties the engine of stage s.
void ClearEngine(AscStages& stg, int s);

}  // namespace kvr
