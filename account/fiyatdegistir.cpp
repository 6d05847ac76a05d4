/*
 * Builds the price change dialog: a price field, a discount field and labels previewing the net
 * and VAT-inclusive price. The dialog filters both fields' events, and each key release in either
 * field recomputes the preview through pricePreview from the values read back from the texts.
 * Leaving a field rewrites its text as money with " TL", and the discount is held to 0–100 both
 * when it is set and when it is read.
 */
#include "fiyatdegistir.h"

#include "bakiyedegistir.h"
#include "bakiyehesap.h"
#include "numfmt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ",0.00 TL;-,0.00 TL"
QString moneyText(double v)
{
    return formatFloat(QStringLiteral(",0.00"), v) + QStringLiteral(" TL");
}

} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    _fiyat = new QLineEdit;
    _iskonto = new QLineEdit;
    for (QLineEdit *e : {_fiyat, _iskonto}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        // Shown formatted again once the user leaves the field.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // Reading back through fiyat() or iskonto() means a typed discount of 150 is shown as
            // 100 once the field is left.
            e->setText(moneyText(e == _fiyat ? fiyat() : iskonto()));
        });
    }
    LBLNET = new QLabel(QStringLiteral("Net Fiyat:"));
    LABELKDV = new QLabel(QStringLiteral("Net Fiyat:"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fiyat:"), _fiyat);
    form->addRow(QStringLiteral("İndirim Oranı %:"), _iskonto);
    form->addRow(QStringLiteral("Net Fiyat:"), LBLNET);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), LABELKDV);

    QHBoxLayout *buttons = degistirVazgec(this, &Button1, &Button2);

    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
}

void Tfiyatdegistir::setFiyat(double v)
{
    _fiyat->setText(moneyText(v));
}

void Tfiyatdegistir::setIskonto(double v)
{
    // A discount outside 0–100 is clamped before it is shown.
    _iskonto->setText(moneyText(qBound(0.0, v, 100.0)));
}

double Tfiyatdegistir::fiyat() const
{
    return readAmount(_fiyat->text());
}

double Tfiyatdegistir::iskonto() const
{
    // Clamped again on reading, since the user can type any value into the field.
    return qBound(0.0, readAmount(_iskonto->text()), 100.0);
}

void Tfiyatdegistir::Hesapla()
{
    const PricePreview p = pricePreview(fiyat(), iskonto());
    LBLNET->setText(previewText(p.net));
    LABELKDV->setText(previewText(p.kdvDahil));
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *e)
{
    // Key release rather than key press, so the preview sees the text after the key has changed
    // it; the event is still passed on to QDialog, so typing is not blocked.
    if ((watched == _fiyat || watched == _iskonto) && e->type() == QEvent::KeyRelease)
        Hesapla();
    return QDialog::eventFilter(watched, e);
}
