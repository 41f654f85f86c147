#include "KvrInf.h"

#include "core/Colours.h"
#include "core/Language.h"
#include "core/Globals.h"
#include "core/NoticeLayout.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

using colour::Black;
using colour::Grey;
using colour::White;

const QChar kBreak(0x00A4);  // "¤", a line break inside a help text


// The tag of a tag line ("[01010248]" after leading blanks), or an empty string.
QString TagOfLine(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
    if (line.size() - i < 10) return QString();
    if (line[i] != QLatin1Char('[') || line[i + 9] != QLatin1Char(']')) return QString();
    return line.mid(i + 1, 8);
}

}  // namespace

QString KvrInfFilePath() {
    return FilePath(HomKvr, QStringLiteral("KVR_INFO.") + LngKvr);
}

void KvrInfGetInfText(const QString& FLNinf, QString& CPTinf, QString& TXTinf) {
    TXTinf.clear();
    CPTinf.clear();
    QString T = TagInf.left(8);
    while (T.size() < 8) T += QLatin1Char('9');
    TagInf = T;

    const auto lines = ReadTextLines(FLNinf);
    if (lines) {
        // The search never goes back in the file and goes down at most one level per tag line;
        // a "99" entry counts only when the key has taken its "99" before that line.
        QString K = T.left(2);
        int p = 1;
        qsizetype found = -1;
        for (qsizetype n = 0; n < lines->size() && found < 0; ++n) {
            const QString tag = TagOfLine(lines->at(n));
            if (tag.isEmpty()) continue;
            QString P = tag.left(p + 1);
            if (P > K) {
                if (K.right(2) < QLatin1String("99")) {
                    K = K.left(p - 1) + QLatin1String("99");
                } else if (p > 1) {
                    p -= 2;
                    K = K.left(p - 1) + QLatin1String("99");
                    P = P.left(p + 1);
                }
            }
            if (K != P) continue;
            if (p == 7 || K + T.mid(p + 1) == tag) {
                found = n;
                break;
            }
            p += 2;
            K += T.mid(p - 1, 2);
        }
        if (found >= 0 && found + 1 < lines->size()) {
            const QString title = lines->at(found + 1).trimmed();
            if (!title.isEmpty() && title.size() < 77 && !title.startsWith(QLatin1Char('['))) {
                CPTinf = title;
                if (found + 2 < lines->size()) {
                    const QString text = lines->at(found + 2).trimmed();
                    if (!text.isEmpty() && !text.startsWith(QLatin1Char('['))) TXTinf = text;
                }
            }
        }
    }

    if (CPTinf.isEmpty()) {
        CPTinf = German() ? QStringLiteral("TAG  ") + T +
                                QStringLiteral("  in  KVR_INF.GER  nicht gefunden")
                          : QStringLiteral("TAG  ") + T + QStringLiteral("  in  KVR_INF.") +
                                LngKvr + QStringLiteral("  not found");
    }
    if (TXTinf.isEmpty()) {
        TXTinf = German()
                     ? QStringLiteral("Sorry ..  dazu fällt mir im Augenblick Nix ein. "
                                      "Spendieren Sie doch einen") +
                           QStringLiteral(" Eintrag in der Datei KVR_INF.GER zum Tag ") + T +
                           QStringLiteral(".")
                     : QStringLiteral("Sorry - no Information about this Tag. Please spend a "
                                      "Text") +
                           QStringLiteral(" in  KVR_INF.") + LngKvr +
                           QStringLiteral("  for the Tag ") + T + QStringLiteral(".");
    }
}

namespace {

constexpr qsizetype FirstProbe = 64;  // characters of the first probe of a line, then doubled

bool IsInfoBreak(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
           c == QLatin1Char(':') || c == QLatin1Char('!');
}

}  // namespace

InfoLayout KvrInfLayText(const QString& title, const QString& text,
                         const std::function<double(const QString&)>& widthOf,
                         const std::function<double(const QString&)>& boldWidthOf, int screenW,
                         int screenH) {
    constexpr double logoW = 1350, logoH = 900;
    InfoLayout L;
    // The title is shorter than 77 characters unless it is a substitute naming a code; it never
    // needs to be measured beyond what a screen shows.
    L.b = std::max(750 + boldWidthOf(title.left(512)) + logoW,
                   6000 + 600 * std::floor(double(text.size()) / 100));
    // The window stays on the screen: the text is wrapped inside its width.
    if (screenW > 0) L.b = std::min(L.b, std::max(double(screenW) - logoW, 2 * logoW + 600));
    L.d = L.b - logoW - 600;
    const int besideLogo = int(logoH) + 300;
    // The table entries that fit the screen's height, the closing empty line included.
    const qsizetype room =
        screenH > 0 ? std::max<qsizetype>(3, (screenH - 720) / 270) : qsizetype(-1);
    const qsizetype textRoom = room < 0 ? -1 : room - 1;

    int y = 690;
    double f = 0;
    std::vector<double> counted;  // each line's width as it counts for f
    auto add = [&](const QString& line, bool last) {
        InfoTextLine l;
        l.text = line;
        l.y = y;
        l.width = widthOf(line);
        double c = l.width;
        if (last && y < besideLogo) c += L.b - L.d;
        counted.push_back(c);
        L.lines.push_back(l);
        y += 270;
    };
    auto addEmpty = [&] {
        InfoTextLine l;
        l.y = y;
        l.empty = true;
        counted.push_back(0);
        L.lines.push_back(l);
        y += 135;
    };
    auto full = [&] { return textRoom >= 0 && qsizetype(L.lines.size()) > textRoom; };

    // Paragraphs are taken one after the other from the text (never split whole), and a line
    // is measured only over a few times its own length.
    qsizetype para = 0;
    while (para <= text.size() && !full()) {
        qsizetype paraEnd = text.indexOf(kBreak, para);
        if (paraEnd < 0) paraEnd = text.size();
        qsizetype pos = para;
        while (pos < paraEnd && text[pos] == QLatin1Char(' ')) ++pos;
        bool blank = true;
        for (qsizetype i = pos; i < paraEnd && blank; ++i)
            if (!text[i].isSpace()) blank = false;
        if (blank) {
            addEmpty();
        } else {
            while (!full()) {
                const double width = y < besideLogo ? L.d : L.b;
                const qsizetype size = paraEnd - pos;
                qsizetype bound = -1;
                for (qsizetype n = std::min(size, FirstProbe);; n = std::min(size, n * 2)) {
                    if (widthOf(text.mid(pos, n)) > width) {
                        bound = n;
                        break;
                    }
                    if (n == size) break;
                }
                if (bound < 0) break;  // the rest fits
                // The longest beginning that ends with a break character and is narrower than
                // the line; the widths grow with the beginning, so a binary search finds it.
                std::vector<qsizetype> breaks;
                for (qsizetype n = 1; n <= std::min(size - 1, bound); ++n)
                    if (IsInfoBreak(text[pos + n - 1])) breaks.push_back(n);
                qsizetype lo = 0, hi = qsizetype(breaks.size()) - 1, cut = 0;
                while (lo <= hi) {
                    const qsizetype mid = (lo + hi) / 2;
                    if (widthOf(text.mid(pos, breaks[size_t(mid)])) < width) {
                        cut = breaks[size_t(mid)];
                        lo = mid + 1;
                    } else {
                        hi = mid - 1;
                    }
                }
                if (cut == 0) {
                    // A word wider than the line: cut it where the line is full, at least one
                    // character so that the layout always moves on.
                    qsizetype a = 2, z = std::min(size - 1, bound);
                    cut = 1;
                    while (a <= z) {
                        const qsizetype mid = (a + z) / 2;
                        if (widthOf(text.mid(pos, mid)) < width) {
                            cut = mid;
                            a = mid + 1;
                        } else {
                            z = mid - 1;
                        }
                    }
                }
                add(text.mid(pos, cut).trimmed(), false);
                pos += cut;
                while (pos < paraEnd && text[pos] == QLatin1Char(' ')) ++pos;
            }
            if (!full() && pos < paraEnd) add(text.mid(pos, paraEnd - pos).trimmed(), true);
        }
        para = paraEnd + 1;
    }
    if (full()) {
        // More text than the screen holds: its last line tells that it goes on.
        while (qsizetype(L.lines.size()) >= textRoom) {
            L.lines.pop_back();
            counted.pop_back();
        }
        y = L.lines.empty() ? 690 : L.lines.back().y + (L.lines.back().empty ? 135 : 270);
        add(NoticeMoreLine(), false);
    }
    for (double c : counted) f = std::max(f, c);
    // One empty line closes the table.
    InfoTextLine closing;
    closing.y = y;
    closing.empty = true;
    L.lines.push_back(closing);

    L.f = f;
    L.W = int(RoundHalfEven(L.b + 1350));
    L.H = 720 + 270 * int(L.lines.size());
    return L;
}

void KvrInfPlace(int W, int H, int screenW, int screenH) {
    if (LftInf == 0 || TopInf == 0) {
        LftInf = int(RoundHalfEven((screenW - W) / 2.0));
        TopInf = int(RoundHalfEven((screenH - H) / 2.0));
    }
    const auto pullBack = [&] {
        if (LftInf < 0) LftInf = 0;
        if (LftInf + W > screenW) LftInf = screenW - W - 300;
        if (TopInf + H > screenH) TopInf = TopInf - H - 300;
    };
    pullBack();
    // A place that leaves the window wholly off the screen is no place for it.
    if (LftInf + W <= 0 || TopInf + H <= 0 || LftInf >= screenW || TopInf >= screenH) {
        DefaultPlace(LftInf, TopInf);
        pullBack();
    }
    // A window larger than the room left would otherwise stand beyond the top or left edge,
    // where its text cannot be read.
    if (LftInf < 0) LftInf = 0;
    if (TopInf < 0) TopInf = 0;
}

}  // namespace kvr

// ---- the window -----------------------------------------------------------------------------

namespace kvr {

namespace {
constexpr double LogoW = 1350, LogoH = 900;
}  // namespace

KvrInfForm::KvrInfForm() : ChromeForm(ChromeParts{false, 0, false}) {
    SetCaption(QStringLiteral("Info"));
    SetBackColor(Grey);
    SetForeColor(White);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    dragRules.threshold = 30;
    dragRules.idleOnRelease = false;
    InfPct.SetBorderStyle(ui::BorderStyle::None);
    InfPct.SetTabStop(false);
    InfPct.SetEnabled(false);
    InfImg.SetPicture(InfoPictureStrip());
    InfImg.Move(0, 0);
    InfTmr.SetInterval(5000);
    InfTmr.SetEnabled(false);
    InfTmr.onTimer = [this] { PlayPicture(ui::Rnd() < 0.5); };
}

void KvrInfForm::KvrInfLodForm() {
    const QString path = KvrInfFilePath();
    if (!FileExists(path)) {
        title_ = path;
        text_ = German() ? QStringLiteral("Die InfoDatei ist weg! Weiß der Geier, was Sie da "
                                          "angestellt haben,") +
                               QStringLiteral(" aber unter diesen Umständen kann ich keine "
                                              "Informationen mehr liefern.")
                         : QStringLiteral("InfoFile hides away! Don't know what You've done "
                                          "with it,") +
                               QStringLiteral(" but in this case I can not give You any "
                                              "Information.");
    } else {
        KvrInfGetInfText(path, title_, text_);
    }
    Draw();
}

void KvrInfForm::Draw() {
    const ui::Font normal = GetFont();
    ui::Font bold = normal;
    bold.bold = true;
    layout_ = KvrInfLayText(
        title_, text_, [this](const QString& s) { return TextWidth(s); },
        [this, normal, bold](const QString& s) {
            SetFont(bold);
            const double w = TextWidth(s);
            SetFont(normal);
            return w;
        },
        int(ui::ScreenWidth()), int(ui::ScreenHeight()));
    const int W = layout_.W, H = layout_.H;
    KvrInfPlace(W, H, ui::ScreenWidth(), ui::ScreenHeight());
    Move(LftInf, TopInf, W, H);

    SetAutoRedraw(true);
    Cls();
    DrawNoticeFrame(*this);
    HdrImg().SetPicture(PictureLogo());
    HdrImg().Move(W - LogoW - 300, 120);
    HdrImg().SetVisible(true);
    const double picH = InfImg.Height();
    InfPct.Move(270, H - picH - 180, 330, picH);
    InfPct.SetVisible(true);
    InfImg.SetLeft(0);

    SetFont(bold);
    SetForeColor(Black);
    SetCurrentX(240);
    SetCurrentY(135);
    Print(title_, false);
    SetForeColor(White);
    SetCurrentX(210);
    SetCurrentY(120);
    Print(title_, false);
    SetFont(normal);
    for (const InfoTextLine& l : layout_.lines) {
        if (l.empty) continue;
        const double x = 750 + (layout_.f - l.width) / 2;
        SetForeColor(Black);
        SetCurrentX(x + 15);
        SetCurrentY(l.y + 15);
        Print(l.text, false);
        SetForeColor(White);
        SetCurrentX(x);
        SetCurrentY(l.y);
        Print(l.text, false);
    }
    SetAutoRedraw(false);
    InfTmr.SetEnabled(true);
}

void KvrInfForm::PlayPicture(bool forward) {
    const double W = InfImg.Width();
    auto frame = [this](double off) {
        if (!IsLoaded()) return false;
        InfImg.SetLeft(off);
        ui::WaitYielding(0.05);
        return IsLoaded();
    };
    if (forward) {
        for (double off = 0; off >= 450 - W;) {
            off -= 330;
            if (!frame(off)) return;
        }
        if (IsLoaded()) InfImg.SetLeft(0);
    } else {
        for (double off = 330 - W;; off += 330) {
            if (!frame(off)) return;
            if (off + 330 >= 0) break;
        }
    }
}

void KvrInfForm::OnUnload(bool& cancel) {
    LftInf = Left();
    TopInf = Top();
    InfTmr.SetEnabled(false);
    HdrImg().SetVisible(false);
    InfPct.SetVisible(false);
    ZomFrmClose(*this, 0, 0);
}

void KvrInfForm::OnKeyDown(int& keyCode, int shift) {
    const int code = keyCode;
    keyCode = 0;
    if (shift != ui::kAltMask) {
        Unload();
        return;
    }
    switch (code) {
    case ui::key::Home: Move(90, 90); break;
    case ui::key::End:
        Move(ui::ScreenWidth() - Width() - 90, ui::ScreenHeight() - Height() - 90);
        break;
    case ui::key::Left: Move(Left() - 50, Top()); break;
    case ui::key::Right: Move(Left() + 50, Top()); break;
    case ui::key::Up: Move(Left(), Top() - 50); break;
    case ui::key::Down: Move(Left(), Top() + 50); break;
    case ui::key::F4: Unload(); break;
    default: break;
    }
}

void KvrInfForm::OnClick() { Unload(); }

KvrInfForm& KVR_INF() {
    // Kept for the whole run (never destroyed, so that no window outlives the screen at exit).
    static KvrInfForm* form = new KvrInfForm;
    return *form;
}

void ShowInfoWindow() { KVR_INF().ShowModal(); }

}  // namespace kvr
