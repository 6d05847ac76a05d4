// zerda-server: stand-in application server and demo web site of Zerda B2B.
#include "database.h"
#include "httpserver.h"
#include "itemsearch.h"
#include "log.h"
#include "options.h"
#include "pictures.h"
#include "protocolserver.h"
#include "seed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QGuiApplication>
#include <QHostAddress>

#include <cstdio>
#include <malloc.h>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "zerda-server: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Buffers of a megabyte and more (item lists are tens of megabytes) get
    // pages of their own that go back to the system when freed. glibc would
    // otherwise raise this threshold after the first such free and keep the
    // memory in each thread's arena: with many clients the process then holds
    // a list's worth per arena long after the replies have left.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Pictures are drawn with text, which needs a GUI application; the server
    // runs headless, so the platform is always the off-screen one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zerda-server"));

    ServerOptions opt;
    QString error;
    if (!parseOptions(QCoreApplication::arguments(), &opt, &error))
        return fail(error);

    QDir().mkpath(QFileInfo(opt.dbPath).absolutePath());
    const QString setupName = QStringLiteral("kurulum");
    {
        QSqlDatabase d = db::open(opt.dbPath, setupName, &error);
        if (!d.isOpen())
            return fail(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(opt.dbPath, error));
        QElapsedTimer timer;
        timer.start();
        const bool fresh = !db::createSchema(d, &error) || !db::isSeeded(d);
        if (!seedDatabase(d, opt.items, opt.extraDealers, opt.repCustomers, &error))
            return fail(QStringLiteral("Veritabanı hazırlanamadı: %1").arg(error));
        int upgraded = 0;
        if (!upgradePasswords(d, &upgraded, &error))
            return fail(QStringLiteral("Şifreler saklanamadı: %1").arg(error));
        if (upgraded > 0)
            std::fprintf(stderr, "zerda-server: %d düz metin şifre özetlenerek saklandı\n", upgraded);
        if (fresh && (opt.generateOnly || opt.limits.verbose))
            std::fprintf(stderr, "zerda-server: %d stok ile veritabanı %.1f s içinde hazırlandı: %s\n", opt.items,
                         timer.elapsed() / 1000.0, qPrintable(opt.dbPath));
        try {
            if (opt.expectedVersion >= 0)
                db::setSetting(d, QStringLiteral("beklenensurum"), QString::number(opt.expectedVersion));
        } catch (const CallError &e) {
            return fail(e.text());
        }
        if (!opt.registerId.isEmpty()) {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT k.adi FROM bilgisayar b JOIN kullanici k ON k.sirano = b.kullanici"
                                     " WHERE b.bilgisayarid = ?"));
            q.addBindValue(opt.registerId);
            if (opt.registerIfNew && q.exec() && q.next()) {
                std::printf("zerda-server: %s zaten %s için kayıtlı\n", qPrintable(opt.registerId),
                            qPrintable(q.value(0).toString()));
            } else {
                if (!registerWorkstation(d, opt.registerId, opt.registerUser, &error))
                    return fail(error);
                std::printf("zerda-server: %s -> %s kaydedildi\n", qPrintable(opt.registerId), qPrintable(opt.registerUser));
            }
        }
        if (!opt.passwordUser.isEmpty()) {
            if (!setPassword(d, opt.passwordUser, opt.password, &error))
                return fail(error);
            std::printf("zerda-server: %s için yeni şifre saklandı\n", qPrintable(opt.passwordUser));
        }
    }
    db::close(setupName);
    if (opt.generateOnly || !opt.registerId.isEmpty() || !opt.passwordUser.isEmpty())
        return 0;
    if (!loadTls(&opt, &error))
        return fail(error);

    Pictures pictures;
    ProtocolServer server(opt.dbPath, pictures, opt.limits);
    {
        // The catalogue's copy for the stock search, made before the first
        // client comes (about 2 s for 500 000 items).
        const QString name = QStringLiteral("katalog");
        {
            QElapsedTimer timer;
            timer.start();
            QSqlDatabase d = db::open(opt.dbPath, name, &error);
            try {
                if (d.isOpen())
                    handlers::warmItemCache(d, server.items());
            } catch (const CallError &e) {
                serverLog(QStringLiteral("katalog belleğe alınamadı: %1").arg(e.text()));
            }
            if (opt.limits.verbose)
                serverLog(QStringLiteral("katalog belleğe alındı: %1 ms").arg(timer.elapsed()));
        }
        db::close(name);
    }
    HttpServer web(opt.dbPath, pictures);
    const QHostAddress address(opt.address);
    if (address.isNull())
        return fail(QStringLiteral("Geçersiz adres: %1").arg(opt.address));
    if (!server.listen(address, opt.port))
        return fail(QStringLiteral("Port %1 dinlenemiyor: %2").arg(opt.port).arg(server.errorString()));
    if (!web.listen(address, opt.httpPort))
        return fail(QStringLiteral("HTTP portu %1 dinlenemiyor: %2").arg(opt.httpPort).arg(web.errorString()));
    std::printf("zerda-server listening on %s port %u http %u%s\n", qPrintable(address.toString()),
                unsigned(server.serverPort()), unsigned(web.serverPort()), opt.limits.tls ? " tls" : "");
    std::fflush(stdout);
    return app.exec();
}
