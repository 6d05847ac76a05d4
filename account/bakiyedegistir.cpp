/*
 * Builds the balance edit dialog: nine read-only labels, a spin box for the new balance, and the
 * shared Değiştir/Vazgeç row. The caller fills the labels, runs the dialog, and reads `adet` once
 * it is accepted. showEvent puts the focus and a full selection in the spin box, and the event
 * filter lets Enter accept straight from it.
 */
#include "bakiyedegistir.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The buttons are returned through the out-pointers and wired to accept and reject. With
// autoDefault off, neither button becomes the dialog's default for Enter.
QHBoxLayout *degistirVazgec(QDialog *dialog, QPushButton **degistir, QPushButton **vazgec)
{
    *degistir = new QPushButton(QStringLiteral("Değiştir"));
    *vazgec = new QPushButton(QStringLiteral("Vazgeç"));
    (*degistir)->setAutoDefault(false);
    (*vazgec)->setAutoDefault(false);
    QObject::connect(*degistir, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(*vazgec, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*degistir);
    row->addWidget(*vazgec);
    return row;
}

Tbakiyedegistir::Tbakiyedegistir(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    auto *form = new QFormLayout;
    auto value = [form](const char *caption) {
        auto *l = new QLabel;
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(caption), l);
        return l;
    };
    barkod = value("Barkod:");
    adi = value("Açıklama:");
    finishkod = value("Finish Kod:");
    marka = value("Marka:");
    model = value("Model:");
    alinansiparis = value("Alınan sipariş:");
    teslimedilen = value("Teslim Edilen:");
    elimizde = value("Elimizde:");
    eskibakiye = value("Eski bakiye:");
    adet = new QSpinBox;
    // QSpinBox keeps the value between 1 and 1000, starting at 1.
    adet->setRange(1, 1000);
    adet->setValue(1);
    adet->installEventFilter(this);
    form->addRow(QStringLiteral("Yeni bakiye:"), adet);

    QHBoxLayout *buttons = degistirVazgec(this, &Button1, &Button2);

    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
}

void Tbakiyedegistir::showEvent(QShowEvent *e)
{
    // The base show runs first, then the spin box gets the focus with its text selected, so typing
    // replaces the old value.
    QDialog::showEvent(e);
    adet->setFocus();
    adet->selectAll();
}

// Enter in the new balance confirms it, and goes no further.
bool Tbakiyedegistir::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == adet && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // interpretText commits the typed text, so value() reflects what was just typed, not
            // the last committed value.
            adet->interpretText();
            if (adet->value() > 0)
                accept();
            // Returning true consumes the key, so neither the spin box nor the dialog handles it
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
