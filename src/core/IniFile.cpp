#include "IniFile.h"

#include "core/Language.h"
#include "Globals.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kvr {
namespace {

// Upper case character by character, so that positions in the result are positions in the
// original text (a full case mapping would turn one character into two).
QString upperSameLength(const QString& s) {
    QString u = s;
    for (QChar& c : u) c = c.toUpper();
    return u;
}

const QChar kLf(10);
const QChar kCr(13);

}  // namespace

QString GetIniSection(const QString& text, const QString& name) {
    const QString upper = upperSameLength(text);
    const QString line = QLatin1Char('[') + upperSameLength(name) + QLatin1Char(']');
    const qsizetype head = upper.indexOf(line);
    if (head < 0) return {};
    const qsizetype lf = text.indexOf(kLf, head);
    if (lf < 0) return {};
    const qsizetype begin = lf + 1;
    // The search starts at the body's first character, so a "[" right there does not end it.
    const qsizetype next = text.indexOf(QString(kLf) + QLatin1Char('['), begin);
    const qsizetype end = next < 0 ? text.size() : next + 1;
    return kLf + text.mid(begin, end - begin);
}

QString GetIniValue(const QString& body, const QString& key) {
    const qsizetype at = upperSameLength(body).indexOf(kLf + key);
    if (at < 0) return {};
    const qsizetype eq = body.indexOf(QLatin1Char('='), at);
    if (eq < 0) return {};
    // The value ends at the line end; a line feed ends it too, so files with bare line feeds
    // give the same values.
    qsizetype end = eq + 1;
    while (end < body.size() && body[end] != kCr && body[end] != kLf) ++end;
    qsizetype b = eq + 1, e = end;
    while (b < e && body[b] == QLatin1Char(' ')) ++b;
    while (e > b && body[e - 1] == QLatin1Char(' ')) --e;
    QString value = body.mid(b, e - b);
    const qsizetype comment = value.indexOf(QLatin1String("'."));
    if (comment >= 0) value.truncate(comment);
    // No path or code is that long: such a value is damage, and taking it would only make
    // every window that shows it measure it whole.
    if (value.size() > IniValueLimit) return {};
    return value;
}

namespace {

enum class Kind { Int16, Int32, Double, Text };
enum class Repair { None, MinRows, ZeroIdx, ZeroZoom, Zero140, ZeroYellow, ZeroRed, EmptyGer };

struct Key {
    const char* name;
    Kind kind;
    void* global;
    Repair repair = Repair::None;
    bool plain = false;  // written in the text form, without the trailing blank
};

struct Section {
    const char* name;
    std::vector<Key> keys;         // in the order they are written
    std::vector<const char*> read; // the order they are read, when it differs
};

const std::vector<Section>& sections() {
    static const std::vector<Section> s = {
        {"KVR",
         {{"LFT_KVR", Kind::Int16, &LftKvr},
          {"TOP_KVR", Kind::Int16, &TopKvr},
          {"LFT_SET", Kind::Int16, &LftSet},
          {"TOP_SET", Kind::Int16, &TopSet},
          {"COL_REC", Kind::Int32, &ColRec},
          {"BLD_REC", Kind::Int16, &BldRec},
          {"COL_FRM", Kind::Int32, &ColFrm},
          {"BLD_FRM", Kind::Int16, &BldFrm},
          {"COL_LST", Kind::Int32, &ColLst},
          {"LFT_STP", Kind::Int16, &LftStp},
          {"TOP_STP", Kind::Int16, &TopStp},
          {"LFT_ASK", Kind::Int16, &LftAsk},
          {"TOP_ASK", Kind::Int16, &TopAsk},
          {"LFT_INF", Kind::Int16, &LftInf},
          {"TOP_INF", Kind::Int16, &TopInf},
          {"LNG_KVR", Kind::Text, &LngKvr, Repair::EmptyGer},
          {"DBS_KVR", Kind::Text, &DbsKvr},
          {"IDX_CNT", Kind::Int16, &IdxCnt, Repair::ZeroIdx},
          {"ZOM_STP", Kind::Double, &ZomStp, Repair::ZeroZoom, true},
          {"MOD_D3D", Kind::Int16, &ModD3d, Repair::None, true}},
         {"LFT_KVR", "TOP_KVR", "LFT_SET", "TOP_SET", "COL_REC", "BLD_REC", "COL_FRM", "BLD_FRM",
          "COL_LST", "ZOM_STP", "MOD_D3D", "LFT_STP", "TOP_STP", "LFT_ASK", "TOP_ASK",
          "LFT_INF", "TOP_INF", "DBS_KVR", "LNG_KVR", "IDX_CNT"}},
        {"CONTEST",
         {{"LFT_LST", Kind::Int16, &LftCntLst},
          {"TOP_LST", Kind::Int16, &TopCntLst},
          {"NRW_LST", Kind::Int16, &NrwCntLst, Repair::MinRows},
          {"NRW_IMP", Kind::Int16, &NrwCntImp, Repair::MinRows},
          {"LFT_EDT", Kind::Int16, &LftCntEdt},
          {"TOP_EDT", Kind::Int16, &TopCntEdt}},
         {}},
        {"STATIONS",
         {{"LFT_CTR", Kind::Int16, &LstStcCtr.Lft},
          {"TOP_CTR", Kind::Int16, &LstStcCtr.Top},
          {"NRW_CTR", Kind::Int16, &LstStcCtr.NrwLst, Repair::MinRows},
          {"LFT_EDT", Kind::Int16, &LftStcEdt},
          {"TOP_EDT", Kind::Int16, &TopStcEdt},
          {"LFT_LST", Kind::Int16, &LftStcLst},
          {"TOP_LST", Kind::Int16, &TopStcLst},
          {"NRW_LST", Kind::Int16, &NrwStcLst, Repair::MinRows},
          {"LFT_ERR", Kind::Int16, &LftStcErr},
          {"TOP_ERR", Kind::Int16, &TopStcErr}},
         {}},
        {"RESULTS",
         {{"LFT_CTR", Kind::Int16, &LstCmpCtr.Lft},
          {"TOP_CTR", Kind::Int16, &LstCmpCtr.Top},
          {"NRW_CTR", Kind::Int16, &LstCmpCtr.NrwLst, Repair::MinRows},
          {"LFT_EDT", Kind::Int16, &LftCmpEdt},
          {"TOP_EDT", Kind::Int16, &TopCmpEdt},
          {"LFT_LOD", Kind::Int16, &LftCmpLod},
          {"TOP_LOD", Kind::Int16, &TopCmpLod},
          {"NRW_LOD", Kind::Int16, &NrwCmpLod, Repair::MinRows}},
         {"LFT_CTR", "TOP_CTR", "NRW_CTR", "LFT_LOD", "TOP_LOD", "NRW_LOD", "LFT_EDT",
          "TOP_EDT"}},
        {"FLIGHTS",
         {{"LFT_CTR", Kind::Int16, &LstMsrCtr.Lft}, {"TOP_CTR", Kind::Int16, &LstMsrCtr.Top}},
         {}},
        {"CALCULATIONS",
         {{"LFT_CTR", Kind::Int16, &LstClcCtr.Lft}, {"TOP_CTR", Kind::Int16, &LstClcCtr.Top}},
         {}},
        {"VIEWS",
         {{"STP_IST", Kind::Int16, &StpIst, Repair::Zero140},
          {"KRK_FOC", Kind::Int16, &KrkFoc, Repair::Zero140},
          {"COL_LFT", Kind::Int32, &ColD3d[2][1], Repair::ZeroYellow},
          {"COL_RGT", Kind::Int32, &ColD3d[2][2], Repair::ZeroRed}},
         {}},
    };
    return s;
}

const Key& keyOf(const Section& s, const char* name) {
    for (const Key& k : s.keys)
        if (qstrcmp(k.name, name) == 0) return k;
    return s.keys.front();  // not reached: every name of a read order is in its section
}

void readKey(const QString& body, const Key& k) {
    const QString text = GetIniValue(body, QLatin1String(k.name));
    switch (k.kind) {
    case Kind::Int16:
    case Kind::Int32: {
        // A number beyond the key's type is clamped to it: a damaged file never stops start-up.
        int v = k.kind == Kind::Int16 ? ToInt16(Val(text)) : ToInt32(Val(text));
        switch (k.repair) {
        // No more rows than the keys allow: a damaged count of thousands would build lists
        // (and their pictures) far beyond any screen and exhaust the memory.
        case Repair::MinRows: v = std::clamp(v, 3, 99); break;
        case Repair::ZeroIdx: if (v == 0) v = 1; break;
        case Repair::Zero140: if (v == 0) v = 140; break;
        case Repair::ZeroYellow: if (v == 0) v = 65535; break;
        case Repair::ZeroRed: if (v == 0) v = 255; break;
        default: break;
        }
        *static_cast<int*>(k.global) = v;
        break;
    }
    case Kind::Double: {
        double v = Val(text);
        if (k.repair == Repair::ZeroZoom && v == 0) v = 50000000000.0;
        *static_cast<double*>(k.global) = v;
        break;
    }
    case Kind::Text: {
        QString v = text;
        if (k.repair == Repair::EmptyGer && v.isEmpty()) v = QStringLiteral("GER");
        *static_cast<QString*>(k.global) = v;
        break;
    }
    }
}

// The colour repair: lists never draw text, or a frame, in the colour of their background.
void repairListColours() {
    if (ColRec == ColLst) {
        ColLst = 0;
        ColRec = 0xFFFFFF;
    }
    if (ColFrm == ColLst) ColFrm = 0x00FFFF;
}

QString keyLine(const Key& k) {
    const QString head = QLatin1String(k.name) + QLatin1String(" =");
    switch (k.kind) {
    case Kind::Int16: {
        const int v = ToInt16(*static_cast<const int*>(k.global));
        return head + (k.plain ? StrInt(v) : PrintInt(v));
    }
    case Kind::Int32:
        return head + PrintInt(*static_cast<const int32_t*>(k.global));
    case Kind::Double:
        return head + StrDbl(*static_cast<const double*>(k.global));
    case Kind::Text: {
        const QString& text = *static_cast<const QString*>(k.global);
        // The default database directory under a home whose name the file's code page cannot
        // hold is written empty, which reads back as that directory; written as it is, it
        // would come back with '?' and be refused at every start.
        bool lossless = true;
        ToCp1252(text, &lossless);
        if (!lossless && k.global == &DbsKvr &&
            text == JoinPath(HomKvr, QStringLiteral("DATA")))
            return head + QLatin1Char(' ');
        return head + QLatin1Char(' ') + text;
    }
    }
    return head;
}

}  // namespace

void LodIniFile() {
    const QString path = FindFile(HomKvr, QStringLiteral("KVR.INI"));
    const std::optional<QString> text =
        path.isEmpty() || !FileExists(path) ? std::nullopt : ReadTextFile(path);
    if (!text) {
        TxtMsg = QStringLiteral("- File KVR.INI not found.");
        return;
    }
    const std::vector<Section>& all = sections();
    if (GetIniSection(*text, QLatin1String(all.front().name)).isEmpty()) {
        TxtMsg = QStringLiteral("- File KVR.INI is invalid -");
        return;
    }
    for (const Section& s : all) {
        const QString body = GetIniSection(*text, QLatin1String(s.name));
        if (body.isEmpty()) continue;  // a missing section keeps its defaults
        if (s.read.empty()) {
            for (const Key& k : s.keys) readKey(body, k);
        } else {
            for (const char* name : s.read) {
                readKey(body, keyOf(s, name));
                if (qstrcmp(name, "COL_LST") == 0) repairListColours();
            }
        }
    }
}

QString IniFileText() {
    QString out;
    for (const Section& s : sections()) {
        out += QLatin1Char('[') + QLatin1String(s.name) + QLatin1String("]\r\n");
        for (const Key& k : s.keys) out += keyLine(k) + QLatin1String("\r\n");
        out += QLatin1String("\r\n");
    }
    return out;
}

bool SavIniFile() {
    const QString path = FilePath(HomKvr, QStringLiteral("KVR.INI"));
    QString reason;
    if (WriteTextFile(path, IniFileText(), &reason)) return true;
    TxtMsg = (German()
                  ? QStringLiteral("- Die Datei KVR.INI konnte nicht geschrieben werden (")
                  : QStringLiteral("- File KVR.INI could not be written ("))
             + reason + QStringLiteral(") -");
    return false;
}

}  // namespace kvr
