/*
 * A dialog that lists the rows of a collection document from `TAH` and, for a card payment, offers
 * its PDF receipt. Ac makes one server call that returns both the rows and the card payment
 * number. It loads the rows, and stores the connection and the number that belgeyazClick needs
 * later. "PDF Al" is shown only when that number is above 0. belgeyazClick fetches the PDF over
 * the stored connection and hands it to SaveAndOpenDocument.
 */
#include "ayrintitahsilat.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "documents.h"
#include "ekstrehesap.h"
#include "excelkaydet.h"
#include "sessioncontext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = Show;

// None has a caption of its own: each header shows its field name.
const GridColumn kCollectionColumns[] = {
    {"Tarih", {}, 1, S::Yes},
    {"Türü", {}, 1, S::Yes},
    {"Cins", {}, 1, S::Yes},
    {"EvrakNo", {}, 1, S::Available},
    {"Vade", {}, 1, S::Yes},
    {"Tutar", {}, 1, S::Yes},
    {"Kur", {}, 1, S::Never},
    {"KurTL", {}, 1, S::Never},
    {"Açıklama", {}, 2, S::Yes},
    {"Döviz Tutar", {}, 1, S::Never},
    {"Ref", {}, 1, S::Available},
    {"Saat", {}, 1, S::Available},
};

} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    cxGrid2 = new DataGrid(kCollectionColumns);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&TAH);

    Kapat = new QPushButton(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    belgeyaz = new QPushButton(QStringLiteral("PDF Al"));
    belgeyaz->setVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { ExcelKaydet(*cxGrid2); }); });
    buttons->addWidget(belgeyaz);
    buttons->addStretch();
    buttons->addWidget(Kapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid2, 1);
    layout->addLayout(buttons);
    // The size is fixed and does not follow the screen.
    resize(900, 420);

    connect(Kapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(belgeyaz, &QPushButton::clicked, this, [this] { belgeyazClick(); });
}

Tayrinti_tahsilat::~Tayrinti_tahsilat()
{
    delete cxGrid2; // before the dataset it shows
}

bool Tayrinti_tahsilat::Ac(const SessionContext &session, int idno)
{
    DSConnection &bagc = session.connection();
    // Both server methods run inside the same Call on the same proxy, and their results come back
    // as one pair.
    auto fetched = Call(bagc, Report::Final, [&](TServerMethods1Client &p) {
        TableData rows = std::move(*p.Tahsilat(idno));
        const int payment = p.SanalposSiranoVer(idno);
        return std::make_pair(std::move(rows), payment);
    });
    if (fetched.failed()) {
        fetched.reportError();
        return false;
    }
    // The payment number stays 0 when the call did not fail but returned no value, so the window
    // opens with an empty grid and no PDF button.
    int payment = 0;
    if (fetched) {
        payment = fetched.value().second;
        TAH.loadFromReader(std::move(fetched.value().first));
    }
    EnIyile();
    belgeyaz->setVisible(payment > 0);
    // `con` points at the session's connection, which must outlive the dialog for the PDF button
    // to work.
    con = &bagc;
    sirano = payment;
    return true;
}

void Tayrinti_tahsilat::EnIyile()
{
    FormatFloatFields(TAH);
    cxGrid2->bestFit();
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // This ignores a click before Ac has set a connection and a positive payment number.
    if (!con || sirano <= 0)
        return;
    SaveAndOpenDocument(receiptFileName(sirano), [this]() -> std::optional<QByteArray> {
        // `boy` is an out-parameter set by SAnalPosPdfVer and passed, with the stream, to
        // ReadDocumentStream.
        auto pdf = Call(*con, Report::Direct, [this](TServerMethods1Client &p) {
            qint64 boy = 0;
            QIODevice *stream = p.SAnalPosPdfVer(sirano, boy);
            return ReadDocumentStream(stream, boy);
        });
        // A connection that cannot be opened is told; a failed call is not.
        if (pdf.notConnected())
            reportCallError(pdf.error());
        // A failed call yields nullopt, so SaveAndOpenDocument receives no document.
        return pdf ? pdf.value() : std::nullopt;
    });
}
