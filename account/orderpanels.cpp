/*
 * Builds the widgets the order windows share and fills them. TotalsBox and OrderInfoBox create
 * their value labels in their constructors, from tables that pair each caption with a label field.
 * The labels stay in public fields, so showTotals and showFooter only set text.
 * layoutDocumentWindow places a lines widget over a bottom row of info, totals and buttons. It
 * returns the buttons so the caller can wire "Excel Kaydet" itself.
 */
#include "orderpanels.h"

#include "baglantiu.h"
#include "siparishesap.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A value label the user can select and copy; vertical centring is always added to the given
// horizontal alignment.
QLabel *valueLabel(Qt::Alignment align)
{
    auto *l = new QLabel;
    l->setAlignment(align | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Returns the group and hands its read-only text edit back through `memo`, which the caller stores
// in a field.
QGroupBox *memoGroup(const QString &title, QPlainTextEdit **memo)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    *memo = new QPlainTextEdit;
    (*memo)->setReadOnly(true);
    (*memo)->setMinimumWidth(220);
    layout->addWidget(*memo);
    return box;
}

} // namespace

TotalsBox::TotalsBox(QWidget *parent) : QGroupBox(QStringLiteral("Tutar"), parent)
{
    auto *form = new QFormLayout(this);
    // Each row writes its new label into the named field, so every field is set once the loop
    // ends; the display order differs from the order the fields are declared in.
    const struct { const char *caption; QLabel **value; } rows[] = {
        {"Toplam:", &aratoplaml}, {"İndirim Toplam:", &indiriml}, {"Ara Toplam:", &nettutarl},
        {"Vergi:", &vergil}, {"Genel Toplam:", &geneltoplaml},
    };
    for (const auto &row : rows) {
        *row.value = valueLabel(Qt::AlignRight);
        (*row.value)->setMinimumWidth(120);
        form->addRow(QString::fromUtf8(row.caption), *row.value);
    }
    // Bold for the grand total; the label exists only after the loop above.
    geneltoplaml->setStyleSheet(QStringLiteral("font-weight:bold;"));
}

void TotalsBox::showTotals(const SiparisToplam &t)
{
    // Four totals use the money format; the grand total goes through formatGenelToplam instead.
    aratoplaml->setText(formatToplam(t.toplam));
    indiriml->setText(formatToplam(t.indirim));
    vergil->setText(formatToplam(t.vergi));
    nettutarl->setText(formatToplam(t.net));
    geneltoplaml->setText(formatGenelToplam(t.genel));
}

OrderInfoBox::OrderInfoBox(QWidget *parent) : QWidget(parent)
{
    auto *info = new QGroupBox(QStringLiteral("Sipariş Bilgileri"));
    auto *form = new QFormLayout(info);
    const struct { const char *caption; QLabel **value; } rows[] = {
        {"Sipariş Durumu:", &_sipdurun}, {"Teslim Cinsi:", &_teslimcinsi}, {"Kargo Cinsi:", &_kargocinsi},
        {"Kargo:", &_kargo}, {"Veren:", &_veren},
    };
    for (const auto &row : rows) {
        *row.value = valueLabel(Qt::AlignLeft);
        form->addRow(QString::fromUtf8(row.caption), *row.value);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(info);
    // The two note groups split the spare width equally with stretch 1 each, while the info group
    // keeps its own size.
    layout->addWidget(memoGroup(QStringLiteral("Mesajınız:"), &_sizin), 1);
    layout->addWidget(memoGroup(QStringLiteral("Siparişi Alanın Notu:"), &_bizim), 1);
}

void OrderInfoBox::showFooter(const TSiparisDipAyrinti &asagi, const QString &bizim)
{
    _sipdurun->setText(asagi.Durumu());
    _teslimcinsi->setText(asagi.TeslimCinsi());
    _kargocinsi->setText(asagi.KargoCinsi());
    _kargo->setText(asagi.Kargo());
    _veren->setText(asagi.Veren());
    _sizin->setPlainText(asagi.SizinMesaj());
    // `bizim` is used as given rather than read from `asagi`, so the caller decides the memo text,
    // such as BizimNotu's combined note.
    _bizim->setPlainText(bizim);
}

DocumentButtons layoutDocumentWindow(QDialog &window, QWidget *lines, QWidget *info, QWidget *totals)
{
    // Created without a parent; adding them to layouts installed on the window makes the window
    // their parent.
    const DocumentButtons b{new QPushButton(QStringLiteral("Kapat")), new QPushButton(QStringLiteral("Excel Kaydet"))};
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b.excel);
    buttons->addStretch();
    buttons->addWidget(b.close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(info, 1);
    bottom->addWidget(totals);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(lines, 1);
    layout->addLayout(bottom);
    // Only "Kapat" is connected here; the caller connects the returned excel button.
    QObject::connect(b.close, &QPushButton::clicked, &window, &QDialog::accept);
    return b;
}
