// Item pictures: the web picture control, the GIF control and pictures
// fetched through the application server.

#include "asyncresim.h"
#include "callframe.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "gifresim.h"
#include "resimgetir.h"
#include "testimages.h"

#include <QBuffer>
#include <QMovie>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// A picture big enough to need several 1024-byte blocks.
QByteArray noisyJpeg()
{
    // Colours that change from pixel to pixel keep JPEG from compressing much; at quality 95 the
    // file spans several blocks, which serverPicture_data checks.
    QImage img(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 91) % 256));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 95);
    return bytes;
}

// The picture's colour by name; JPEG shifts the values a little.
QString colourOf(const TResim &r)
{
    if (r.picture().isNull())
        return QStringLiteral("none");
    const QColor c = r.picture().pixelColor(0, 0);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return QStringLiteral("red");
    if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
        return QStringLiteral("green");
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return QStringLiteral("blue");
    return c.name();
}

// A tiny HTTP server on the UI thread. Each path answers with a scripted
// status, content type and body; a held path keeps its client waiting until
// release() is called; a dropped path closes without answering.
class FakeWebSite : public QObject
{
public:
    // By default an answer is a 200 reply; hold keeps the client waiting for release(), and drop
    // aborts the connection without a reply.
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        bool hold = false;
        bool drop = false;
    };
    QHash<QString, Answer> answers;
    QStringList requests;

    FakeWebSite()
    {
        // Port 0 lets the system choose a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                // Each socket deletes itself once disconnected, which is why held sockets are kept
                // through QPointer.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void release(const QString &path)
    {
        // The socket is taken out of the hold, so releasing the same path twice replies only once.
        const QPointer<QTcpSocket> s = m_held.take(path);
        // A client that already went away or was deleted gets no reply.
        if (s && s->state() == QAbstractSocket::ConnectedState)
            reply(s, answers.value(path));
    }

private:
    void onRead(QTcpSocket *s)
    {
        // Data is collected per socket until the blank line that ends the headers; only then is
        // the request handled.
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated token of the request line, query string included,
        // which is how answers are keyed.
        const QString path = QString::fromLatin1(buf.split(' ').value(1));
        m_buffers.remove(s);
        requests << path;
        // Unknown paths get a 404 with a short text body.
        const Answer a = answers.value(path, Answer{404, "text/plain", "yok"});
        if (a.drop) {
            s->abort();
            return;
        }
        if (a.hold) {
            // One held client is kept per path; a second request to the same held path replaces
            // the first.
            m_held.insert(path, s);
            return;
        }
        reply(s, a);
    }
    static void reply(QTcpSocket *s, const Answer &a)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        if (!a.contentType.isEmpty())
            head += "Content-Type: " + a.contentType + "\r\n";
        // Content-Length and Connection: close tell the client where the body ends, and the server
        // then closes its side.
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n";
        s->write(head + a.body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, QPointer<QTcpSocket>> m_held;
};

bool waitForRequestEnd(QSignalSpy &spy, int count = 1)
{
    // Waits in 100 ms slices, at most 100 of them, so a test gives up after about ten seconds.
    for (int i = 0; i < 100 && spy.count() < count; ++i)
        spy.wait(100);
    return spy.count() >= count;
}

} // namespace

// Needed so QTest::addColumn can carry Answer values in failuresLeaveThePicture_data.
Q_DECLARE_METATYPE(FakeWebSite::Answer)

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY2(QImageReader::supportedImageFormats().contains("jpeg"), "JPEG support is needed");
    }

    // ---- decoding by content type ----------------------------------------

    void resmiYukle_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        const QByteArray png = encoded(Qt::blue, "PNG");
        const QByteArray jpeg = encoded(Qt::blue, "JPEG");
        QTest::newRow("png") << "image/png" << png << true;
        // Content types are matched without regard to case, and "image/jpg" is accepted next to
        // "image/jpeg".
        QTest::newRow("PNG in capitals") << "image/PNG" << png << true;
        QTest::newRow("jpeg") << "image/jpeg" << jpeg << true;
        QTest::newRow("jpg") << "image/jpg" << jpeg << true;
        QTest::newRow("bmp") << "image/bmp" << encoded(Qt::blue, "BMP") << true;
        // A type with a parameter appended is not recognised, so the picture is not shown.
        QTest::newRow("jpeg with a parameter") << "image/jpeg; charset=utf-8" << jpeg << false;
        QTest::newRow("gif is not offered") << "image/gif" << twoFrameGif() << false;
        QTest::newRow("no type") << "" << png << false;
        QTest::newRow("text") << "text/html" << png << false;
        // The body must decode as the format its content type names; a PNG sent as JPEG is
        // refused.
        QTest::newRow("png body called jpeg") << "image/jpeg" << png << false;
        QTest::newRow("broken png") << "image/png" << QByteArray("\x89PNG\r\n\x1a\nbroken", 15) << false;
    }
    void resmiYukle()
    {
        QFETCH(QString, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        TAsyncResim r;
        QBuffer first;
        first.setData(encoded(Qt::red, "PNG"));
        first.open(QIODevice::ReadOnly);
        // A red picture is loaded first, so a refused load can be told apart by the red staying in
        // place.
        QVERIFY(r.ResmiYukle("image/png", &first));
        QBuffer b;
        b.setData(body);
        b.open(QIODevice::ReadOnly);
        b.seek(body.size()); // the decoder rewinds it
        QCOMPARE(r.ResmiYukle(contentType, &b), shown);
        QCOMPARE(colourOf(r), QString(shown ? "blue" : "red"));
    }

    // ---- over HTTP --------------------------------------------------------

    void notFoundWithPictureIsShown()
    {
        FakeWebSite site;
        // The body is shown even with a 404 status, as long as it is a picture of a known type,
        // and indirmeBitti reports success.
        site.answers["/resimgoster.ashx?id=7"] = {404, "image/png", encoded(Qt::green, "PNG")};
        TAsyncResim r;
        QSignalSpy done(&r, &TAsyncResim::indirmeBitti);
        r.setUrl(TAsyncResim::resimAdresi(site.url("/"), 7));
        QVERIFY(waitForRequestEnd(done));
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(colourOf(r), QString("green"));
    }

    void sameAddressTwiceMakesOneRequest()
    {
        FakeWebSite site;
        site.answers["/a"] = {200, "image/png", encoded(Qt::green, "PNG")};
        site.answers["/b"] = {200, "image/png", encoded(Qt::blue, "PNG")};
        TAsyncResim r;
        QSignalSpy done(&r, &TAsyncResim::indirmeBitti);
        r.setUrl(site.url("/a"));
        // Setting the current address again starts no new request, whether the first is still
        // running or already finished.
        r.setUrl(site.url("/a"));
        QVERIFY(waitForRequestEnd(done));
        r.setUrl(site.url("/a"));
        QTest::qWait(100);
        QCOMPARE(site.requests, QStringList{"/a"});
        r.setUrl(site.url("/b"));
        QVERIFY(waitForRequestEnd(done, 2));
        QCOMPARE(site.requests, (QStringList{"/a", "/b"}));
        QCOMPARE(colourOf(r), QString("blue"));
    }

    void failuresLeaveThePicture_data()
    {
        QTest::addColumn<FakeWebSite::Answer>("answer");
        QTest::newRow("empty body") << FakeWebSite::Answer{200, "image/png", {}};
        // With drop set the site closes without answering.
        QTest::newRow("no response") << FakeWebSite::Answer{200, "image/png", {}, false, true};
        QTest::newRow("unknown type") << FakeWebSite::Answer{200, "application/octet-stream", encoded(Qt::blue, "PNG")};
        QTest::newRow("undecodable") << FakeWebSite::Answer{200, "image/jpeg", "not a picture"};
    }
    void failuresLeaveThePicture()
    {
        QFETCH(FakeWebSite::Answer, answer);
        FakeWebSite site;
        site.answers["/p"] = answer;
        TAsyncResim r;
        r.setPicture(QImage::fromData(encoded(Qt::red, "PNG")));
        QSignalSpy done(&r, &TAsyncResim::indirmeBitti);
        r.setUrl(site.url("/p"));
        QVERIFY(waitForRequestEnd(done));
        // Each failure ends with indirmeBitti reporting false and the earlier red picture left in
        // place.
        QCOMPARE(done.first().first().toBool(), false);
        QCOMPARE(colourOf(r), QString("red"));
    }

    void unreachableSiteLeavesThePicture()
    {
        TAsyncResim r;
        r.setPicture(QImage::fromData(encoded(Qt::red, "PNG")));
        QSignalSpy done(&r, &TAsyncResim::indirmeBitti);
        r.setUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()));
        QVERIFY(waitForRequestEnd(done));
        QCOMPARE(colourOf(r), QString("red"));
    }

    void lateAnswerOfAnOldAddressIsDropped()
    {
        FakeWebSite site;
        site.answers["/old"] = {200, "image/png", encoded(Qt::red, "PNG"), true};
        site.answers["/new"] = {200, "image/png", encoded(Qt::blue, "PNG")};
        TAsyncResim r;
        QSignalSpy done(&r, &TAsyncResim::indirmeBitti);
        r.setUrl(site.url("/old"));
        // The switch to the new address happens only after the old request has reached the site,
        // so the old reply really is in flight.
        QTRY_COMPARE(site.requests.size(), 1);
        r.setUrl(site.url("/new"));
        QVERIFY(waitForRequestEnd(done));
        // The old reply is released after the new picture finished; it must produce no second
        // signal and must not replace the blue picture.
        site.release("/old");
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);
        QCOMPARE(colourOf(r), QString("blue"));
    }

    void destroyedWhileLoading()
    {
        FakeWebSite site;
        site.answers["/slow"] = {200, "image/png", encoded(Qt::red, "PNG"), true};
        auto r = std::make_unique<TAsyncResim>();
        QSignalSpy done(r.get(), &TAsyncResim::indirmeBitti);
        r->setUrl(site.url("/slow"));
        QTRY_COMPARE(site.requests.size(), 1);
        // The control is destroyed while its request is held; releasing the answer afterwards must
        // emit nothing.
        r.reset(); // the dialog closed first
        site.release("/slow");
        QTest::qWait(200);
        QCOMPARE(done.count(), 0);
    }

    // ---- GIF control -------------------------------------------------------

    void gifAnimation()
    {
        TGifResim g;
        QVERIFY(g.loadPicture(twoFrameGif()));
        QVERIFY(g.holdsGif());
        // Loading a GIF does not start it; only setAnimate(true) does, and it can be switched off
        // and on again.
        QVERIFY(!g.isAnimating()); // a freshly loaded GIF stands still
        g.setAnimate(true);
        QVERIFY(g.isAnimating());
        g.setAnimate(false);
        QVERIFY(!g.isAnimating());
        g.setAnimate(true);
        QVERIFY(g.isAnimating());
    }

    void earlierAnimateDoesNotSwitchALaterGif()
    {
        TGifResim g;
        // Animate is set before any picture is loaded and does not start the GIF loaded
        // afterwards.
        g.setAnimate(true);
        QVERIFY(g.loadPicture(twoFrameGif()));
        QVERIFY(!g.isAnimating());
        g.setAnimate(true); // unchanged: nothing happens
        QVERIFY(!g.isAnimating());
        // GizleDurdur hides the control and clears Animate; GosterAnim shows it, sets Animate and
        // starts the GIF.
        g.GizleDurdur();
        QVERIFY(g.isHidden());
        QCOMPARE(g.Animate(), false);
        g.GosterAnim();
        QVERIFY(!g.isHidden());
        QCOMPARE(g.Animate(), true);
        QVERIFY(g.isAnimating());
    }

    void stillPictureAndGarbage()
    {
        TGifResim g;
        QVERIFY(g.loadPicture(encoded(Qt::green, "PNG")));
        QVERIFY(!g.holdsGif());
        // A still picture loads but does not count as a GIF, so asking it to animate has no
        // effect.
        g.setAnimate(true);
        QVERIFY(!g.isAnimating());
        QVERIFY(!g.loadPicture("no picture here"));
        QVERIFY(!g.pixmap().isNull()); // the old picture stays
    }

    // ---- through the application server -------------------------------------

    void serverPicture_data()
    {
        QTest::addColumn<qint64>("boy");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("plainMessage");
        const QByteArray jpeg = noisyJpeg();
        QVERIFY(jpeg.size() > 3 * 1024);
        QTest::newRow("several blocks") << qint64(jpeg.size()) << jpeg << true << QString();
        // A declared size of 0 shows nothing even though a full picture is sent.
        QTest::newRow("size 0") << qint64(0) << jpeg << false << QString();
        // The stream must match the declared size exactly, whether shorter or longer, or the
        // picture is not replaced.
        QTest::newRow("stream shorter than boy") << qint64(jpeg.size()) << jpeg.left(jpeg.size() - 100) << false << QString();
        QTest::newRow("stream longer than boy") << qint64(1024) << jpeg << false << QString();
        // Bytes that are not a JPEG bring a plain message starting "EJPEG: ", while the
        // placeholder stays.
        QTest::newRow("not a JPEG") << qint64(2048) << QByteArray(2048, 'x') << false << QString("EJPEG: ");
    }
    void serverPicture()
    {
        QFETCH(qint64, boy);
        QFETCH(QByteArray, stream);
        QFETCH(bool, shown);
        QFETCH(QString, plainMessage);
        FakeSeams seams;
        FakeWireServer server;
        server.setHandler([&](const QString &, const QJsonArray &) {
            // The handler answers every call with the size first and the encoded stream second.
            return QJsonArray{boy, wire::encodeStream(stream)};
        });
        DSConnection bagc;
        server.pointAt(bagc);
        TResim target;
        const QImage placeholder = QImage::fromData(encoded(Qt::red, "PNG"));
        target.setPicture(placeholder);
        ResimGetir(bagc, 42, &target);
        QCOMPARE(server.calls().size(), 1);
        QCOMPARE(server.calls()[0].method, QString("ResimVer5"));
        // A single ResimVer5 call carries the stock number as its only parameter.
        QCOMPARE(server.calls()[0].params, QJsonArray{42});
        QCOMPARE(target.picture() != placeholder, shown);
        if (shown)
            QCOMPARE(target.picture().size(), QSize(96, 96));
        QCOMPARE(seams.plain.size(), plainMessage.isEmpty() ? 0 : 1);
        if (!plainMessage.isEmpty())
            QVERIFY2(seams.plain[0].startsWith(plainMessage), qPrintable(seams.plain[0]));
        QVERIFY(seams.dialogs.isEmpty());
        // Whatever the outcome, the connection is closed afterwards and no message box is shown.
        QVERIFY(!bagc.Connected());
    }

    void serverErrorShownWithItsClass()
    {
        FakeSeams seams;
        FakeWireServer server;
        server.setHandler([](const QString &, const QJsonArray &) -> QJsonArray {
            throw std::runtime_error("Resim okunamadı");
        });
        DSConnection bagc;
        server.pointAt(bagc);
        TResim target;
        ResimGetir(bagc, 1, &target);
        // The error text reaches the plain messages with a "TDBXError: " prefix, and the target
        // gets no picture.
        QCOMPARE(seams.plain, QStringList{"TDBXError: Resim okunamadı"});
        QVERIFY(!target.hasPicture());
        QVERIFY(!bagc.Connected());
    }

    void noConnectionReportedOnce()
    {
        FakeSeams seams;
        DSConnection bagc;
        bagc.Params["Port"] = QString::number(closedPort());
        // A short connect timeout keeps the failing attempts quick; the failure is shown in a
        // single message box.
        bagc.connectTimeoutMs = 500;
        TResim target;
        ResimGetir(bagc, 1, &target);
        QCOMPARE(seams.dialogTexts(), QStringList{QString::fromUtf8(kConnectionFailedText)});
        QCOMPARE(seams.plain.size(), 11); // the attempts, nothing of ours
        QVERIFY(!target.hasPicture());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
