// Documents received as streams: read whole or not at all, saved in the
// Documents folder and opened through the seams.
#include "documents.h"
#include "fakeseams.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readWhole_data();
    void readWhole();
    void savedInTheDocumentsFolderAndOpened();

private:
    // The temporary directory serves as the home folder for every test in the class.
    QTemporaryDir m_home;
};

void TstDocuments::initTestCase()
{
    // Set once before the first test, so the Documents folder and the configuration resolve under
    // the temporary home.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
}

void TstDocuments::readWhole_data()
{
    // A stream counts as read whole only when the announced size is above zero and equals its
    // length. Sizes around 1024 bytes test the block boundaries.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("whole");
    QTest::newRow("less than a block") << 100 << qint64(100) << true;
    QTest::newRow("exactly a block") << 1024 << qint64(1024) << true;
    QTest::newRow("several blocks") << 5000 << qint64(5000) << true;
    QTest::newRow("size 0 announced") << 100 << qint64(0) << false;
    QTest::newRow("shorter than announced") << 2000 << qint64(4096) << false;
    QTest::newRow("longer than announced") << 2000 << qint64(1000) << false;
    QTest::newRow("nothing") << 0 << qint64(0) << false;
}

void TstDocuments::readWhole()
{
    QFETCH(int, bytes);
    QFETCH(qint64, announced);
    QFETCH(bool, whole);
    QByteArray data(bytes, 'p');
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    // The position is left at the end, so the reader must rewind before reading.
    stream.seek(stream.size()); // read from the start whatever the position
    const std::optional<QByteArray> read = ReadDocumentStream(&stream, announced);
    QCOMPARE(read.has_value(), whole);
    if (whole)
        QCOMPARE(*read, data);
}

void TstDocuments::savedInTheDocumentsFolderAndOpened()
{
    FakeSeams seams;
    // Removes any Documents folder first, so saving has to create it.
    QDir(m_home.path()).rmdir(QStringLiteral("Documents"));
    const QString path = SaveAndOpenDocument(QStringLiteral("rapor1007.pdf"), [] { return std::optional<QByteArray>("%PDF-1.4"); });
    QCOMPARE(path, m_home.path() + QStringLiteral("/Documents/rapor1007.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("%PDF-1.4"));
    // The saved file is opened exactly once through the seams, by its full path.
    QCOMPARE(seams.opened.size(), 1);
    QCOMPARE(seams.opened[0].first, path);
}

QTEST_MAIN(TstDocuments)
#include "tst_documents.moc"
