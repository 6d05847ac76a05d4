// Demo requests: one mail already received, so the demo's request list
// shows what arrives.
#include "requeststore.h"
#include "seed.h"

void seedRequests(QSqlDatabase &d)
{
    ReceivedRequest r;
    r.tur = QStringLiteral("mail");
    r.bilgisayarid = QStringLiteral("ZERDA-TIP4-0001");
    r.kullanici = 3;
    r.carino = 1003;
    // The fields are positional; the empty entries are left blank, and the last one is a message
    // in comma-text form with a quoted part after a comma.
    r.fields = {QStringLiteral("Kargo takip numarası"), QStringLiteral("Kuzey Oto Elektrik ve Yedek Parça"),
                QStringLiteral("Oto Sanayi Sitesi B Blok No: 112"), QStringLiteral("Tekkeköy / Samsun"),
                QStringLiteral("Tekkeköy"), QStringLiteral("Samsun"), QStringLiteral("0362 256 70 11"), QString(),
                QStringLiteral("Samsun Gazi"), QStringLiteral("5510872341"), QStringLiteral("Oğuz Çelik"),
                QStringLiteral("KUZEY"), QStringLiteral("kuzeyotoelektrik@gmail.com"), QString(),
                QStringLiteral("Merhaba,\"Dünkü siparişimizin kargo takip numarasını iletebilir misiniz?\"")};
    // Stored as a received mail, so the request list has one entry to show.
    storeRequest(d, r);
}
