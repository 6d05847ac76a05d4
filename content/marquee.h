#pragma once
// A one-line strip that scrolls its items from right to left, over and over:
// HTML items are rendered with Qt's rich text, owner-drawn items by whoever
// owns the marquee. The strip is rendered once into cached tiles, so a frame
// only copies pixels, however long or rich the text.

#include <QCache>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QTextDocument;

class TRealTimeMarquee : public QWidget
{
    Q_OBJECT
public:
    enum class ItemStyle { Html, OwnerDraw };
    struct Item {
        QString text;
        ItemStyle style = ItemStyle::Html;
        QSize size; // owner-drawn items: the size their owner draws in
    };

    explicit TRealTimeMarquee(QWidget *parent = nullptr);
    ~TRealTimeMarquee() override;

    // Running or stopped; a stopped marquee stands where it was.
    bool Active() const { return m_timer.isActive(); }
    void setActive(bool active);

    void clearItems();
    int addItem(const QString &text, ItemStyle style = ItemStyle::Html);
    void setItemSize(int index, const QSize &size);
    int itemCount() const { return int(m_items.size()); }
    const Item &item(int index) const { return m_items.at(index); }

    int itemSpacing() const { return m_spacing; }
    void setItemSpacing(int px);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &c);
    // Pixels per second.
    int speed() const { return m_speed; }
    void setSpeed(int pxPerSecond) { m_speed = pxPerSecond; }

    // Draws an owner-drawn item into `rect` of the strip.
    std::function<void(int index, QPainter &painter, const QRect &rect)> onDrawItem;

    // Width of all items laid out with their spacing; 0 without items.
    int stripWidth() const;
    // How far the strip has moved in from the right edge, in pixels.
    int offset() const { return m_offset; }
    // Moves the strip as a tick `elapsedMs` after the start would.
    void scrollTo(qint64 elapsedMs);
    // The whole strip as one picture, for checks.
    QImage renderStrip() const;

signals:
    void painted(); // a frame is drawn

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Laid {
        int x = 0, width = 0;
        std::shared_ptr<QTextDocument> doc; // HTML items
    };
    void relayout() const;
    void invalidate();
    void tick();
    const QPixmap &tile(int index) const;
    void drawStrip(QPainter &p, const QRect &stripRect) const;

    QList<Item> m_items;
    mutable QList<Laid> m_laid;
    mutable bool m_laidOut = false;
    mutable int m_stripWidth = 0;
    mutable QCache<int, QPixmap> m_tiles{16};
    int m_spacing = 5;
    int m_speed = 60;
    QColor m_textColor;
    int m_offset = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_clockBase = 0;
};

// What an HTML item renders: the text as the server sent it, with leading
// blanks kept (rich text would drop them).
QString marqueeHtml(const QString &text);
