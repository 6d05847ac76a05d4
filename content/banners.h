#pragma once
// The three banner places of the main window and what a banner reply does
// to each: the header picture, the animated GIF under the header and the
// bitmap that scrolls in the bottom panel above the ticker.

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <memory>

class QIODevice;
class QMovie;
class TGifResim;
class TRealTimeMarquee;

// What a banner reply holds.
struct BannerReply {
    enum Kind {
        Picture, // the bytes, exactly as many as announced
        None,    // the server has no banner for this place
        Ignored, // fewer or more bytes than announced
    };
    Kind kind = None;
    QByteArray bytes;
};

// Copies `stream` from its start in blocks of 1024 bytes until a read returns
// fewer, and checks the length against the announced `size`.
BannerReply readBanner(QIODevice *stream, qint64 size);

// An animated GIF sized to its picture: 0 high without one.
class TGifAnimator : public QLabel
{
    Q_OBJECT
public:
    explicit TGifAnimator(QWidget *parent = nullptr);
    ~TGifAnimator() override;
    // A valid GIF replaces the picture and runs; anything else changes nothing.
    bool loadGif(const QByteArray &bytes);
    void clear();
    bool hasGif() const { return m_movie != nullptr; }
    bool isAnimating() const;

private:
    std::unique_ptr<QMovie> m_movie;
};

class Banners
{
public:
    static constexpr int kTickerHeight = 40;
    static constexpr int kSmallestBitmap = 10; // bytes; a bottom banner this small is none

    // The controls go into the window's places; `Panel5` also holds the
    // ticker, which the banners do not own.
    Banners(QWidget *headerPlace, QWidget *topPlace, QWidget *Panel5);

    TGifResim *GifResim1 = nullptr;        // header, right end
    TGifAnimator *RxGIFAnimator2 = nullptr; // full width under the header
    TRealTimeMarquee *RealTimeMarquee1 = nullptr; // bottom panel, above the ticker
    QImage Image3;                         // the bottom banner's bitmap
    QWidget *Panel5;

    // The loaders' "picture" and "none" steps (UI thread). A picture that
    // cannot be read leaves its place as it was.
    void headerPicture(const QByteArray &bytes);
    void topPicture(const QByteArray &bytes);
    void topNone();
    void bottomPicture(const QByteArray &bytes);
    void bottomNone();

    // The built-in header picture, shown until the server sends one.
    static QPixmap builtInHeader();
};
