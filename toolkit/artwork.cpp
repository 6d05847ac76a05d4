/*
 * Draws the program's logo into a transparent pixmap of any size and builds a window icon from it.
 * Every measure scales with the pixmap's height, so one routine serves both small square icons and
 * a wide banner. The two text lines are added only when the width is more than twice the height.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap zerdaLogo(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height();
    // A stylised wheel: the distributor's mark.
    const QRectF wheel(h * 0.08, h * 0.08, h * 0.84, h * 0.84);
    QLinearGradient g(wheel.topLeft(), wheel.bottomRight());
    g.setColorAt(0, QColor(0xd9, 0x3a, 0x2b));
    g.setColorAt(1, QColor(0x9e, 0x1f, 0x14));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(wheel);
    p.setBrush(Qt::white);
    // The hub's radius is 0.16 of the height: for a 32-pixel icon that is about 5 px.
    p.drawEllipse(wheel.center(), h * 0.16, h * 0.16);
    p.setPen(QPen(Qt::white, h * 0.06, Qt::SolidLine, Qt::RoundCap));
    // Five spokes sit 72 degrees apart, each running from 0.2 to 0.34 of the height out from the
    // centre. save/restore keeps each rotation from adding to the next.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(wheel.center());
        p.rotate(i * 72);
        p.drawLine(QPointF(0, -h * 0.2), QPointF(0, -h * 0.34));
        p.restore();
    }
    // Only a wide canvas gets the text. For example, 200×64 does, while 64×64 and 120×64 do not.
    // The text starts at 1.05 of the height, just right of the wheel, which ends at 0.92.
    if (size.width() > size.height() * 2) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(h * 0.46));
        p.setFont(f);
        p.setPen(QColor(0x1d, 0x2b, 0x4a));
        const QRectF text(h * 1.05, 0, size.width() - h * 1.05, h * 0.62);
        p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("ZERDA"));
        f.setBold(false);
        f.setPixelSize(int(h * 0.2));
        p.setFont(f);
        p.setPen(QColor(0x5a, 0x66, 0x7d));
        p.drawText(QRectF(h * 1.07, h * 0.62, size.width() - h * 1.07, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("OTOMOTİV B2B"));
    }
    return pm;
}

QIcon zerdaIcon()
{
    QIcon icon;
    // Square renderings at five sizes let QIcon choose the one nearest the size it is asked for.
    for (int s : {16, 24, 32, 48, 64})
        icon.addPixmap(zerdaLogo(QSize(s, s)));
    return icon;
}
