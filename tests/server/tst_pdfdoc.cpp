// The server's PDF documents: real PDF with embedded text, tables that run
// over several pages.
#include "pdfdoc.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Renders a titled document with one field and a three-column table of a given number of rows,
// then checks the raw bytes. The start must be a PDF header and the end %%EOF. The text must come
// with an embedded DejaVu font file. The page count must fall in a range; pages are counted as
// /Type /Page entries not followed by s, which leaves out the /Pages tree node.
int pageCount(const QByteArray &pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

QByteArray tableDocument(int rows)
{
    PdfDoc doc(QStringLiteral("Satılan Stoklar"));
    doc.addField(QStringLiteral("Tarihler"), QStringLiteral("01.01.2026 - 31.01.2026"));
    QList<QStringList> lines;
    for (int i = 0; i < rows; ++i)
        lines.append({QStringLiteral("FREN BALATASI ÖN %1").arg(i), QString::number(i % 40 + 1), QStringLiteral("1.234,50")});
    doc.addTable({{QStringLiteral("Stok"), PdfDoc::Text, 4}, {QStringLiteral("Miktar"), PdfDoc::Number, 1},
                  {QStringLiteral("Tutar"), PdfDoc::Number, 2}},
                 lines);
    return doc.render();
}

} // namespace

class TstPdfDoc : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void textIsEmbedded();
};

void TstPdfDoc::pages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");
    QTest::newRow("a few rows") << 5 << 1 << 1;
    // A table without rows still renders a single page.
    QTest::newRow("no rows") << 0 << 1 << 1;
    QTest::newRow("three pages of rows") << 120 << 3 << 4;
}

void TstPdfDoc::pages()
{
    QFETCH(int, rows);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    const QByteArray pdf = tableDocument(rows);
    QVERIFY(pdf.startsWith("%PDF-"));
    const int pages = pageCount(pdf);
    QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
}

void TstPdfDoc::textIsEmbedded()
{
    const QByteArray pdf = tableDocument(3);
    QVERIFY(pdf.contains("/FontFile") && pdf.contains("DejaVu"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
}

int main(int argc, char **argv)
{
    // Headless like the server itself.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is created after QT_QPA_PLATFORM is set, so it starts on the offscreen
    // platform.
    QGuiApplication app(argc, argv);
    TstPdfDoc t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pdfdoc.moc"
