/*
 * Implements the banner places. readBanner drains a reply stream and checks its length against the
 * announced size. TGifAnimator shows an animated GIF and collapses to zero height without one.
 * Banners creates the three controls and applies the loaders' picture and none steps to them. The
 * header starts with a drawn built-in picture. The bottom bitmap becomes the single owner-drawn
 * item of a marquee placed above the ticker, and Panel5 grows by the bitmap's height.
 */
#include "banners.h"

#include "gifresim.h"
#include "marquee.h"

#include <QIODevice>
#include <QLayout>
#include <QLinearGradient>
#include <QMovie>
#include <QPainter>

namespace {
constexpr qint64 kBlock = 1024;
constexpr int kHeaderWidth = 409;
constexpr int kHeaderHeight = 64;


} // namespace

BannerReply readBanner(QIODevice *stream, qint64 size)
{
    // A size of 0 means "no banner". It is checked before reading, so a null stream with size 0
    // counts as None, not Ignored.
    if (size == 0)
        return {BannerReply::None, {}};
    QByteArray buffer;
    // A null stream with a non-zero size leaves the buffer empty, and the length check below gives
    // Ignored.
    if (stream) {
        stream->seek(0);
        for (;;) {
            const QByteArray block = stream->read(kBlock);
            buffer.append(block);
            // A short block ends the loop. A length that is an exact multiple of 1024 needs one
            // more read that returns nothing: 2048 bytes are read as 1024, 1024, then 0.
            if (block.size() < kBlock)
                break;
        }
    }
    // Example: 5000 announced but 4096 read gives Ignored, and the caller leaves the place
    // unchanged.
    if (buffer.size() != size)
        return {BannerReply::Ignored, {}};
    return {BannerReply::Picture, buffer};
}

TGifAnimator::TGifAnimator(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFixedHeight(0);
}

TGifAnimator::~TGifAnimator()
{
    // A QLabel does not own its movie, so the movie is detached before m_movie destroys it.
    setMovie(nullptr);
}

bool TGifAnimator::loadGif(const QByteArray &bytes)
{
    std::unique_ptr<QMovie> movie = readGif(bytes);
    if (!movie)
        return false;
    // The old movie is detached before m_movie is replaced, so the label never points at a freed
    // movie.
    setMovie(nullptr);
    m_movie = std::move(movie);
    // The label height comes from the current frame, so the place fits the GIF.
    setFixedHeight(m_movie->currentImage().height());
    setMovie(m_movie.get());
    m_movie->start();
    return true;
}

void TGifAnimator::clear()
{
    setMovie(nullptr);
    m_movie.reset();
    QLabel::clear();
    // Back to zero height, so the top place collapses when there is no banner.
    setFixedHeight(0);
}

bool TGifAnimator::isAnimating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

Banners::Banners(QWidget *headerPlace, QWidget *topPlace, QWidget *panel5)
    : Panel5(panel5)
{
    GifResim1 = new TGifResim;
    GifResim1->setObjectName(QStringLiteral("GifResim1"));
    GifResim1->setMaximumWidth(kHeaderWidth);
    GifResim1->setMinimumHeight(kHeaderHeight);
    GifResim1->setPixmap(builtInHeader());
    GifResim1->setAnimate(true);
    headerPlace->layout()->addWidget(GifResim1);

    RxGIFAnimator2 = new TGifAnimator;
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    topPlace->layout()->addWidget(RxGIFAnimator2);

    RealTimeMarquee1 = new TRealTimeMarquee;
    RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
    RealTimeMarquee1->setFixedHeight(0);
    RealTimeMarquee1->hide();
    // Its one owner-drawn item is the bitmap.
    RealTimeMarquee1->onDrawItem = [this](int, QPainter &p, const QRect &r) { p.drawImage(r.topLeft(), Image3); };
    Panel5->layout()->addWidget(RealTimeMarquee1);
    // Panel5 starts at the ticker's height only; bottomPicture adds the bitmap's height to it.
    Panel5->setFixedHeight(kTickerHeight);
}

void Banners::headerPicture(const QByteArray &bytes)
{
    GifResim1->loadPicture(bytes);
}

void Banners::topPicture(const QByteArray &bytes)
{
    RxGIFAnimator2->loadGif(bytes);
}

void Banners::topNone()
{
    RxGIFAnimator2->clear();
}

void Banners::bottomPicture(const QByteArray &bytes)
{
    // Ten bytes or fewer count as no banner, and the current bottom banner is left unchanged.
    if (bytes.size() <= kSmallestBitmap)
        return;
    QImage bitmap;
    if (!bitmap.loadFromData(bytes, "BMP"))
        return;
    Image3 = bitmap;
    // The marquee is stopped before clearing and restarted afterwards. Since clearItems resets the
    // offset to 0, the new bitmap enters from the right edge.
    RealTimeMarquee1->setActive(false);
    RealTimeMarquee1->clearItems();
    // An owner-drawn item has nothing to measure, so its size is taken from the bitmap. addItem's
    // returned index identifies the item.
    RealTimeMarquee1->setItemSize(RealTimeMarquee1->addItem(QString(), TRealTimeMarquee::ItemStyle::OwnerDraw),
                                  Image3.size());
    RealTimeMarquee1->setFixedHeight(Image3.height());
    RealTimeMarquee1->show();
    RealTimeMarquee1->setActive(true);
    // Example: a 60-pixel-high bitmap makes Panel5 100 high, 60 plus the ticker's 40.
    Panel5->setFixedHeight(Image3.height() + kTickerHeight);
}

void Banners::bottomNone()
{
    Panel5->setFixedHeight(kTickerHeight);
}

QPixmap Banners::builtInHeader()
{
    // The distributor's name on a calm band until the server sends its own.
    QPixmap pm(kHeaderWidth, kHeaderHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, kHeaderWidth, 0);
    g.setColorAt(0, QColor(0x1d, 0x2b, 0x4a));
    g.setColorAt(1, QColor(0x2f, 0x5d, 0x9a));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, kHeaderWidth - 1, kHeaderHeight - 1), 8, 8);
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xd8, 0x66));
    p.drawText(QRect(0, 6, kHeaderWidth, 30), Qt::AlignCenter, QStringLiteral("Zerda Otomotiv"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 36, kHeaderWidth, 22), Qt::AlignCenter, QStringLiteral("Yedek parçada güvenilir çözüm ortağınız"));
    return pm;
}
