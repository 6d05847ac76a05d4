/*
 * Opens a separate SQLite connection for each session through Qt's QSQLITE driver, with WAL, full
 * sync, foreign keys and a busy timeout. It also creates or upgrades the schema. Handlers run SQL
 * in two ways: run and scalar work through QSqlQuery and throw CallError on failure, while
 * Statement works directly on the raw sqlite3 handle the driver exposes. Transaction makes writers
 * in this process take turns through one global mutex plus BEGIN IMMEDIATE, and rolls back in its
 * destructor unless commit ran.
 */
#include "database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace db {

namespace {

// Run in this order by createSchema. Each table is created before the indexes and triggers that
// name it. Every statement is guarded by IF NOT EXISTS or NOT EXISTS, so running the list again on
// an existing database changes nothing. The three stok triggers raise the single katalogsurum row
// on every insert, update or delete.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ayar (anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS satici ("
    " saticino INTEGER PRIMARY KEY, adi TEXT NOT NULL, telefon TEXT NOT NULL, mail TEXT NOT NULL)",
    // tip: customer type of the firm's users (0 plain, 3, 4).
    "CREATE TABLE IF NOT EXISTS cari ("
    " carino INTEGER PRIMARY KEY, carikod TEXT NOT NULL, cariadi TEXT NOT NULL, tip INTEGER NOT NULL,"
    " saticino INTEGER NOT NULL REFERENCES satici(saticino),"
    " sehir TEXT, ilce TEXT, adres1 TEXT, adres2 TEXT, ulke TEXT, tel1 TEXT, tel2 TEXT, gsm TEXT,"
    " fax1 TEXT, fax2 TEXT, email TEXT, mail TEXT, yetkili TEXT, vergidairesi TEXT, vergino TEXT,"
    " anagrup TEXT, altgrup TEXT, ozelkod TEXT,"
    " ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0, ind3 REAL NOT NULL DEFAULT 0, ind4 REAL NOT NULL DEFAULT 0,"
    " tlborc REAL NOT NULL DEFAULT 0, tlalacak REAL NOT NULL DEFAULT 0,"
    " vadegecen INTEGER NOT NULL DEFAULT 0, vadetutar REAL NOT NULL DEFAULT 0, vadegun INTEGER NOT NULL DEFAULT 30)",
    "CREATE INDEX IF NOT EXISTS cari_satici ON cari(saticino)", // a representative's customers
    "CREATE TABLE IF NOT EXISTS kullanici ("
    " sirano INTEGER PRIMARY KEY, adi TEXT NOT NULL UNIQUE, sifre TEXT NOT NULL,"
    " carino INTEGER NOT NULL REFERENCES cari(carino), musteritipi INTEGER NOT NULL,"
    " aktif INTEGER NOT NULL, mail TEXT NOT NULL, saticino INTEGER REFERENCES satici(saticino))",
    "CREATE TABLE IF NOT EXISTS bilgisayar ("
    " bilgisayarid TEXT PRIMARY KEY, kullanici INTEGER NOT NULL REFERENCES kullanici(sirano),"
    " kayittarihi TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS stok ("
    " stokno INTEGER PRIMARY KEY, barkod TEXT NOT NULL, barkodno INTEGER NOT NULL, adi TEXT NOT NULL,"
    " digeradi TEXT, oem1 TEXT, oem2 TEXT, oem3 TEXT, oem4 TEXT, finishkod TEXT, ureticikodu TEXT,"
    " dpkod TEXT, pkod TEXT, birim TEXT, marka TEXT, model TEXT, anagrup TEXT, ozelkod TEXT,"
    " kdv REAL NOT NULL, listefiyat REAL NOT NULL, kampfiyat REAL NOT NULL, durum INTEGER NOT NULL,"
    " y INTEGER NOT NULL, k INTEGER NOT NULL, resim INTEGER NOT NULL,"
    " kalan REAL NOT NULL, alinansiparis REAL NOT NULL, verilensiparis REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS stok_y ON stok(y) WHERE y > 0",
    "CREATE INDEX IF NOT EXISTS stok_k ON stok(k) WHERE k > 0",
    // Folded words and codes of each item; rowid = stokno. Contentless: only
    // the matching stock numbers are read from it.
    "CREATE VIRTUAL TABLE IF NOT EXISTS stok_ara USING fts5(metin, content='', detail='none', prefix='2 3 4')",
    // Changes to the catalogue are counted, so that the server's copy of the
    // item rows is used only when it is of the version a search sees.
    "CREATE TABLE IF NOT EXISTS katalogsurum (surum INTEGER NOT NULL)",
    "INSERT INTO katalogsurum (surum) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM katalogsurum)",
    "CREATE TRIGGER IF NOT EXISTS stok_eklendi AFTER INSERT ON stok BEGIN UPDATE katalogsurum SET surum = surum + 1; END",
    "CREATE TRIGGER IF NOT EXISTS stok_degisti AFTER UPDATE ON stok BEGIN UPDATE katalogsurum SET surum = surum + 1; END",
    "CREATE TRIGGER IF NOT EXISTS stok_silindi AFTER DELETE ON stok BEGIN UPDATE katalogsurum SET surum = surum + 1; END",
    "CREATE TABLE IF NOT EXISTS sepet ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari(carino),"
    " stokno INTEGER NOT NULL REFERENCES stok(stokno), barkod TEXT NOT NULL, stokadi TEXT NOT NULL,"
    " miktar REAL NOT NULL, birimfiyat REAL NOT NULL, kdv REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " k INTEGER NOT NULL DEFAULT 0, sec INTEGER NOT NULL DEFAULT 0,"
    " veren INTEGER NOT NULL REFERENCES kullanici(sirano), tarih REAL NOT NULL, aciklama TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS sepet_cari ON sepet(carino)",
    "CREATE TABLE IF NOT EXISTS teslim (sirano INTEGER PRIMARY KEY, adi TEXT NOT NULL, sira INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS kargoturu (sirano INTEGER PRIMARY KEY, adi TEXT NOT NULL, sira INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS kargofirma ("
    " sirano INTEGER PRIMARY KEY, tur INTEGER NOT NULL REFERENCES kargoturu(sirano),"
    " adi TEXT NOT NULL, telefon TEXT NOT NULL, uyari TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS siparis ("
    " idno INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari(carino),"
    " tarih REAL NOT NULL, teslim INTEGER NOT NULL REFERENCES teslim(sirano),"
    " kargoturu INTEGER NOT NULL REFERENCES kargoturu(sirano),"
    " kargofirma INTEGER NOT NULL REFERENCES kargofirma(sirano),"
    " aciklama TEXT NOT NULL, veren INTEGER NOT NULL REFERENCES kullanici(sirano),"
    " durum INTEGER NOT NULL DEFAULT 0, satirsayisi INTEGER NOT NULL, anahtar TEXT)",
    "CREATE INDEX IF NOT EXISTS siparis_cari ON siparis(carino)",
    "CREATE TABLE IF NOT EXISTS siparissatir ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, siparis INTEGER NOT NULL REFERENCES siparis(idno),"
    " stokno INTEGER NOT NULL REFERENCES stok(stokno), barkod TEXT NOT NULL, stokadi TEXT NOT NULL,"
    " miktar REAL NOT NULL, birimfiyat REAL NOT NULL, kdv REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " k INTEGER NOT NULL, veren INTEGER NOT NULL, sepettarihi REAL NOT NULL, teslimmiktar REAL NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS siparissatir_siparis ON siparissatir(siparis)",
    // Sessions: anahtar is a hash of the token the client holds; times in Unix seconds.
    "CREATE TABLE IF NOT EXISTS oturum ("
    " anahtar TEXT PRIMARY KEY, kullanici INTEGER NOT NULL REFERENCES kullanici(sirano),"
    " acilis INTEGER NOT NULL, sonkullanim INTEGER NOT NULL)",
    // Mail and requests sent from the program (tur 'mail' or 'istek'). The
    // server sends no mail: the demo web site lists them. A requested
    // password is kept only as a hash (sifreozeti), never as text.
    "CREATE TABLE IF NOT EXISTS istek ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, tur TEXT NOT NULL, zaman TEXT NOT NULL,"
    " bilgisayarid TEXT NOT NULL, kullanici INTEGER NOT NULL REFERENCES kullanici(sirano),"
    " carino INTEGER NOT NULL REFERENCES cari(carino), baslik TEXT NOT NULL, firmaadi TEXT NOT NULL,"
    " adres1 TEXT NOT NULL, adres2 TEXT NOT NULL, ilce TEXT NOT NULL, sehir TEXT NOT NULL,"
    " telefon TEXT NOT NULL, fax TEXT NOT NULL, vd TEXT NOT NULL, vn TEXT NOT NULL, yetkili TEXT NOT NULL,"
    " kullaniciadi TEXT NOT NULL, sifreozeti TEXT NOT NULL, mail TEXT NOT NULL, kargoambar TEXT NOT NULL,"
    " konu TEXT NOT NULL)",
    // Announcements, which are also the opening screens, shown in `sira` order.
    "CREATE TABLE IF NOT EXISTS acilisekran ("
    " sirano INTEGER PRIMARY KEY, sira INTEGER NOT NULL, baslik TEXT NOT NULL, arama TEXT NOT NULL, resim BLOB)",
    // Banner pictures by place: 1 header (any format), 2 under the header (GIF), 3 bottom (BMP).
    "CREATE TABLE IF NOT EXISTS banner (yer INTEGER PRIMARY KEY, resim BLOB NOT NULL)",
};

// Columns added after the first release, for databases made before them.
const char *const kAddedColumns[][3] = {
    {"siparis", "anahtar", "ALTER TABLE siparis ADD COLUMN anahtar TEXT"},
    {"cari", "vadegun", "ALTER TABLE cari ADD COLUMN vadegun INTEGER NOT NULL DEFAULT 30"}, // payment term in days
};

// After the added columns exist.
const char *const kLateIndexes[] = {
    // One order per key and customer: a resend finds the first one.
    "CREATE UNIQUE INDEX IF NOT EXISTS siparis_anahtar ON siparis(carino, anahtar) WHERE anahtar IS NOT NULL",
};

// Used for statements without bind values. The error text is written only when a pointer is given.
bool exec(QSqlDatabase &d, const QString &sql, QString *error)
{
    QSqlQuery q(d);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

// The handle is returned even when opening fails; callers check isOpen and read error.
QSqlDatabase open(const QString &path, const QString &connectionName, QString *error)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    d.setDatabaseName(path);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!d.open()) {
        if (error)
            *error = d.lastError().text();
        return d;
    }
    // FULL: every commit is on the disk before the call answers, so an
    // acknowledged order, basket or balance change survives a power cut too,
    // not only the process being killed.
    for (const char *p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=10000", kMemoryMapPragma}) {
        if (!exec(d, QString::fromLatin1(p), error)) {
            d.close();
            break;
        }
    }
    return d;
}

void close(const QString &connectionName)
{
    {
        // The copy lives in its own scope so that no handle to the connection is left when
        // removeDatabase runs; Qt warns and keeps the connection if one is.
        QSqlDatabase d = QSqlDatabase::database(connectionName, false);
        if (d.isOpen())
            d.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool createSchema(QSqlDatabase &d, QString *error)
{
    for (const char *s : kSchema)
        if (!exec(d, QString::fromLatin1(s), error))
            return false;
    for (const auto &c : kAddedColumns) {
        QSqlQuery q(d);
        bool present = false;
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(c[0]))))
            while (q.next())
                present = present || q.value(1).toString() == QLatin1String(c[1]);
        if (!present && !exec(d, QString::fromLatin1(c[2]), error))
            return false;
    }
    // These come last because siparis_anahtar indexes the anahtar column, which a database made
    // before it gains only in the step above.
    for (const char *s : kLateIndexes)
        if (!exec(d, QString::fromLatin1(s), error))
            return false;
    return true;
}

bool isSeeded(QSqlDatabase &d)
{
    // Only the exact text "1" in the tohum row counts as seeded.
    return setting(d, QStringLiteral("tohum")) == QLatin1String("1");
}

QString setting(QSqlDatabase &d, const QString &key, const QString &fallback)
{
    // Unlike run, this swallows errors: a failed query and a missing row both return fallback.
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT deger FROM ayar WHERE anahtar = ?"));
    q.addBindValue(key);
    if (q.exec() && q.next())
        return q.value(0).toString();
    return fallback;
}

void setSetting(QSqlDatabase &d, const QString &key, const QString &value)
{
    // An upsert: a new key is inserted and an existing one is overwritten. It throws CallError
    // through run.
    run(d, QStringLiteral("INSERT INTO ayar(anahtar, deger) VALUES(?, ?) "
                          "ON CONFLICT(anahtar) DO UPDATE SET deger = excluded.deger"),
        {key, value});
}

QSqlQuery run(QSqlDatabase &d, const QString &sql, std::initializer_list<QVariant> binds)
{
    QSqlQuery q(d);
    // Forward-only, since rows are read once in order and need not be cached.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw CallError(QStringLiteral("Veritabanı hatası: %1").arg(q.lastError().text()));
    // Values bind to the "?" placeholders in list order.
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw CallError(QStringLiteral("Veritabanı hatası: %1").arg(q.lastError().text()));
    return q;
}

QVariant scalar(QSqlDatabase &d, const QString &sql, std::initializer_list<QVariant> binds)
{
    QSqlQuery q = run(d, sql, binds);
    // An invalid QVariant means the query returned no row.
    return q.next() ? q.value(0) : QVariant();
}

namespace {
// One mutex for every connection in the process. It is held from a Transaction's constructor until
// its commit or destruction.
std::mutex g_writers;

[[noreturn]] void sqliteFailed(sqlite3 *h)
{
    // A null handle gives the fixed text, since there is no connection to ask for a message.
    throw CallError(QStringLiteral("Veritabanı hatası: %1").arg(QString::fromUtf8(h ? sqlite3_errmsg(h) : "bağlantı yok")));
}
} // namespace

Statement::Statement(QSqlDatabase &d, const char *sql)
{
    // The handle is usable only when the driver reports it as "sqlite3*"; any other driver leaves
    // m_db null, and the constructor then throws.
    const QVariant v = d.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<sqlite3 *const *>(v.constData());
    if (!m_db || sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        sqliteFailed(m_db);
}

Statement::~Statement()
{
    // Finalizing a null statement is a no-op in SQLite, so this also holds for a statement whose
    // prepare produced none.
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int position, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, position, value) != SQLITE_OK)
        sqliteFailed(m_db);
}

void Statement::bind(int position, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed when
    // this returns. Positions start at 1.
    if (sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        sqliteFailed(m_db);
}

bool Statement::step()
{
    // Returns true for each row and false once the statement is done; any other result throws.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        sqliteFailed(m_db);
    return false;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QByteArrayView Statement::text(int column) const
{
    // The view points into SQLite's memory and is valid only until the next step or the
    // statement's end. A NULL column gives an empty view.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

// The mutex is taken in the initializer before BEGIN, so at most one Transaction in this process
// holds the write lock at a time.
Transaction::Transaction(QSqlDatabase &d) : m_db(d), m_turn(g_writers)
{
    // IMMEDIATE takes the write lock up front, so two writers queue on the
    // busy timeout instead of failing when a read lock would be upgraded.
    run(m_db, QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        QSqlQuery q(m_db);
        // The rollback's own result is ignored; destructors must not throw.
        q.exec(QStringLiteral("ROLLBACK"));
    }
    // m_turn goes last: the next writer starts after the rollback.
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false, so the destructor rolls back and the lock is released
    // then.
    run(m_db, QStringLiteral("COMMIT"));
    m_done = true;
    // Released at once, so the next writer need not wait for this object to be destroyed.
    m_turn.unlock();
}

} // namespace db
