#pragma once
// Animated GIFs for the demo banners (Qt reads GIF but cannot write it).

#include <QByteArray>
#include <QImage>
#include <QList>

// Frames of one size, each shown `delayMs`, looping for ever; empty on failure.
QByteArray writeAnimatedGif(const QList<QImage> &frames, int delayMs);
