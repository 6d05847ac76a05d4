/*
 * Renders the demo storefront's pictures with QPainter and stores them, with the ticker text, in
 * the database. `seedContent` is the only entry point: it adds one `acilisekran` row per
 * `kScreens` entry, numbered from 1 in table order, and three `banner` rows. Place 1 gets the
 * header PNG, place 2 the animated top GIF, and place 3 the indexed bottom BMP. The ticker markup
 * is stored as the `kayanyazi` setting. The drawing helpers (`font`, `gradient`, `wheel`) are
 * shared by every picture, and `encoded` turns each finished `QImage` into the bytes that are
 * stored.
 */
#include "seed_content.h"

#include "database.h"
#include "gifwriter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// One announcement picture. Its texts are UTF-8 literals, so each use converts them with
// `QString::fromUtf8`.
struct Screen {
    const char *baslik;
    const char *arama; // search text or list marker; empty: information only
    const char *line1, *line2;
    QRgb from, to;     // background gradient
};

// The table order becomes the `sira` value, 1 to 5. The last entry has an empty `arama`, so its
// picture shows the company name instead of the click hint.
const Screen kScreens[] = {
    {"Fren Balatasında Kampanya", "#KAMPANYA#", "Fren balatası ve disklerde", "%20'ye varan indirim",
     qRgb(0xb0, 0x1e, 0x1e), qRgb(0xe8, 0x6a, 0x2b)},
    {"Yeni Gelen Ürünler", "#YENİ#", "Bu ay 1.500'den fazla", "yeni ürün listede",
     qRgb(0x0f, 0x5e, 0x3a), qRgb(0x3f, 0xa3, 0x5f)},
    {"Bosch Bujilerde Fırsat", "BOSCH BUJI", "Bosch bujilerde", "ek %10 bayi indirimi",
     qRgb(0x1d, 0x2b, 0x4a), qRgb(0x2f, 0x5d, 0x9a)},
    {"Yağ Filtreleri Stokta", "YAG FILTRESI", "Tüm marka yağ filtreleri", "aynı gün kargoda",
     qRgb(0x5a, 0x3d, 0x0c), qRgb(0xc2, 0x8f, 0x23)},
    {"Bayram Çalışma Saatleri", "", "Bayramda depomuz 09:00-13:00", "arası hizmet verecektir",
     qRgb(0x44, 0x44, 0x55), qRgb(0x88, 0x88, 0x99)},
};

// Sizes are in pixels, so text fits the fixed rectangles it is drawn into, whatever the image's
// resolution.
QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Saves into an in-memory byte array through `QBuffer` instead of a file. A quality of -1 leaves
// the choice to the image writer.
QByteArray encoded(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return bytes;
}

void gradient(QPainter &p, const QRect &r, QRgb from, QRgb to)
{
    // The gradient runs diagonally, from the rectangle's top-left corner to its bottom-right
    // corner.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(from));
    g.setColorAt(1, QColor(to));
    p.fillRect(r, g);
}

// A wheel with spokes: the demo's part-shaped ornament.
void wheel(QPainter &p, QPointF centre, qreal radius, qreal turn, const QColor &colour)
{
    // The translation, rotation, pen and brush all stay inside `save`/`restore`, so the caller's
    // later drawing is not shifted or turned.
    p.save();
    p.translate(centre);
    p.rotate(turn);
    p.setPen(QPen(colour, radius / 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(), radius, radius);
    // Five spokes spaced 72 degrees apart fill the circle. `turn` rotates the whole set before the
    // first spoke is drawn.
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(), QPointF(0, -radius));
        p.rotate(72);
    }
    p.setBrush(colour);
    p.drawEllipse(QPointF(), radius / 4, radius / 4);
    p.restore();
}

const char kTicker[] =
    "<b>Zerda Otomotiv</b> &bull; Yeni sezon <font color=\"#b01e1e\"><b>fren balatası kampanyası</b></font> başladı!"
    " &nbsp;&nbsp; <i>Saat 16:00'ya kadar</i> verilen siparişler <u>aynı gün</u> kargoda."
    " &nbsp;&nbsp; <font face=\"DejaVu Serif\" color=\"#0f5e3a\">Bosch bujilerde ek %10 indirim</font>"
    " &nbsp;&nbsp; Triger seti <s>2.450 TL</s> <b>2.195 TL</b>"
    " &nbsp;&nbsp; NO<sub>x</sub> sensörleri stokta <small>(sınırlı sayıda)</small>"
    " &nbsp;&nbsp; <big>&#9733;</big> <a href=\"iletisim.html\">Bize ulaşın</a>";

// 605 × 405: the announcement row's picture size.
QByteArray demoScreenJpeg(int index)
{
    // The index wraps around the table, so index 7 draws screen 2. The wheel angles still use the
    // raw index, so even a repeated screen is turned differently.
    const Screen &s = kScreens[index % int(std::size(kScreens))];
    QImage img(605, 405, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    gradient(p, img.rect(), s.from, s.to);
    wheel(p, QPointF(500, 300), 80, index * 17, QColor(255, 255, 255, 70));
    wheel(p, QPointF(90, 330), 45, index * 31, QColor(255, 255, 255, 50));
    p.setPen(Qt::white);
    p.setFont(font(34, true));
    p.drawText(QRect(30, 40, 545, 90), Qt::AlignLeft | Qt::TextWordWrap, QString::fromUtf8(s.baslik));
    p.setFont(font(26, false));
    p.drawText(QRect(30, 170, 545, 40), Qt::AlignLeft, QString::fromUtf8(s.line1));
    p.setFont(font(30, true));
    p.setPen(QColor(0xff, 0xd8, 0x66));
    p.drawText(QRect(30, 215, 545, 44), Qt::AlignLeft, QString::fromUtf8(s.line2));
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(font(15, false));
    // Tests the first character, so only an empty `arama` picks the company-name line.
    const QString hint = *s.arama ? QStringLiteral("Ayrıntılar için tıklayın") : QStringLiteral("Zerda Otomotiv");
    p.drawText(QRect(30, 360, 400, 24), Qt::AlignLeft, hint);
    p.end();
    return encoded(img, "JPEG", 85);
}

QByteArray demoHeaderBanner()
{
    // A transparent fill keeps the area outside the rounded band see-through in the PNG.
    QImage img(409, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(0.5, 0.5, 408, 63), 10, 10);
    QLinearGradient g(0, 0, 409, 0);
    g.setColorAt(0, QColor(0xb0, 0x1e, 0x1e));
    g.setColorAt(1, QColor(0x1d, 0x2b, 0x4a));
    p.fillPath(band, g);
    wheel(p, QPointF(36, 32), 20, 12, QColor(0xff, 0xd8, 0x66));
    p.setPen(Qt::white);
    p.setFont(font(20, true));
    p.drawText(QRect(70, 6, 330, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bayi Portalı 7/24 Açık"));
    p.setFont(font(13, false));
    p.setPen(QColor(0xff, 0xd8, 0x66));
    p.drawText(QRect(70, 34, 330, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Siparişiniz aynı gün depodan çıksın"));
    p.end();
    return encoded(img, "PNG");
}

// Animated GIF, 48 high, centred under the header.
QByteArray demoTopBanner()
{
    // A light sweeps across the campaign line, a wheel turns.
    constexpr int kWidth = 960, kHeight = 48, kFrames = 12;
    QList<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        img.fill(QColor(0x1d, 0x2b, 0x4a));
        // No smoothing: a few flat colours give each frame an exact palette.
        QPainter p(&img);
        // The light band starts fully off the left edge at -120 and moves (960 + 240) / 12 = 100
        // pixels per frame. Frame 11 lies at 980, past the right edge, so the sweep leaves the
        // strip before the loop restarts.
        const int sweep = -120 + f * (kWidth + 240) / kFrames;
        p.fillRect(QRect(sweep, 0, 120, kHeight), QColor(0x2f, 0x5d, 0x9a));
        // At 30 degrees per frame, the 12 frames make one full turn, so the loop joins without a
        // jump.
        wheel(p, QPointF(30, 24), 16, f * 30, QColor(0xff, 0xd8, 0x66));
        p.setPen(Qt::white);
        QFont sharp = font(20, true);
        // Without antialiasing, the text adds no blended edge colours either.
        sharp.setStyleStrategy(QFont::NoAntialias);
        p.setFont(sharp);
        p.drawText(QRect(60, 0, kWidth - 70, kHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("YAZ KAMPANYASI: Süspansiyon ve fren ürünlerinde %15'e varan indirim"));
        p.end();
        frames.append(img);
    }
    return writeAnimatedGif(frames, 120);
}

// A bitmap 60 high: the bottom panel becomes 100 high.
QByteArray demoBottomBanner()
{
    // The brands the distributor carries, as plates on a strip.
    const char *const brands[] = {"BOSCH", "VALEO", "MANN-FILTER", "SACHS", "FEBI BILSTEIN", "TRW",
                                  "LEMFORDER", "MAHLE", "NGK", "GATES", "SKF", "DELPHI"};
    constexpr int kPlate = 150, kGap = 12, kHeight = 60;
    // There is one 162-pixel slot per brand, so the 12 brands make a strip 1944 pixels wide.
    QImage img(int(std::size(brands)) * (kPlate + kGap), kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font(17, true));
    for (int i = 0; i < int(std::size(brands)); ++i) {
        // Each plate is inset by half a gap within its slot and by 8 pixels top and bottom, which
        // leaves a height of 44.
        const QRectF plate(i * (kPlate + kGap) + kGap / 2.0, 8, kPlate, kHeight - 16);
        p.setPen(QPen(QColor(0x1d, 0x2b, 0x4a), 2));
        // Alternating fill colours keep neighbouring plates distinct while the palette stays
        // small.
        p.setBrush(i % 2 ? QColor(0xe9, 0xee, 0xf5) : QColor(0xff, 0xf4, 0xd6));
        p.drawRoundedRect(plate, 8, 8);
        p.drawText(plate, Qt::AlignCenter, QString::fromLatin1(brands[i]));
    }
    p.end();
    // A few flat colours: 8 bits a pixel keep the bitmap a third of the size.
    return encoded(img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "BMP");
}

} // namespace

void seedContent(QSqlDatabase &d)
{
    for (int i = 0; i < int(std::size(kScreens)); ++i)
        db::run(d, QStringLiteral("INSERT INTO acilisekran (sira, baslik, arama, resim) VALUES (?, ?, ?, ?)"),
                {i + 1, QString::fromUtf8(kScreens[i].baslik), QString::fromUtf8(kScreens[i].arama), demoScreenJpeg(i)});
    // The array order fixes the placement: the header banner goes to place 1, the top banner to
    // place 2 and the bottom banner to place 3.
    const QByteArray banners[] = {demoHeaderBanner(), demoTopBanner(), demoBottomBanner()};
    for (int place = 1; place <= 3; ++place)
        db::run(d, QStringLiteral("INSERT INTO banner (yer, resim) VALUES (?, ?)"), {place, banners[place - 1]});
    // The ticker is stored as HTML markup, with tags and entities, for whatever later displays it.
    db::setSetting(d, QStringLiteral("kayanyazi"), QString::fromUtf8(kTicker));
}
