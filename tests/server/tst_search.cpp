// The stock search finds exactly the items the documented rule finds: the
// typed words folded (upper case, Turkish letters plain), each a prefix of a
// word of the item's barcode, names, OEM numbers, codes, brand or producer,
// codes also whole without separators. The rule is applied here by a plain
// scan of the catalogue, written apart from the server's index.
#include "callframe.h"
#include "fakeseams.h"
#include "session.h"
#include "testlogin.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QtConcurrent>
#include <QSqlQuery>
#include <QtTest>

namespace {

QString fold(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'ı': case u'i': case u'İ': case u'I': out += u'I'; break;
        case u'ş': case u'Ş': out += u'S'; break;
        case u'ğ': case u'Ğ': out += u'G'; break;
        case u'ü': case u'Ü': out += u'U'; break;
        case u'ö': case u'Ö': out += u'O'; break;
        case u'ç': case u'Ç': out += u'C'; break;
        default: out += c;
        }
    }
    out = out.normalized(QString::NormalizationForm_D);
    out.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return out.toUpper();
}

bool wordChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString onlyWordChars(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (wordChar(c))
            out += c;
    return out;
}

// The words an item can be found by, from one field.
void fieldWords(const QString &value, QStringList *words)
{
    const QString f = fold(value);
    QString run;
    for (QChar c : f + u' ') {
        if (wordChar(c)) {
            run += c;
        } else if (!run.isEmpty()) {
            *words << run;
            run.clear();
        }
    }
    for (const QString &chunk : f.split(u' ', Qt::SkipEmptyParts))
        *words << onlyWordChars(chunk);
    if (std::any_of(f.begin(), f.end(), [](QChar c) { return c.isDigit(); }))
        *words << onlyWordChars(f);
}

QStringList typedWords(const QString &typed)
{
    QStringList out;
    for (const QString &w : fold(typed).split(u' ', Qt::SkipEmptyParts))
        if (const QString s = onlyWordChars(w); !s.isEmpty())
            out << s;
    return out;
}

} // namespace

class TstSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void foundExactlyByTheRule_data();
    void foundExactlyByTheRule();
    void rowsAreTheItemsInNameOrder();
    void searchesAtOnceTakeTurns();
    void memoryCopyAnswersAsTheDatabase();
    void largeCopyIsMadeInTheBackground();

private:
    // One item list at a time: searches at once must wait their turn, not fail.
    TestServer m_server{{QStringLiteral("--items"), QStringLiteral("3000"), QStringLiteral("--large-replies"), QStringLiteral("1")}};
    DSConnection m_bagc;
    Session m_session;
    QHash<int, QStringList> m_words; // stokno -> the words it is found by
};

void TstSearch::initTestCase()
{
    QVERIFY(m_server.start());
    QVERIFY(testLogin(m_server, m_bagc, m_session));
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec("SELECT stokno, barkod, adi, digeradi, oem1, oem2, oem3, oem4, finishkod, ureticikodu, marka, ozelkod"
                   " FROM stok"));
    while (q.next()) {
        QStringList words;
        for (int f = 1; f <= 11; ++f)
            fieldWords(q.value(f).toString(), &words);
        m_words.insert(q.value(0).toInt(), words);
    }
    QCOMPARE(m_words.size(), 3000);
}

void TstSearch::foundExactlyByTheRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("finds"); // a case that finds nothing proves little
    QTest::newRow("one word") << QStringLiteral("BUJI") << true;
    QTest::newRow("ğ and ı") << QStringLiteral("yağ fıltr") << true;
    QTest::newRow("ö, two words, either order") << QStringLiteral("ön amortisör") << true;
    QTest::newRow("dotted capital İ") << QStringLiteral("DEBRİYAJ") << true;
    QTest::newRow("ç") << QStringLiteral("çlio") << true;
    QTest::newRow("ş and ü") << QStringLiteral("şüpürge") << true;
    QTest::newRow("digits and a separator") << QStringLiteral("motor 5w-30") << true;
    QTest::newRow("model with digits") << QStringLiteral("i20") << true;
    QTest::newRow("blanks around and between") << QStringLiteral("   BOSCH    fren  ") << true;
    QTest::newRow("Z in a word") << QStringLiteral("FILTRESI Z") << true;
    QTest::newRow("producer code in pieces") << QStringLiteral("0 1") << true;
    QTest::newRow("finish code prefix") << QStringLiteral("F1") << true;
    QTest::newRow("nothing matches") << QStringLiteral("ışıkzz") << false;
}

void TstSearch::foundExactlyByTheRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, finds);
    FakeSeams seams;
    const QStringList terms = typedWords(typed);
    QSet<int> expected;
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        const bool all = std::all_of(terms.begin(), terms.end(), [&](const QString &t) {
            return std::any_of(it->begin(), it->end(), [&](const QString &w) { return w.startsWith(t); });
        });
        if (all && !terms.isEmpty())
            expected.insert(it.key());
    }
    QCOMPARE(!expected.isEmpty(), finds);
    auto found = Call(m_bagc, Report::Final, [&](TServerMethods1Client &p) {
        return std::move(*p.StokAraGetir(typed, m_session.copy()));
    });
    QVERIFY(found.ok());
    const TableData &rows = found.value();
    const int col = rows.indexOf(QStringLiteral("STOK_STOKNO"));
    QSet<int> got;
    for (int r = 0; r < rows.rowCount(); ++r)
        got.insert(int(rows.intValue(r, col)));
    QCOMPARE(got.size(), rows.rowCount()); // no item twice
    const QSet<int> extra = got - expected, missing = expected - got;
    QVERIFY2(extra.isEmpty() && missing.isEmpty(),
             qPrintable(QStringLiteral("%1 rows, %2 expected: %3 too many, %4 missing")
                            .arg(got.size()).arg(expected.size()).arg(extra.size()).arg(missing.size())));
}

// The rows are written straight from the database and put in name order by
// the server itself: names with quotes, backslashes, control characters and
// Turkish letters arrive intact, equal names go by stock number, and the
// order is SQLite's (byte order of UTF-8).
void TstSearch::rowsAreTheItemsInNameOrder()
{
    FakeSeams seams;
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec("SELECT stokno FROM stok WHERE adi LIKE 'BUJI%' ORDER BY stokno LIMIT 7"));
    QList<int> some;
    while (q.next())
        some << q.value(0).toInt();
    QCOMPARE(some.size(), 7);
    // A longer name before its prefix by stock number, two equal names.
    const QStringList names{QStringLiteral("ÖN \"ÇİFT\" BUJİ \\ TAKIMI"), QStringLiteral("AYNI AD UZUN"),
                            QStringLiteral("AYNI AD"), QStringLiteral("AYNI AD"), QStringLiteral("Z\tSEKMELİ"),
                            QStringLiteral("Ürün ğüşiöç"), QStringLiteral("A\nİKİ SATIR")};
    for (int i = 0; i < 7; ++i) {
        q.prepare("UPDATE stok SET adi = ? WHERE stokno = ?");
        q.addBindValue(names[i]);
        q.addBindValue(some[i]);
        QVERIFY(q.exec());
    }
    auto found = Call(m_bagc, Report::Final, [&](TServerMethods1Client &p) {
        return std::move(*p.StokAraGetir(QStringLiteral("BUJI"), m_session.copy()));
    });
    QVERIFY(found.ok());
    const TableData &rows = found.value();
    QSet<int> numbers;
    for (int r = 0; r < rows.rowCount(); ++r)
        numbers.insert(int(rows.intValue(r, rows.indexOf(QStringLiteral("STOK_STOKNO")))));
    for (int n : some)
        QVERIFY(numbers.contains(n));
    QStringList list;
    for (int n : numbers)
        list << QString::number(n);
    QVERIFY(q.exec("SELECT stokno, adi, barkod, digeradi, oem1, oem4, dpkod, listefiyat FROM stok WHERE stokno IN ("
                   + list.join(',') + ") ORDER BY adi, stokno"));
    int r = 0;
    for (; q.next(); ++r) {
        QVERIFY(r < rows.rowCount());
        QCOMPARE(rows.intValue(r, rows.indexOf(QStringLiteral("STOK_STOKNO"))), q.value(0).toLongLong());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("ADI"))), q.value(1).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("BARKOD"))), q.value(2).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("DIGERADI"))), q.value(3).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("OEM1"))), q.value(4).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("OEMNO"))), q.value(4).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("OEM4"))), q.value(5).toString());
        QCOMPARE(rows.stringValue(r, rows.indexOf(QStringLiteral("DPKOD"))), q.value(6).toString());
        QCOMPARE(rows.floatValue(r, rows.indexOf(QStringLiteral("LISTEFIYAT1"))), q.value(7).toDouble());
    }
    QCOMPARE(r, rows.rowCount());
}

void TstSearch::searchesAtOnceTakeTurns()
{
    auto search = [this] {
        std::unique_ptr<DSConnection> own = m_bagc.CloneConnection();
        own->Open();
        TServerMethods1Client proxy(own.get());
        return proxy.StokAraGetir(QStringLiteral("FREN"), m_session.copy())->rowCount();
    };
    const int alone = search();
    QVERIFY(alone > 100);
    QList<QFuture<int>> running;
    for (int i = 0; i < 6; ++i)
        running << QtConcurrent::run(search);
    for (QFuture<int> &f : running)
        QCOMPARE(f.result(), alone);
}

// Every row of a list as text, to compare two lists whole.
static QStringList rowTexts(const TableData &t)
{
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.columnCount(); ++c)
            cells << t.fields()[c].name + u'=' + t.value(r, c).toString();
        out << cells.join(u'|');
    }
    return out;
}

// The server keeps the catalogue's rows in memory for the search. A second
// server on the same database that never does must answer every search,
// for every kind of customer, with the same rows to the letter, also after
// the catalogue changed underneath; and the copy is really what answers.
void TstSearch::memoryCopyAnswersAsTheDatabase()
{
    FakeSeams seams;
    TestServer plain({QStringLiteral("--item-cache"), QStringLiteral("0")});
    plain.useDatabase(m_server.dbPath());
    QVERIFY(plain.start());
    const QStringList users{QStringLiteral("DEMO"), QStringLiteral("TEMSILCI"), QStringLiteral("KUZEY")};
    const QStringList searches{QStringLiteral("FREN"), QStringLiteral("BUJI"), QStringLiteral("ön amortisör"),
                               QStringLiteral("0 1"), QStringLiteral("ışıkzz")};
    struct Client { DSConnection bagc; Session session; };
    std::vector<std::unique_ptr<Client>> copy, base;
    for (const QString &user : users) {
        copy.push_back(std::make_unique<Client>());
        base.push_back(std::make_unique<Client>());
        QVERIFY(testLogin(m_server, copy.back()->bagc, copy.back()->session, user));
        QVERIFY(testLogin(plain, base.back()->bagc, base.back()->session, user));
    }
    const auto search = [](Client &c, const QString &text) {
        auto found = Call(c.bagc, Report::Final, [&](TServerMethods1Client &p) {
            return std::move(*p.StokAraGetir(text, c.session.copy()));
        });
        return found.ok() ? rowTexts(found.value()) : QStringList{QStringLiteral("failed")};
    };
    const auto same = [&] {
        for (qsizetype u = 0; u < users.size(); ++u)
            for (const QString &text : searches) {
                const QStringList a = search(*copy[size_t(u)], text), b = search(*base[size_t(u)], text);
                if (a != b) {
                    qWarning() << users[u] << text << a.size() << "rows against" << b.size();
                    return false;
                }
            }
        return true;
    };
    QVERIFY(same());
    QVERIFY(search(*copy[0], QStringLiteral("FREN")).size() > 100);

    // A change through SQL, as the distributor's updates come: seen at once.
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec("UPDATE stok SET listefiyat = listefiyat + 1, adi = 'FREN ' || adi WHERE stokno % 7 = 0"));
    QVERIFY(q.exec("DELETE FROM stok WHERE stokno % 11 = 0"));
    QVERIFY(same());

    // With the change left uncounted, the copy still answers as before: it is what answers.
    QVERIFY(q.exec("DROP TRIGGER stok_degisti"));
    QVERIFY(q.exec("SELECT stokno, adi FROM stok WHERE adi LIKE 'FREN%' ORDER BY stokno LIMIT 1") && q.next());
    const QString before = q.value(1).toString();
    QVERIFY(q.exec(QStringLiteral("UPDATE stok SET adi = 'FREN DEGISTI' WHERE stokno = %1").arg(q.value(0).toInt())));
    const QStringList fromCopy = search(*copy[0], QStringLiteral("FREN"));
    QVERIFY(fromCopy.join(u'\n').contains(QStringLiteral("ADI=") + before));
    QVERIFY(!fromCopy.join(u'\n').contains(QStringLiteral("ADI=FREN DEGISTI|")));
    QVERIFY(search(*base[0], QStringLiteral("FREN")).join(u'\n').contains(QStringLiteral("ADI=FREN DEGISTI|")));
    QVERIFY(q.exec("CREATE TRIGGER stok_degisti AFTER UPDATE ON stok BEGIN UPDATE katalogsurum SET surum = surum + 1; END"));
    QVERIFY(q.exec("UPDATE katalogsurum SET surum = surum + 1"));
    QVERIFY(same());
}

// A catalogue above --item-copy-in-call gets its new copy on a thread of its
// own: right after a change the searches answer from the database with the
// changed prices, and a moment later from the new copy.
void TstSearch::largeCopyIsMadeInTheBackground()
{
    FakeSeams seams;
    TestServer server({QStringLiteral("--items"), QStringLiteral("400"), QStringLiteral("--item-copy-in-call"),
                       QStringLiteral("100")});
    QVERIFY(server.start());
    DSConnection bagc;
    Session session;
    QVERIFY(testLogin(server, bagc, session));
    const auto prices = [&] {
        auto found = Call(bagc, Report::Final, [&](TServerMethods1Client &p) {
            return std::move(*p.StokAraGetir(QStringLiteral("FREN"), session.copy()));
        });
        QMap<qint64, double> out;
        if (found.ok())
            for (int r = 0; r < found.value().rowCount(); ++r)
                out.insert(found.value().intValue(r, found.value().indexOf(QStringLiteral("STOK_STOKNO"))),
                           found.value().floatValue(r, found.value().indexOf(QStringLiteral("LISTEFIYAT1"))));
        return out;
    };
    const QMap<qint64, double> before = prices();
    QVERIFY(before.size() > 10);
    QSqlQuery q(server.db());
    QVERIFY(q.exec("UPDATE stok SET listefiyat = listefiyat + 10"));
    // Every answer from now on has the new prices, whichever way it is read.
    QElapsedTimer waited;
    waited.start();
    bool fromCopy = false;
    const qint64 probe = before.firstKey();
    while (!fromCopy && waited.elapsed() < 10000) {
        const QMap<qint64, double> now = prices();
        QCOMPARE(now.size(), before.size());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(now.value(it.key()), it.value() + 10);
        // Whether the copy answers: a change left uncounted shows only in the database.
        QVERIFY(q.exec("DROP TRIGGER stok_degisti"));
        QVERIFY(q.exec(QStringLiteral("UPDATE stok SET listefiyat = listefiyat + 1000 WHERE stokno = %1").arg(probe)));
        fromCopy = prices().value(probe) == before.value(probe) + 10;
        QVERIFY(q.exec(QStringLiteral("UPDATE stok SET listefiyat = listefiyat - 1000 WHERE stokno = %1").arg(probe)));
        QVERIFY(q.exec("CREATE TRIGGER stok_degisti AFTER UPDATE ON stok BEGIN UPDATE katalogsurum SET surum = surum + 1; END"));
        if (!fromCopy) {
            // A copy made while the probe's change was there must not be used: count a change.
            QVERIFY(q.exec("UPDATE katalogsurum SET surum = surum + 1"));
            QTest::qWait(50);
        }
    }
    QVERIFY2(fromCopy, "the new copy never came");
}

QTEST_MAIN(TstSearch)
#include "tst_search.moc"
