/*
 * Draws the status glyphs with QPainter on a 20-unit canvas and packs them into IconSet lookups.
 * Each accessor builds its set once in a function-local static and hands every caller a reference
 * to that same set. Pixmaps are rendered on the first call, which is why these calls need a
 * running QApplication. makeIcon renders one glyph at five pixel sizes, and availabilityLegend
 * builds a row of labels from the availability icons.
 */
#include "statusicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <functional>

namespace {

// Every glyph is drawn on a 20 x 20 canvas and scaled, so each pixmap size is
// rendered from vectors rather than resampled.
using Glyph = std::function<void(QPainter &)>;

// For each size, the painter is scaled by size / 20, so every glyph keeps its 0 to 20 coordinates.
// At 32 px the scale is 1.6 and the disc's 1.5 to 18.5 lands at 2.4 to 29.6. The pixmap is filled
// transparent first so that pixels outside the shape stay empty.
QIcon makeIcon(const Glyph &glyph)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 40}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / 20.0, size / 20.0);
        glyph(p);
        // Painting must end before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPen whitePen(qreal width)
{
    // Round caps and joins keep the short white strokes from ending in square corners.
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void disc(QPainter &p, const QColor &fill)
{
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    // The 1.5 inset keeps the 1-unit outline inside the canvas, from 1 to 19.
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
}

void letterBadge(QPainter &p, const QString &text, qreal pixelSize)
{
    QFont f;
    f.setBold(true);
    f.setPixelSize(int(pixelSize));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, text);
}

void drawNo(QPainter &p)
{
    disc(p, QColor(0xd3, 0x2f, 0x2f));
    p.setPen(whitePen(2.4));
    // The cross runs from 6.5 to 13.5 on both axes, centred on 10.
    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
}

void drawYes(QPainter &p)
{
    disc(p, QColor(0x2e, 0x9d, 0x3f));
    p.setPen(whitePen(2.4));
    // disc left its fill brush set; without clearing it, the tick path would be filled as well as
    // stroked.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(5.5, 10.5);
    tick.lineTo(8.7, 13.6);
    tick.lineTo(14.5, 6.8);
    p.drawPath(tick);
}

void drawPhone(QPainter &p)
{
    const QColor orange(0xef, 0x7d, 0x00);
    p.setPen(QPen(orange.darker(130), 1));
    p.setBrush(orange);
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 4, 4);
    // Handset: two ear pieces joined by a curved grip.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath h;
    h.moveTo(5.0, 7.0);
    h.cubicTo(5.0, 4.6, 6.4, 4.0, 7.6, 4.6);
    h.lineTo(8.6, 7.2);
    h.lineTo(7.4, 8.4);
    h.cubicTo(8.0, 10.2, 9.8, 12.0, 11.6, 12.6);
    h.lineTo(12.8, 11.4);
    h.lineTo(15.4, 12.4);
    h.cubicTo(16.0, 13.6, 15.4, 15.0, 13.0, 15.0);
    h.cubicTo(8.6, 15.0, 5.0, 11.4, 5.0, 7.0);
    p.drawPath(h);
}

void drawTruck(QPainter &p)
{
    const QColor blue(0x1e, 0x6f, 0xd0);
    p.setPen(QPen(blue.darker(140), 0.8));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(1.0, 5.0, 11.0, 8.5), 1, 1); // box
    QPainterPath cab;
    cab.moveTo(12.5, 7.5);
    cab.lineTo(16.0, 7.5);
    cab.lineTo(19.0, 10.5);
    cab.lineTo(19.0, 13.5);
    cab.lineTo(12.5, 13.5);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(0xcf, 0xe6, 0xff));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(13.5, 8.5, 2.4, 2.0)); // window
    p.setPen(QPen(QColor(0x22, 0x22, 0x22), 0.8));
    p.setBrush(QColor(0x44, 0x44, 0x44));
    // Wheels are drawn last so they cover the bottom edges of the box and cab (wheel y 12.5 to
    // 16.5, body bottom 13.5).
    p.drawEllipse(QPointF(4.5, 14.5), 2.0, 2.0);
    p.drawEllipse(QPointF(15.5, 14.5), 2.0, 2.0);
}

void drawStar(QPainter &p)
{
    const QColor purple(0x7b, 0x3f, 0xb5);
    p.setPen(QPen(purple.darker(140), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(purple);
    QPainterPath star;
    // Ten vertices alternate between radius 9 and 3.9 every 36 degrees, starting at -90, which is
    // the top. For example i = 0 gives (10, 1.5). The centre sits at y 10.5, half a unit low.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? 9.0 : 3.9;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF pt(10.0 + r * qCos(a), 10.5 + r * qSin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

void drawClock(QPainter &p)
{
    disc(p, QColor(0xf2, 0xb1, 0x00));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4.0, 4.0, 12, 12));
    p.setPen(QPen(QColor(0x5a, 0x40, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Both hands start at the centre of the white face.
    p.drawLine(QPointF(10, 10), QPointF(10, 6.2));
    p.drawLine(QPointF(10, 10), QPointF(12.8, 11.6));
}

void drawCamera(QPainter &p)
{
    const QColor body(0x45, 0x55, 0x66);
    p.setPen(QPen(body.darker(140), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6.5, 3.5, 7, 3), 1, 1);
    p.drawRoundedRect(QRectF(1.5, 5.5, 17, 11.5), 2.2, 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The lens is a white ring drawn under a smaller coloured circle with the same centre.
    p.drawEllipse(QPointF(10, 11.2), 4.3, 4.3);
    p.setBrush(QColor(0x3d, 0x8b, 0xd9));
    p.drawEllipse(QPointF(10, 11.2), 2.8, 2.8);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.drawEllipse(QPointF(15.6, 7.8), 0.9, 0.9);
}

void drawNewBadge(QPainter &p)
{
    // A seal with a "Y" ("Yeni").
    const QColor red(0xe5, 0x39, 0x35);
    p.setPen(QPen(red.darker(130), 0.8));
    p.setBrush(red);
    QPainterPath seal;
    // 24 vertices alternating between radius 9.4 and 7.6 every 15 degrees give a seal with 12
    // points.
    for (int i = 0; i < 24; ++i) {
        const qreal r = (i % 2 == 0) ? 9.4 : 7.6;
        const qreal a = qDegreesToRadians(i * 15.0);
        const QPointF pt(10.0 + r * qCos(a), 10.0 + r * qSin(a));
        i == 0 ? seal.moveTo(pt) : seal.lineTo(pt);
    }
    seal.closeSubpath();
    p.drawPath(seal);
    letterBadge(p, QStringLiteral("Y"), 11);
}

void drawCampaignBadge(QPainter &p)
{
    const QColor magenta(0xc2, 0x18, 0x5b);
    p.setPen(QPen(magenta.darker(130), 1));
    p.setBrush(magenta);
    // A price tag with a percent sign.
    QPainterPath tag;
    // The tag points left at (1.5, 10), and its body is the rectangle from x 6.5 to 18.5.
    tag.moveTo(1.5, 10);
    tag.lineTo(6.5, 3.0);
    tag.lineTo(18.5, 3.0);
    tag.lineTo(18.5, 17.0);
    tag.lineTo(6.5, 17.0);
    tag.closeSubpath();
    p.drawPath(tag);
    p.setPen(whitePen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(9.0, 14.0), QPointF(15.5, 6.0));
    p.drawEllipse(QPointF(9.6, 7.2), 1.4, 1.4);
    p.drawEllipse(QPointF(14.9, 12.8), 1.4, 1.4);
}

} // namespace

namespace StatusIcons {

const IconSet &availability()
{
    // Built on the first call and shared afterwards, so every grid gets the same QIcon objects.
    static const IconSet set{
        {0, makeIcon(drawNo), QStringLiteral("Yok")},
        {1, makeIcon(drawYes), QStringLiteral("Var")},
        {2, makeIcon(drawPhone), QStringLiteral("Telefon Açınız")},
        {3, makeIcon(drawTruck), QStringLiteral("Yolda")},
        {4, makeIcon(drawStar), QStringLiteral("Özel Sipariş")},
        {5, makeIcon(drawClock), QStringLiteral("Tedarik Sürecinde")},
    };
    return set;
}

const IconSet &picture()
{
    // Only value 1 is known, so 0 looks up a null icon and empty text.
    static const IconSet set{{1, makeIcon(drawCamera), QStringLiteral("Var")}};
    return set;
}

const IconSet &newItem()
{
    static const IconSet set{{1, makeIcon(drawNewBadge), QStringLiteral("Evet")}};
    return set;
}

const IconSet &campaign()
{
    static const IconSet set{{1, makeIcon(drawCampaignBadge), QStringLiteral("Evet")}};
    return set;
}

QWidget *availabilityLegend(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    ")));
    // Items are listed in display order, not code order. Texts are char literals, so fromUtf8
    // reads their bytes as UTF-8.
    const struct { int code; const char *text; } items[] = {
        {1, " Stok mevcut  "}, {2, " Telefon Açınız  "}, {3, " Yolda  "},
        {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "}, {0, " Yok  "},
    };
    for (const auto &it : items) {
        auto *icon = new QLabel;
        // Labels made without a parent are reparented to the strip when the layout adds them.
        icon->setPixmap(availability().icon(it.code).pixmap(18, 18));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(it.text)));
    }
    // The stretch keeps the icons and texts packed to the left.
    row->addStretch();
    return strip;
}

} // namespace StatusIcons
