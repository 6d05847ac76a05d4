/*
 * Builds the addresses of the contact and card-payment pages, picks where the payment page goes,
 * and looks for an external Chromium or Chrome on PATH and in usual install places. Everything is
 * computed from its arguments, except the no-argument FindChromePath, which reads PATH and the
 * files present.
 */
#include "webaddresses.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

const char *const kBaglantiHatasi = "Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !";
const char *const kSisteminizGuvenliDegil = "Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz";

QString contactPageAddress(const QString &secureBase, const QDate &day)
{
    // The day's dd.MM.yyyy text follows "v=1" directly, with no separator.
    return secureBase + QStringLiteral("iletisim.html?v=1") + day.toString(QStringLiteral("dd.MM.yyyy"));
}

PaymentAddress paymentPageAddress(const QString &secureBase, int carino, const QString &firmasi, const QString &bakiye)
{
    // Each value is encoded on its own: a firm name with "&", "=" or "#" in
    // it would otherwise cut the balance off the query or split the name.
    const auto build = [&](const auto &value) {
        return secureBase + QStringLiteral("nuvelkart.html?carino=") + value(QString::number(carino))
            + QStringLiteral("&sube=MERKEZ&firmasi=") + value(firmasi) + QStringLiteral("&bakiye=") + value(bakiye);
    };
    const auto asIs = [](const QString &v) { return v; };
    // toPercentEncoding encodes the UTF-8 bytes and keeps unreserved characters, so a firm "A&B"
    // gives "firmasi=A&B" in plain and "firmasi=A%26B" in encoded.
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return {build(asIs), build(encoded)};
}

PaymentRoute choosePaymentRoute(const QString &bakiye, bool embeddedBrowser, const QString &chromePath)
{
    // A balance is needed first, so with an empty balance neither browser matters.
    if (bakiye.isEmpty())
        return PaymentRoute::NoBalance;
    if (embeddedBrowser)
        return PaymentRoute::Embedded;
    if (!chromePath.isEmpty())
        return PaymentRoute::External;
    return PaymentRoute::Unsafe;
}

QString FindChromePath(const QStringList &pathDirs, const QString &root)
{
    static const char *const names[] = {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable"};
    static const char *const places[] = {
        "/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome", "/usr/bin/google-chrome-stable",
        "/usr/local/bin/chromium", "/usr/local/bin/google-chrome", "/snap/bin/chromium",
        "/usr/lib/chromium/chromium", "/opt/google/chrome/google-chrome", "/opt/google/chrome/chrome",
        "/opt/chromium.org/chromium/chromium",
    };
    const auto runnable = [](const QString &path) {
        const QFileInfo f(path);
        return f.isFile() && f.isExecutable();
    };
    // Names are tried in order across every PATH folder, so "chromium" in a late folder wins over
    // "google-chrome" in an earlier one.
    for (const char *name : names) {
        for (const QString &dir : pathDirs) {
            if (dir.isEmpty())
                continue; // an empty PATH entry means the working folder: never trusted here
            const QString path = QDir(dir).filePath(QLatin1String(name));
            if (runnable(path))
                return path;
        }
    }
    // With root "/" the places are used as written; with "/tmp/r/" they become
    // "/tmp/r/usr/bin/chromium" and so on.
    const QString top = root.endsWith(u'/') ? root.chopped(1) : root;
    for (const char *place : places) {
        const QString path = top + QLatin1String(place);
        if (runnable(path))
            return path;
    }
    return {};
}

QString FindChromePath()
{
    // An unset PATH splits into one empty entry, which the search skips.
    return FindChromePath(QString::fromLocal8Bit(qgetenv("PATH")).split(u':'), QStringLiteral("/"));
}

QStringList chromeArguments(const QString &encodedAddress)
{
    // The address is the last argument, after the maximize flag.
    return {QStringLiteral("--start-maximized"), encodedAddress};
}
