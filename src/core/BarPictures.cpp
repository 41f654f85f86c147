#include "BarPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace kvr {

QImage MntLogoPicture() {
    QImage img(90, 59, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255), red(255, 0, 0), grey(160, 160, 160);
    // Ground with three stations, their sight lines and the rocket at the apogee.
    p.fillRect(QRectF(3, 52, 84, 2), grey);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    for (double cx : {10.0, 27.0, 44.0}) {
        QPainterPath tri;
        tri.moveTo(cx - 3, 52);
        tri.lineTo(cx, 47);
        tri.lineTo(cx + 3, 52);
        tri.closeSubpath();
        p.drawPath(tri);
    }
    p.setPen(QPen(grey, 1));
    p.drawLine(QPointF(10, 47), QPointF(19, 13));
    p.drawLine(QPointF(44, 47), QPointF(22, 13));
    QPen dash(white, 1.2, Qt::CustomDashLine);
    dash.setDashPattern({2, 2});
    p.setPen(dash);
    p.drawLine(QPointF(27, 47), QPointF(21, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    QPainterPath body;
    body.moveTo(20, 3);
    body.lineTo(22.5, 8);
    body.lineTo(22.5, 13);
    body.lineTo(25, 16);
    body.lineTo(15, 16);
    body.lineTo(17.5, 13);
    body.lineTo(17.5, 8);
    body.closeSubpath();
    p.drawPath(body);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(white);
    p.drawText(QRectF(46, 8, 43, 30), Qt::AlignCenter, QStringLiteral("KVR"));
    return img;
}

}  // namespace kvr
