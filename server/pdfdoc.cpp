/*
 * Turns a list of document blocks into A4 PDF bytes. PdfDoc only collects fields, paragraphs,
 * headings, tables and spaces in call order; render measures and draws them top to bottom through
 * Layout. Layout owns the vertical position and page count; drawing code asks reserve for room
 * before each block and advance after it. A page's number is drawn only when the page is left or
 * when finish runs, so finish must come last, before the painter ends. All sizes are device pixels
 * at 300 dpi.
 */
#include "pdfdoc.h"

#include <wire.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// Bundled with the server's dependencies, so a headless machine has it too.
const QString kFamily = QStringLiteral("DejaVu Sans");

QFont font(double points, bool bold = false)
{
    QFont f(kFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Draws blocks top to bottom, starting a new page when one does not fit.
class Layout
{
public:
    // The printable area is read in pixels at the writer's resolution, so the resolution must be
    // set before a Layout is made. The footer band is two 8-point lines high.
    Layout(QPdfWriter &writer, QPainter &painter, const QString &title)
        : m_writer(writer), m_p(painter), m_title(title)
    {
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        m_width = area.width();
        m_height = area.height();
        m_footer = QFontMetricsF(font(8), &writer).height() * 2;
        m_gap = QFontMetricsF(font(10), &writer).height() * 0.6;
    }

    double width() const { return m_width; }

    // Makes room for `h`; a new page when the current one cannot take it.
    void reserve(double h)
    {
        // Only a page already holding something breaks, so a block taller than a whole page is
        // drawn on the current page instead of producing blank pages.
        if (m_y > 0 && m_y + h > m_height - m_footer)
            newPage();
    }
    void advance(double h) { m_y += h; }
    double y() const { return m_y; }
    bool atTop() const { return m_y == 0; }
    int page() const { return m_page; }

    // Draws the document title and a rule under it at the current position; render calls it once,
    // so it appears on the first page only.
    void title()
    {
        m_p.setFont(font(16, true));
        const double h = QFontMetricsF(m_p.font(), &m_writer).height();
        m_p.drawText(QRectF(0, m_y, m_width, h), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        m_y += h + m_gap / 2;
        m_p.setPen(QPen(Qt::darkGray, 2));
        m_p.drawLine(QPointF(0, m_y), QPointF(m_width, m_y));
        m_p.setPen(Qt::black);
        m_y += m_gap;
    }

    void finish() { pageNumber(); }

private:
    // Writes "title - Sayfa N" right-aligned in the lower half of the footer band.
    void pageNumber()
    {
        m_p.setFont(font(8));
        m_p.setPen(Qt::darkGray);
        m_p.drawText(QRectF(0, m_height - m_footer / 2, m_width, m_footer / 2), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("%1 - Sayfa %2").arg(m_title).arg(m_page));
        m_p.setPen(Qt::black);
    }
    // The number goes on the page being left, before the writer moves on.
    void newPage()
    {
        pageNumber();
        m_writer.newPage();
        ++m_page;
        m_y = 0;
    }

    QPdfWriter &m_writer;
    QPainter &m_p;
    QString m_title;
    double m_width = 0, m_height = 0, m_footer = 0, m_gap = 0;
    double m_y = 0;
    int m_page = 1;
};

} // namespace

PdfDoc::PdfDoc(QString title) : m_title(std::move(title)) {}

void PdfDoc::addField(const QString &label, const QString &value) { m_blocks.append(Field{label, value}); }
void PdfDoc::addParagraph(const QString &text) { m_blocks.append(Paragraph{text}); }
void PdfDoc::addHeading(const QString &text) { m_blocks.append(Heading{text}); }
void PdfDoc::addTable(const QList<Column> &columns, const QList<QStringList> &rows) { m_blocks.append(Table{columns, rows}); }
void PdfDoc::addSpace() { m_blocks.append(Space{}); }

QByteArray PdfDoc::render() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Zerda B2B"));
    // At 300 dpi with 15 mm margins, the A4 printable width is 180 mm, about 2126 pixels.
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter p(&writer);
    Layout page(writer, p, m_title);
    page.title();

    const QFont plain = font(10), bold = font(10, true);
    const double line = QFontMetricsF(plain, &writer).height();
    const double pad = line * 0.3;
    // Values of label/value lines start after the widest label.
    double labelWidth = 0;
    // A first pass finds the widest bold label so every value column starts at the same x.
    for (const Block &b : m_blocks)
        if (const auto *f = std::get_if<Field>(&b))
            labelWidth = std::max(labelWidth, QFontMetricsF(bold, &writer).horizontalAdvance(f->label + QStringLiteral(":")));
    // One line height of gap between the label and its value.
    labelWidth += line;

    for (const Block &b : m_blocks) {
        if (const auto *f = std::get_if<Field>(&b)) {
            // A near-unbounded height so the measurement gives the full wrapped height of the
            // value.
            const QRectF valueBox(labelWidth, 0, page.width() - labelWidth, 1e6);
            // At least one line tall, even when the value is empty.
            const double h = std::max(line, QFontMetricsF(plain, &writer).boundingRect(valueBox, Qt::TextWordWrap, f->value).height());
            page.reserve(h);
            p.setFont(bold);
            p.drawText(QRectF(0, page.y(), labelWidth, line), Qt::AlignLeft | Qt::AlignVCenter, f->label + QStringLiteral(":"));
            p.setFont(plain);
            p.drawText(QRectF(labelWidth, page.y(), page.width() - labelWidth, h), Qt::AlignLeft | Qt::TextWordWrap, f->value);
            page.advance(h + pad);
        } else if (const auto *t = std::get_if<Paragraph>(&b)) {
            const QRectF box(0, 0, page.width(), 1e6);
            const double h = QFontMetricsF(plain, &writer).boundingRect(box, Qt::TextWordWrap, t->text).height();
            page.reserve(h);
            p.setFont(plain);
            p.drawText(QRectF(0, page.y(), page.width(), h), Qt::AlignLeft | Qt::TextWordWrap, t->text);
            page.advance(h + pad);
        } else if (const auto *hd = std::get_if<Heading>(&b)) {
            const QFont f = font(12, true);
            const double h = QFontMetricsF(f, &writer).height();
            // Room for three heading heights, so a heading moves to a new page unless some content
            // can follow it.
            page.reserve(h * 3); // never alone at the foot of a page
            // A gap above the heading, except when it opens a page.
            if (!page.atTop())
                page.advance(pad * 2);
            p.setFont(f);
            p.drawText(QRectF(0, page.y(), page.width(), h), Qt::AlignLeft | Qt::AlignVCenter, hd->text);
            page.advance(h + pad);
        } else if (const auto *tb = std::get_if<Table>(&b)) {
            // Weights below 1 count as 1. Weights 1, 2 and 1 on a 2126-pixel width give columns of
            // about 531, 1063 and 531 pixels.
            int weights = 0;
            for (const Column &c : tb->columns)
                weights += std::max(1, c.weight);
            // x holds one more entry than there are columns: the left edge of each column and the
            // right edge of the last.
            QList<double> x{0};
            for (const Column &c : tb->columns)
                x.append(x.last() + page.width() * std::max(1, c.weight) / std::max(1, weights));
            const double rowH = line + pad * 2;
            auto drawRow = [&](const QStringList &cells, bool header, bool shaded) {
                if (header || shaded)
                    p.fillRect(QRectF(0, page.y(), page.width(), rowH), header ? QColor(215, 222, 232) : QColor(243, 245, 248));
                p.setFont(header ? bold : plain);
                for (int c = 0; c < tb->columns.size(); ++c) {
                    const QRectF cell(x[c] + pad, page.y(), x[c + 1] - x[c] - 2 * pad, rowH);
                    const Qt::Alignment align = tb->columns[c].align == Number ? Qt::AlignRight : Qt::AlignLeft;
                    // A missing cell shows as empty text, and text too wide is cut with an
                    // ellipsis to the cell's width.
                    const QString text = QFontMetricsF(p.font(), &writer).elidedText(cells.value(c), Qt::ElideRight, cell.width());
                    p.drawText(cell, align | Qt::AlignVCenter, text);
                }
                page.advance(rowH);
            };
            QStringList headers;
            for (const Column &c : tb->columns)
                headers.append(c.header);
            // Room for the header and one row, so a header is never left alone at the foot of a
            // page.
            page.reserve(rowH * 2);
            drawRow(headers, true, false);
            for (int r = 0; r < tb->rows.size(); ++r) {
                // A changed page number after reserve means a break happened just before this row.
                const int pageBefore = page.page();
                page.reserve(rowH);
                if (page.page() != pageBefore)
                    drawRow(headers, true, false); // the header again on each new page
                // Every second data row is shaded.
                drawRow(tb->rows[r], false, r % 2 == 1);
            }
            page.advance(pad * 2);
        } else {
            // A Space block advances by one text line.
            page.advance(line);
        }
    }
    // Numbers the last page; ending the painter completes the PDF in the buffer before the bytes
    // are returned.
    page.finish();
    p.end();
    return bytes;
}

// Formats a day number as a date, with hours and minutes only when asked.
QString documentDate(double dayNumber, bool withTime)
{
    return wire::fromDayNumber(dayNumber).toString(withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
}
