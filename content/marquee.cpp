/*
 * A scrolling strip widget. Its items, HTML text or owner-drawn boxes, are laid out left to right
 * into one strip that moves right to left, entering at the right edge. relayout measures the items
 * lazily, and paintEvent draws from cached 512-pixel tiles keyed by their index along the strip.
 * invalidate drops the layout and the tiles whenever the items, the spacing, the colour or the
 * font change. A 16 ms timer reads the elapsed clock; scrollTo turns clock base plus elapsed time
 * into an offset, modulo widget width plus strip width, so the strip repeats.
 */
#include "marquee.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

namespace {
constexpr int kTileWidth = 512;
constexpr int kTickMs = 16;
} // namespace

// HTML collapses leading whitespace, so leading spaces become no-break spaces: "  Hi" becomes two
// U+00A0 and "Hi". Inner spaces are untouched.
QString marqueeHtml(const QString &text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    if (blanks == 0)
        return text;
    return QString(blanks, QChar(0x00A0)) + text.mid(blanks);
}

TRealTimeMarquee::TRealTimeMarquee(QWidget *parent)
    : QWidget(parent), m_textColor(palette().color(QPalette::WindowText))
{
    // paintEvent fills its own background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &TRealTimeMarquee::tick);
}

TRealTimeMarquee::~TRealTimeMarquee() = default;

void TRealTimeMarquee::setActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        // Continue from where it stands.
        m_clockBase = m_speed > 0 ? qint64(m_offset) * 1000 / m_speed : 0;
        m_clock.start();
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void TRealTimeMarquee::clearItems()
{
    m_items.clear();
    // The offset goes back to 0, so new content enters from the right edge.
    m_offset = 0;
    invalidate();
}

int TRealTimeMarquee::addItem(const QString &text, ItemStyle style)
{
    m_items.append(Item{text, style, {}});
    invalidate();
    return int(m_items.size()) - 1;
}

void TRealTimeMarquee::setItemSize(int index, const QSize &size)
{
    m_items[index].size = size;
    invalidate();
}

void TRealTimeMarquee::setItemSpacing(int px)
{
    m_spacing = px;
    invalidate();
}

void TRealTimeMarquee::setTextColor(const QColor &c)
{
    m_textColor = c;
    invalidate();
}

void TRealTimeMarquee::invalidate()
{
    m_laidOut = false;
    m_tiles.clear();
    update();
}

void TRealTimeMarquee::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(e);
}

void TRealTimeMarquee::resizeEvent(QResizeEvent *e)
{
    if (e->size().height() != e->oldSize().height())
        m_tiles.clear(); // items are centred in the height
    QWidget::resizeEvent(e);
}

void TRealTimeMarquee::relayout() const
{
    if (m_laidOut)
        return;
    m_laid.clear();
    int x = 0;
    for (const Item &item : m_items) {
        Laid l;
        l.x = x;
        // A text item is one unwrapped line in the widget's font with no margin, and its width is
        // rounded up. An owner-drawn item uses the size given to setItemSize.
        if (item.style == ItemStyle::Html) {
            l.doc = std::make_shared<QTextDocument>();
            l.doc->setDocumentMargin(0);
            l.doc->setDefaultFont(font());
            QTextOption one;
            one.setWrapMode(QTextOption::NoWrap);
            l.doc->setDefaultTextOption(one);
            l.doc->setHtml(marqueeHtml(item.text));
            l.width = int(std::ceil(l.doc->size().width()));
        } else {
            l.width = item.size.width();
        }
        m_laid.append(l);
        x += l.width + m_spacing;
    }
    // The trailing spacing is left out. Items 100 and 50 wide with spacing 5 end at x = 160, so
    // the strip is 155 wide.
    m_stripWidth = m_items.isEmpty() ? 0 : x - m_spacing;
    m_laidOut = true;
}

int TRealTimeMarquee::stripWidth() const
{
    relayout();
    return m_stripWidth;
}

void TRealTimeMarquee::scrollTo(qint64 elapsedMs)
{
    const int cycle = width() + stripWidth();
    // Example: width 800 and strip 1200 give a cycle of 2000. At speed 100, after 25 s the
    // position is 2500, which wraps to an offset of 500.
    const int offset = cycle > 0 ? int((m_clockBase + elapsedMs) * m_speed / 1000 % cycle) : 0;
    if (offset != m_offset) {
        m_offset = offset;
        update();
    }
}

void TRealTimeMarquee::tick()
{
    // With no items the offset stays put and nothing repaints.
    if (!m_items.isEmpty())
        scrollTo(m_clock.elapsed());
}

// The part of the strip from x = stripRect.left(), drawn at the painter's origin.
void TRealTimeMarquee::drawStrip(QPainter &p, const QRect &stripRect) const
{
    relayout();
    const int h = stripRect.height();
    for (int i = 0; i < m_laid.size(); ++i) {
        const Laid &l = m_laid.at(i);
        // Items wholly outside the requested part are skipped.
        if (l.x + l.width <= stripRect.left() || l.x >= stripRect.right() + 1)
            continue;
        const int left = l.x - stripRect.left();
        p.save();
        p.setClipRect(QRect(0, 0, stripRect.width(), h));
        if (l.doc) {
            const QSizeF size = l.doc->size();
            p.translate(left, (h - size.height()) / 2.0);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette.setColor(QPalette::Text, m_textColor);
            // The clip is given in the document's own coordinates, which start at the item's left
            // edge.
            ctx.clip = QRectF(stripRect.left() - l.x, 0, stripRect.width(), size.height());
            l.doc->documentLayout()->draw(&p, ctx);
        } else if (onDrawItem) {
            const QSize size = m_items.at(i).size;
            onDrawItem(i, p, QRect(QPoint(left, (h - size.height()) / 2), size));
        }
        p.restore();
    }
}

const QPixmap &TRealTimeMarquee::tile(int index) const
{
    if (const QPixmap *hit = m_tiles.object(index))
        return *hit;
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels, so tiles stay sharp on high-density screens.
    auto *pm = new QPixmap(QSize(kTileWidth, height()) * dpr);
    pm->setDevicePixelRatio(dpr);
    pm->fill(Qt::transparent);
    {
        QPainter p(pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawStrip(p, QRect(index * kTileWidth, 0, kTileWidth, height()));
    }
    m_tiles.insert(index, pm);
    return *m_tiles.object(index);
}

void TRealTimeMarquee::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), palette().window());
    const int strip = stripWidth();
    if (strip > 0 && height() > 0) {
        // Example: width 1100 needs 2 × (2 + 2) = 8 tiles; the limit only ever grows.
        if (m_tiles.maxCost() < 2 * (width() / kTileWidth + 2))
            m_tiles.setMaxCost(2 * (width() / kTileWidth + 2)); // a screen's worth stays cached
        // At offset 0 the strip starts at the right edge. At an offset equal to the cycle, its
        // right end has just left at 0.
        const int stripLeft = width() - m_offset;
        const int from = std::max(0, e->rect().left() - stripLeft);
        const int to = std::min(strip, e->rect().right() + 1 - stripLeft);
        // Only tiles that overlap the dirty rectangle are drawn, e.g. strip columns 600 to 1100
        // need tiles 1 and 2.
        for (int i = from / kTileWidth; i * kTileWidth < to; ++i)
            p.drawPixmap(stripLeft + i * kTileWidth, 0, tile(i));
    }
    // Emitted on every paint, including paints of an empty strip.
    emit painted();
}

QImage TRealTimeMarquee::renderStrip() const
{
    // The whole strip is drawn at once without the tile cache, at least 1×1 even with no items.
    const int w = std::max(1, stripWidth());
    QImage img(w, std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawStrip(p, QRect(0, 0, w, img.height()));
    return img;
}
