/*
 * Turns models and engines into lines of "KEY = value" text and back, and formats numbers and
 * texts for the panels. Writing takes two steps: the line builders make text from the structures
 * without touching the disk, and WriteAllOrNothing stores a set of such texts. Reading goes from
 * the file text through AscGetOption and AscKeyNumber into the fields, where a number that is not
 * finite becomes 0 instead of failing the file. A model file only names its engines, so after
 * ReadModelFile each stage still needs ReadEngineInto with the engine's own file.
 */
#include "AscFiles.h"

#include "core/IniFile.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace kvr {

QString AscGetSection(const QString& ini, const QString& sct) { return GetIniSection(ini, sct); }

QString AscGetOption(const QString& sctTxt, const QString& opt) { return GetIniValue(sctTxt, opt); }

double AscKeyNumber(const QString& text, const QString& key) {
    // Finite means finite as a Double. Callers that store a Single must test again, since 1e39
    // passes here and overflows there.
    const double v = std::fabs(Val(AscGetOption(text, key)));
    return std::isfinite(v) ? v : 0;
}

QString AscShownNumber(double x, bool single) {
    // A Single widened to a Double carries extra binary digits (0.1 becomes 0.10000000149...), so
    // it is narrowed back before it is turned into text.
    QString t = single ? SngText(static_cast<float>(x)) : DblText(x);
    // Two steps turn ".5" into "0.5" and then into "0,5".
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) t[dot] = QLatin1Char(',');
    return t;
}

QString AscCutNumber(double x, int decimals, bool single) {
    QString t = (single ? SngText(static_cast<float>(x)) : DblText(x)).trimmed();
    // A text with an exponent cannot be cut by position, so here the value itself is scaled, cut
    // toward zero by Fix and scaled back.
    if (t.contains(QLatin1Char('E'), Qt::CaseInsensitive) || !std::isfinite(x)) {
        const double p = std::pow(10.0, decimals);
        return AscShownNumber(Fix(x * p) / p, single);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Keeps the point and the wanted decimals: 12.987 with 1 decimal has its point at index 2 and
    // is cut to 4 characters, "12.9". A shorter text stays whole, so 4.1 with 2 decimals is left
    // alone.
    if (dot >= 0) t.truncate(std::min(t.size(), dot + 1 + decimals));
    // With 0 decimals the point is left over: "12.9" is cut to "12." and then to "12". From ".5"
    // nothing remains, so the next line puts in "0".
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t.isEmpty() || t == QLatin1String("-")) t += QLatin1Char('0');
    return AscShownNumber(t.toDouble(), single);
}

QString AscShownText(const QString& s) {
    QString t = s;
    for (QChar& c : t)
        if (c.unicode() < 32) c = QLatin1Char(' ');
    return t;
}

QString AscDropControls(const QString& s) {
    QString t;
    for (QChar c : s)
        if (c.unicode() >= 32) t += c;
    return t;
}

bool AscPlainName(const QString& name) {
    // Two dots in a row are refused anywhere, even in "A..B". Together with the separators and the
    // colon below, this keeps a name from leading out of the folder it is joined to.
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (QChar c : name)
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    return true;
}

QString AscDateText(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy")); }
QString AscTimeText(const QDateTime& t) { return t.toString(QStringLiteral("hh:mm:ss")); }

QStringList ModelFileLines(const AscModel& m, const QDateTime& when) {
    QStringList l;
    l << QStringLiteral("[ASCENTS-MODELS]") << QStringLiteral("MDL_NAM = ") + m.MdlNam
      << QStringLiteral("DEF_DTM = ") + AscDateText(when)
      << QStringLiteral("DEF_TIM = ") + AscTimeText(when) << QStringLiteral("PCT_FNM = ") + m.PctFnm
      << QStringLiteral("NBR_STG =") + StrInt(m.stg.NbrStg)
      << QStringLiteral("HGH_MSR =") + StrInt(m.HghMsr) + QStringLiteral(" m")
      << QStringLiteral("HGH_EJC =") + StrInt(m.HghEjc) + QStringLiteral(" m") << QString();
    // Only the entries of the model itself and the engine's name are stored per stage, not the
    // engine's data. The limit of 3 holds even if NbrStg is larger.
    for (int i = 1; i <= m.stg.NbrStg && i <= 3; ++i) {
        const QString d = QString::number(i);
        l << QStringLiteral("WGT_ST") + d + QStringLiteral(" =") + StrSng(m.stg.WgtStg[i]) + QStringLiteral(" g")
          << QStringLiteral("CWW_ST") + d + QStringLiteral(" =") + StrSng(m.stg.CwwStg[i])
          << QStringLiteral("ENG_ST") + d + QStringLiteral(" = ") + m.stg.EngStg[i]
          << QStringLiteral("DLY_ST") + d + QStringLiteral(" =") + StrSng(m.stg.DlyStg[i]) << QString();
    }
    return l;
}

QStringList EngineFileLines(const AscEngine& e, const QDateTime& when) {
    QString pwr = QStringLiteral("PWR_DIA =");
    // Element 0 is skipped, so NbrPwr = 3 writes elements 1 to 3. The second condition stops at
    // the end of the vector when NbrPwr is larger than its content.
    for (int k = 1; k <= e.NbrPwr && k < static_cast<int>(e.PwrDia.size()); ++k) pwr += PrintInt(e.PwrDia[k]);
    // The unit stands in the same value as the samples. ReadPwrDia stops at the "[" because no
    // digit follows there, so the text must not begin with a digit.
    pwr += QStringLiteral(" [mN per 0.01 sec]");
    return {QStringLiteral("[ASCENTS-ENGINES]"),
            QStringLiteral("ENG_TYP = ") + e.EngTyp,
            QStringLiteral("SCN_DTM = ") + AscDateText(when),
            QStringLiteral("SCN_TIM = ") + AscTimeText(when),
            QStringLiteral("NOM_IMP =") + StrSng(e.NomImp) + QStringLiteral(" Ns"),
            QStringLiteral("DIA_IMP =") + StrSng(e.DiaImp) + QStringLiteral(" Ns"),
            QStringLiteral("MAX_PWR =") + StrSng(e.MaxPwr) + QStringLiteral(" N"),
            QStringLiteral("TIM_WRK =") + StrSng(e.TimWrk) + QStringLiteral(" s"),
            QStringLiteral("TIM_DLY =") + StrSng(e.TimDly) + QStringLiteral(" s"),
            QStringLiteral("ENG_WGT =") + StrSng(e.EngWgt) + QStringLiteral(" g"),
            QStringLiteral("PRP_WGT =") + StrSng(e.PrpWgt) + QStringLiteral(" g"),
            QStringLiteral("EMT_WGT =") + StrSng(e.EmtWgt) + QStringLiteral(" g"),
            pwr};
}

QStringList ScalesFileLines(const AscEngine& e) {
    // SCL_PWR and SCL_TIM are stored here only; the engine file does not hold them.
    return {QStringLiteral("ENG_TYP = ") + e.EngTyp,
            QStringLiteral("SCL_PWR =") + StrDbl(e.SclPwr) + QStringLiteral(" N"),
            QStringLiteral("SCL_TIM =") + StrDbl(e.SclTim) + QStringLiteral(" s"),
            QStringLiteral("NOM_IMP =") + StrSng(e.NomImp) + QStringLiteral(" Ns"),
            QStringLiteral("TIM_DLY =") + StrSng(e.TimDly) + QStringLiteral(" s"),
            QStringLiteral("ENG_WGT =") + StrSng(e.EngWgt) + QStringLiteral(" g"),
            QStringLiteral("PRP_WGT =") + StrSng(e.PrpWgt) + QStringLiteral(" g"),
            QStringLiteral("EMT_WGT =") + StrSng(e.EmtWgt) + QStringLiteral(" g"),
            QString()};
}

QString DrawingLine(const AscEngine& e) {
    QString t;
    // Eleven points, each as X followed by Y, make 22 numbers on one line; a reader has to keep
    // this order.
    for (int k = 0; k <= 10; ++k) t += PrintSng(e.DrwX[k]) + PrintSng(e.DrwY[k]);
    return t;
}

QString FindStoredName(const QString& dir, const QString& pattern, const QString& section,
                       const QString& key, const QString& value) {
    for (const QString& name : ListFiles(dir, pattern)) {
        const std::optional<QString> text = ReadTextFile(JoinPath(dir, name));
        // An unreadable file is passed over, so it does not end the search for the others.
        if (!text) continue;
        // The comparison is exact and minds upper and lower case: "b6-4" does not find "B6-4".
        if (AscGetOption(AscGetSection(*text, section), key) == value) return name;
    }
    return {};
}

QString FreeNumberedName(const QString& dir, const QString& prefix) {
    for (int n = 1; n <= 99999; ++n) {
        // Number 7 with the prefix "ENG" gives "ENG00007.DAT". The search starts at 1 each time,
        // so the number of a deleted file is used again.
        const QString name = prefix + QStringLiteral("%1.DAT").arg(n, 5, 10, QLatin1Char('0'));
        if (FindFile(dir, name).isEmpty()) return name;
    }
    return {};
}

bool WriteAllOrNothing(const std::vector<FileToWrite>& files) {
    std::vector<std::optional<QByteArray>> old;
    // All old contents are read before the first write. If one cannot be opened, the function ends
    // with nothing changed.
    for (const FileToWrite& f : files) {
        QFile in(f.path);
        if (in.exists()) {
            if (!in.open(QIODevice::ReadOnly)) return false;
            old.emplace_back(in.readAll());
        } else {
            // The empty entry marks a file that did not exist. An existing file of zero length is
            // stored as an empty array instead, so the two stay apart when files are put back.
            old.emplace_back(std::nullopt);
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (WriteTextLines(files[i].path, files[i].lines)) continue;
        for (size_t j = 0; j < i; ++j) {
            if (!old[j]) {
                RemoveFile(files[j].path);
                continue;
            }
            QFile back(files[j].path);
            if (back.open(QIODevice::WriteOnly | QIODevice::Truncate)) back.write(*old[j]);
        }
        return false;
    }
    return true;
}

std::optional<AscModel> ReadModelFile(const QString& path) {
    const std::optional<QString> text = ReadTextFile(path);
    if (!text) return std::nullopt;
    AscModel m;
    m.MdlNam = AscGetOption(*text, QStringLiteral("MDL_NAM"));
    // The stage count is forced into 1 to 3, because the loops and arrays rely on it: 0 becomes 1,
    // and 7 becomes 3.
    m.stg.NbrStg = std::clamp<int>(ToInt16(AscKeyNumber(*text, QStringLiteral("NBR_STG"))), 1, 3);
    m.PctFnm = AscGetOption(*text, QStringLiteral("PCT_FNM"));
    m.HghMsr = ToInt32(AscKeyNumber(*text, QStringLiteral("HGH_MSR")));
    m.HghEjc = ToInt32(AscKeyNumber(*text, QStringLiteral("HGH_EJC")));
    for (int i = 1; i <= m.stg.NbrStg; ++i) {
        const QString d = QString::number(i);
        m.stg.WgtStg[i] = static_cast<float>(AscKeyNumber(*text, QStringLiteral("WGT_ST") + d));
        m.stg.CwwStg[i] = static_cast<float>(AscKeyNumber(*text, QStringLiteral("CWW_ST") + d));
        m.stg.EngStg[i] = AscGetOption(*text, QStringLiteral("ENG_ST") + d);
        m.stg.DlyStg[i] = static_cast<float>(AscKeyNumber(*text, QStringLiteral("DLY_ST") + d));
        // The values were finite as Doubles but may have overflowed on the way to a Single; such a
        // value becomes 0.
        for (float* v : {&m.stg.WgtStg[i], &m.stg.CwwStg[i], &m.stg.DlyStg[i]})
            if (!std::isfinite(*v)) *v = 0;
    }
    return m;
}

// Empties only what came from the engine file. The stage's own weight, its CwwStg and its DlyStg
// belong to the model and stay.
void ClearEngine(AscStages& stg, int s) {
    stg.EngStg[s].clear();
    stg.TimWrkStg[s] = stg.DiaImpStg[s] = stg.TimDlyStg[s] = 0;
    stg.EngWgtStg[s] = stg.PrpWgtStg[s] = stg.EmtWgtStg[s] = 0;
    stg.PwrDiaStg[s].clear();
}

bool ReadEngineInto(const QString& path, AscStages& stg, int s) {
    const std::optional<QString> text = ReadTextFile(path);
    // Leaves before the first assignment, so stage s keeps its old engine when the file cannot be
    // read.
    if (!text) return false;
    const auto num = [&](const char* key) {
        const float v = static_cast<float>(AscKeyNumber(*text, QLatin1String(key)));
        return std::isfinite(v) ? v : 0.0f;
    };
    stg.EngStg[s] = AscGetOption(*text, QStringLiteral("ENG_TYP"));
    stg.TimWrkStg[s] = num("TIM_WRK");
    stg.DiaImpStg[s] = num("DIA_IMP");
    stg.TimDlyStg[s] = num("TIM_DLY");
    stg.EngWgtStg[s] = num("ENG_WGT");
    stg.PrpWgtStg[s] = num("PRP_WGT");
    stg.EmtWgtStg[s] = num("EMT_WGT");
    // The samples stay text, with the unit at the end, until ReadPwrDia parses them for a flight.
    stg.PwrDiaStg[s] = AscGetOption(*text, QStringLiteral("PWR_DIA"));
    return true;
}

}  // namespace kvr
