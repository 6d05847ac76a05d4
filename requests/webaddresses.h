#pragma once
// The distributor's pages the program opens, the choice of where the
// card-payment page is shown, and the external browser it may use.

#include <QDate>
#include <QString>
#include <QStringList>

// "<base>iletisim.html?v=1" followed by the day as dd.MM.yyyy: a new address
// each day, so the page never comes from an old cache.
QString contactPageAddress(const QString &secureBase, const QDate &day);

// The card-payment page of one customer.
struct PaymentAddress {
    // "<base>nuvelkart.html?carino=<n>&sube=MERKEZ&firmasi=<name>&bakiye=<balance>",
    // the name and balance as they are.
    QString plain;
    // The same with each value percent-encoded as UTF-8; the scheme, host and
    // the separators "/", "?", "&" and "=" stay as they are.
    QString encoded;
};
PaymentAddress paymentPageAddress(const QString &secureBase, int carino, const QString &firmasi,
                                  const QString &bakiye);

// Where the card-payment page goes, decided in this order: a balance first,
// then the embedded browser, then an external Chromium or Chrome.
enum class PaymentRoute {
    NoBalance, // "Bağlantı Hatası ", back to the stock list
    Embedded,  // the tab's own browser
    External,  // Chromium or Chrome with the encoded address
    Unsafe,    // no browser that may take a payment
};
PaymentRoute choosePaymentRoute(const QString &bakiye, bool embeddedBrowser, const QString &chromePath);

extern const char *const kBaglantiHatasi;      // "Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"
extern const char *const kSisteminizGuvenliDegil; // "Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\n..."

// The first Chromium or Chrome executable: each name in `pathDirs` (the
// PATH), then the usual install places under `root`. Empty when none.
QString FindChromePath(const QStringList &pathDirs, const QString &root);
// The same on this system: PATH and "/".
QString FindChromePath();

// The arguments that start the external browser on the payment page.
QStringList chromeArguments(const QString &encodedAddress);
