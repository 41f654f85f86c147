#pragma once
// A small list window for the list tests: a RecordList over its own list record, rows that
// print their line text at the first column stop, and a hover code that writes down its codes.
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "common/UiTesting.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kvr::listtest {

struct ListForm : ui::Form {
    WrkLst lst;
    HoverCode hover;
    RecordList list{*this, lst};
    std::vector<int> codes;
    int defaults = 0;

    static constexpr double ListLeft = 600, ListTop = 600, ListWidth = 4800;

    ListForm(int lines, int rows) {
        Move(300, 300, 6000, 3000);
        SetBackColor(0xC0C0C0);
        SetKeyPreview(true);
        lst.NrwLst = rows;
        Fill(lines);
        hover.textOf = [this](int c) -> std::optional<HoverText> {
            codes.push_back(c);
            return HoverText{QString::number(c)};
        };
        hover.thumbLook = [this](int look) { DrwScrPointer(list, look); };
        list.hover = &hover;
        list.showRecord = [this](int rec, int y) {
            list.RecLstPct.SetCurrentX(300);
            list.RecLstPct.SetCurrentY(y);
            list.RecLstPct.Print(lst.TxtRec[rec], false);
        };
        list.defaultCommand = [this] { ++defaults; };
    }
    void Fill(int lines) {
        lst.TxtRec.clear();
        lst.NbrRec = lines;
        for (int i = 1; i <= lines; ++i) lst.TxtRec[i] = QStringLiteral("Line %1").arg(i);
        lst.IdxSel = lines > 0 ? 1 : 0;
        lst.IdxTop = 0;
    }
    void OnLoad() override {
        list.Place(ListLeft, ListTop, ListWidth, 750);
        if (lst.NbrRec > 0) {
            list.Redraw();
            DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
        } else {
            list.ShowEmpty();
        }
    }
    void OnKeyDown(int& k, int s) override { list.WindowKeyDown(k, s); }
    void OnKeyUp(int& k, int s) override { list.WindowKeyUp(); }

    QWidget* ListWidget() { return list.RecLstPct.Widget(); }
    // A key typed on the list picture.
    void Key(int code, int shift = 0) {
        list.RecLstPct.SetFocus();
        uitest::Key(*this, code, shift);
    }
    // Posts the release of a key so that it arrives when the list next lets events run.
    void PostKeyUp(int code, int shift = 0) {
        const ui::QtKeyStroke k = ui::QtKeyFor(code, shift);
        QCoreApplication::postEvent(ListWidget(),
                                    new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers));
    }
    void PostMouse(QWidget* w, QEvent::Type type, double x, double y, bool held) {
        const QPointF local = uitest::Px(x, y);
        QCoreApplication::postEvent(
            w, new QMouseEvent(type, local, w->mapTo(w->window(), local), w->mapToGlobal(local),
                               type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                               held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
    // Colour of the rendered window at a twip position of the list picture.
    ui::Color ListPixel(const QImage& img, double x, double y) const {
        return ui::ColorAt(img, ListLeft + x, ListTop + y);
    }
};

// Whether a row band of the list shows any pixel of the row ink.
inline bool RowHasInk(ListForm& f, const QImage& img, int row) {
    const int y = MrgLst + (row - 1) * HghRec;
    for (double x = 150; x < ListForm::ListWidth - 150; x += 15)
        for (double yy = y; yy < y + 210; yy += 15)
            if (f.ListPixel(img, x, yy) == ColRec) return true;
    return false;
}

}  // namespace kvr::listtest
