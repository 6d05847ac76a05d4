#pragma once
// A small PDF document the server sends as a stream (receipts, reports): a
// title, label/value lines, paragraphs and tables with column headers and
// right-aligned numbers, laid out on A4 pages with page breaks and page
// numbers. Drawn with Qt's PDF writer; needs a QGuiApplication.
//
//   PdfDoc doc(QStringLiteral("Sanal POS Ödeme Dekontu"));
//   doc.addField(QStringLiteral("Tutar"), QStringLiteral("1.250,00 TL"));
//   doc.addTable({{"Tarih"}, {"Tutar", PdfDoc::Number}}, rows);
//   const QByteArray pdf = doc.render();

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// A day number (days since 30 December 1899) as documents show it:
// "31.12.2026", with the time "31.12.2026 14:05".
QString documentDate(double dayNumber, bool withTime = false);

class PdfDoc
{
public:
    enum Align { Text, Number };
    struct Column {
        QString header;
        Align align = Text;
        int weight = 1; // share of the page width
    };

    explicit PdfDoc(QString title);

    void addField(const QString &label, const QString &value);
    void addParagraph(const QString &text);
    void addHeading(const QString &text); // a section title inside the document
    void addTable(const QList<Column> &columns, const QList<QStringList> &rows);
    void addSpace();

    // The whole document as PDF bytes.
    QByteArray render() const;

private:
    struct Field { QString label, value; };
    struct Paragraph { QString text; };
    struct Heading { QString text; };
    struct Table { QList<Column> columns; QList<QStringList> rows; };
    struct Space {};
    using Block = std::variant<Field, Paragraph, Heading, Table, Space>;

    QString m_title;
    QList<Block> m_blocks;
};
