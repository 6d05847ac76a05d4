/*
 * A label that shows either a still image or a GIF animation decoded from bytes. loadPicture
 * detects the format and builds a QMovie over an in-memory buffer for a GIF, or a pixmap
 * otherwise. An earlier movie is replaced only once the new picture has decoded. setAnimate and
 * the show and hide pair start, pause or resume the movie.
 */
#include "gifresim.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>

std::unique_ptr<QMovie> readGif(const QByteArray &bytes)
{
    auto movie = std::make_unique<QMovie>();
    auto *data = new QBuffer(movie.get()); // goes with the movie
    data->setData(bytes);
    data->open(QIODevice::ReadOnly);
    movie->setDevice(data);
    movie->setFormat("gif");
    // Decoding the first frame here rejects bytes that read as a GIF but do not decode, before
    // anything shown is replaced.
    if (!movie->isValid() || !movie->jumpToFrame(0))
        return nullptr;
    return movie;
}

TGifResim::TGifResim(QWidget *owner)
    : QLabel(owner)
{
    setAlignment(Qt::AlignCenter);
}

TGifResim::~TGifResim()
{
    dropMovie();
}

void TGifResim::dropMovie()
{
    if (m_movie) {
        m_movie->stop();
        // Detached from the label before it is freed, so the label never keeps a pointer to a
        // destroyed movie.
        setMovie(nullptr);
        m_movie.reset();
    }
}

bool TGifResim::holdsGif() const
{
    return m_movie && m_movie->isValid() && m_movie->frameCount() != 0;
}

bool TGifResim::isAnimating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

void TGifResim::setAnimate(bool value)
{
    // Repeated values are ignored. The flag is recorded even when no GIF is loaded.
    if (value == FAnimate)
        return;
    FAnimate = value;
    if (!holdsGif())
        return;
    setAttribute(Qt::WA_TranslucentBackground);
    // A paused movie resumes from its current frame; otherwise start() begins playback.
    if (value && m_movie->state() == QMovie::Paused)
        m_movie->setPaused(false);
    else if (value)
        m_movie->start();
    else
        m_movie->setPaused(true);
}

void TGifResim::GosterAnim()
{
    setAnimate(true);
    setVisible(true);
}

void TGifResim::GizleDurdur()
{
    setVisible(false);
    setAnimate(false);
}

bool TGifResim::loadPicture(const QByteArray &bytes)
{
    QBuffer probe;
    probe.setData(bytes);
    probe.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&probe);
    if (format.isEmpty())
        return false;
    if (format == "gif") {
        std::unique_ptr<QMovie> movie = readGif(bytes);
        if (!movie)
            return false;
        dropMovie();
        m_movie = std::move(movie);
        setMovie(m_movie.get()); // shows the first frame, still
        return true;
    }
    QImage image;
    if (!image.loadFromData(bytes, format.constData()))
        return false;
    dropMovie();
    setPixmap(QPixmap::fromImage(image));
    return true;
}
