/*
 * The order confirmation dialog: before a basket is sent, the user chooses the delivery state, the
 * cargo type and a carrier, and may add a message. `TRadioGrubu` puts radio buttons in a group
 * box; button ids are list positions, and the server ids are kept in a parallel list. `Ac` builds
 * the dialog and only then loads the delivery and cargo-type choices, so the groups exist before
 * they are filled. Clicking a cargo type loads its carriers into `kargo` and the combo, and
 * choosing a carrier shows its warning. "Evet" checks all three choices, stores their server ids
 * in `KN`, `td` and `kt`, and accepts.
 */
#include "onaysip.h"

#include "async.h"
#include "callframe.h"
#include "messages.h"
#include "session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// ---- radio group ---------------------------------------------------------

TRadioGrubu::TRadioGrubu(const QString &caption, QWidget *parent)
    : QWidget(parent), m_box(new QGroupBox(caption)), m_group(new QButtonGroup(this))
{
    // With zero margins, the widget is only its group box.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
    // The box's layout is made here without a name; `add` finds it again through
    // `m_box->layout()`.
    new QVBoxLayout(m_box);
    m_group->setExclusive(true);
    // The signal carries the position id of the clicked button.
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGrubu::clicked);
}

void TRadioGrubu::clear()
{
    // Each button leaves the group before it is deleted. The id list is cleared as well, so
    // positions start again at 0.
    for (QRadioButton *b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    m_ids.clear();
}

void TRadioGrubu::add(const QString &text, int id)
{
    auto *b = new QRadioButton(text);
    // Button ids are positions; the server's id may be any number.
    m_group->addButton(b, int(m_buttons.size()));
    m_box->layout()->addWidget(b);
    m_buttons << b;
    // `m_ids[i]` holds the server id of the button at position i.
    m_ids << id;
}

int TRadioGrubu::itemIndex() const
{
    // `QButtonGroup::checkedId` returns -1 when no button is checked.
    return m_group->checkedId();
}

void TRadioGrubu::setItemIndex(int index)
{
    // An index out of range clears the choice. An exclusive group will not uncheck its checked
    // button, so exclusivity is switched off for that one step.
    if (index < 0 || index >= m_buttons.size()) {
        if (QAbstractButton *b = m_group->checkedButton()) {
            m_group->setExclusive(false);
            b->setChecked(false);
            m_group->setExclusive(true);
        }
        return;
    }
    m_buttons[index]->setChecked(true);
}

QString TRadioGrubu::text(int index) const
{
    // An index out of range gives an empty string instead of failing.
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->text() : QString();
}

QRadioButton *TRadioGrubu::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// ---- dialog --------------------------------------------------------------

QString TONAYSIP::ozetMetni(const QString &kullanici, const QString &cari, const QString &toplam)
{
    // The field names are padded to the same width, so in the fixed font all three colons line up.
    return QStringLiteral("Kullanıcı: ") + kullanici + u'\n' + QStringLiteral("Cari     : ") + cari + u'\n'
        + QStringLiteral("Tutar    : ") + toplam;
}

std::unique_ptr<TONAYSIP> TONAYSIP::Ac(QWidget *owner, DSConnection &_c, const QString &mesaj, const Session &_sbilgi,
                                       const QString &_toplam)
{
    // The choices are loaded after construction. If that fails, the error is reported and the
    // dialog is still returned, with empty groups.
    auto d = std::make_unique<TONAYSIP>(owner, _c, mesaj, _sbilgi, _toplam);
    d->SecenekleriGetir();
    return d;
}

TONAYSIP::TONAYSIP(QWidget *owner, DSConnection &_c, const QString &mesaj, const Session &_sbilgi,
                   const QString &_toplam)
    : QDialog(owner, Qt::Tool), bagc(&_c), sbilgi(&_sbilgi), toplam(_toplam)
{
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setObjectName(QStringLiteral("ONAYSIP"));
    setMinimumWidth(560);
    auto *root = new QVBoxLayout(this);

    Label2 = new QLabel;
    Label2->setObjectName(QStringLiteral("Label2"));
    // The blanks in the summary line the colons up; that needs even letters.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    Label2->setFont(fixed);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(Label2);

    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color:#c0392b; font-weight:bold;"));
    root->addWidget(Label3);

    auto *choices = new QHBoxLayout;
    teslimbox = new TRadioGrubu(QStringLiteral("Teslim Durumu"));
    teslimbox->setObjectName(QStringLiteral("teslimbox"));
    boxkargo = new TRadioGrubu(QStringLiteral("Kargo Türleri"));
    boxkargo->setObjectName(QStringLiteral("boxkargo"));
    choices->addWidget(teslimbox, 1);
    choices->addWidget(boxkargo, 1);
    root->addLayout(choices);

    auto *kargoBox = new QGroupBox(QStringLiteral("Kargo"));
    auto *kargoLayout = new QVBoxLayout(kargoBox);
    kargocombo = new QComboBox;
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setEditable(false);
    uyarikargo = new QLabel;
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setWordWrap(true);
    kargoLayout->addWidget(kargocombo);
    kargoLayout->addWidget(uyarikargo);
    root->addWidget(kargoBox);

    auto *mesajBox = new QGroupBox(QStringLiteral("Mesaj"));
    auto *mesajLayout = new QVBoxLayout(mesajBox);
    aciklamagir = new QPlainTextEdit;
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setTabChangesFocus(true);
    aciklamagir->setFixedHeight(80);
    mesajLayout->addWidget(aciklamagir);
    root->addWidget(mesajBox);

    Label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"));
    Label1->setObjectName(QStringLiteral("Label1"));
    root->addWidget(Label1);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Evet"));
    Button2 = new QPushButton(QStringLiteral("Hayır"));
    // With auto-default off, a button that has the focus does not become the default, so Enter
    // does not press "Evet" by accident.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
    }
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    root->addLayout(buttons);

    // Server errors of a handler end in the error report, never in the event loop.
    connect(boxkargo, &TRadioGrubu::clicked, this, [this] { guarded([this] { boxkargoClick(); }); });
    connect(kargocombo, &QComboBox::activated, this, [this] { guarded([this] { kargocomboChange(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    // "Hayır" only rejects and makes no server call, so it is not wrapped in `guarded`.
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The caller's warning appears in red. The summary comes from one snapshot of the session.
    Label3->setText(mesaj);
    const TSonucBilgisi s = sbilgi->snapshot();
    Label2->setText(ozetMetni(s.ADI(), s.CariAdi(), toplam));
}

TONAYSIP::~TONAYSIP() = default;

void TONAYSIP::SecenekleriGetir()
{
    TableData teslim, kargoTurleri;
    // Both tables are fetched in a single call on a clone. A null table leaves its group empty.
    const auto got = CallOnClone(*bagc, Report::Final, [&](TServerMethods1Client &proxy) {
        if (TableData *t = proxy.TeslimVer())
            teslim = *t;
        if (TableData *t = proxy.KargoVer())
            kargoTurleri = *t;
    });
    if (!got) {
        got.reportError();
        return;
    }
    const auto doldur = [](TRadioGrubu *group, const TableData &t) {
        group->clear();
        // Column 0 holds the id and column 1 the text. A table with fewer than two columns leaves
        // the group empty.
        if (t.columnCount() < 2)
            return;
        for (int r = 0; r < t.rowCount(); ++r)
            group->add(t.stringValue(r, 1), int(t.intValue(r, 0)));
    };
    doldur(teslimbox, teslim);
    // With two or more delivery states the second is preselected, with one the first, and with
    // none the choice is cleared. No cargo type is preselected.
    teslimbox->setItemIndex(teslimbox->count() >= 2 ? 1 : teslimbox->count() == 1 ? 0 : -1);
    doldur(boxkargo, kargoTurleri);
}

void TONAYSIP::boxkargoClick()
{
    uyarikargo->clear();
    const int index = boxkargo->itemIndex();
    // An index of -1, meaning no type is chosen, loads nothing and leaves the carrier warning
    // empty.
    if (index >= 0)
        KargolariGetir(boxkargo->id(index));
}

void TONAYSIP::KargolariGetir(int id)
{
    // The carriers of the type chosen before go first: were this load to
    // fail, one of them must not be sent with the new type.
    kargocombo->clear();
    kargo.Close();
    TableData carriers;
    // Unlike the first load, the carriers come over the dialog's own connection, not over a clone.
    const auto got = Call(*bagc, Report::Final, [&](TServerMethods1Client &proxy) {
        if (TableData *t = proxy.KargolarVer(id))
            carriers = *t;
    });
    if (!got) {
        got.reportError();
        return;
    }
    kargo.loadFromReader(carriers);
    // The blank first entry means "no carrier", so the carriers start at index 1.
    kargocombo->addItem(QStringLiteral(" "));
    const int adi = carriers.indexOf(QStringLiteral("ADI"));
    if (adi >= 0) {
        for (int r = 0; r < carriers.rowCount(); ++r)
            kargocombo->addItem(carriers.stringValue(r, adi));
    }
    // Exactly one carrier (the blank entry plus one) is chosen at once, and its warning is shown.
    if (kargocombo->count() == 2) {
        kargocombo->setCurrentIndex(1);
        kargocomboChange();
    }
}

int TONAYSIP::kargoSatiri(const QString &adi) const
{
    const TableData &t = kargo.data();
    const int col = t.indexOf(QStringLiteral("ADI"));
    // An inactive dataset or a missing ADI column gives -1. With duplicate names, the first
    // matching row wins.
    if (!kargo.Active() || col < 0)
        return -1;
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.stringValue(r, col) == adi)
            return r;
    }
    return -1;
}

void TONAYSIP::kargocomboChange()
{
    const int row = kargoSatiri(kargocombo->currentText());
    const int col = kargo.data().indexOf(QStringLiteral("UYARI"));
    // The warning is shown only when the row is found and the UYARI column exists and is not null;
    // in every other case the label is cleared.
    uyarikargo->setText(row >= 0 && col >= 0 && !kargo.data().isNull(row, col) ? kargo.data().stringValue(row, col)
                                                                                : QString());
}

void TONAYSIP::Button1Click()
{
    // The checks run in screen order: delivery, cargo type, carrier. Each stops at its first
    // missing choice.
    if (teslimbox->itemIndex() < 0) {
        ShowWarning(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        return;
    }
    if (boxkargo->itemIndex() < 0) {
        ShowWarning(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        return;
    }
    // The blank first entry, or a name that is not among the loaded carriers.
    const int row = kargocombo->currentIndex() > 0 ? kargoSatiri(kargocombo->currentText()) : -1;
    const int sirano = kargo.data().indexOf(QStringLiteral("SIRANO"));
    if (row < 0 || sirano < 0) {
        ShowWarning(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        kargocombo->setFocus();
        return;
    }
    // The ids are set before `accept`, so the caller can read them once the dialog returns. KN is
    // the carrier's SIRANO, and td and kt are the server ids of the chosen entries.
    KN = int(kargo.data().intValue(row, sirano));
    td = teslimbox->id(teslimbox->itemIndex());
    kt = boxkargo->id(boxkargo->itemIndex());
    accept();
}

void TONAYSIP::Button2Click()
{
    // The caller sees rejection, and KN, td and kt are not set.
    reject();
}
