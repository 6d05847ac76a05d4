/*
 * Implements the item-entry dialog and the plain helpers it rests on. The free functions read and
 * format quantities and money. TParaKutusu keeps an unrounded double behind Turkish-formatted
 * text, and Tstokayarinti builds its header, figures and rates sections from it. Quantity changes,
 * key releases in the money boxes and F4 all end in TutarHesapla, which passes price, quantity,
 * rates and kdvoran to the free ::TutarHesapla and writes the discount, VAT-inclusive and total
 * figures back. The first show runs FormShow once; every show puts the focus in the quantity box,
 * and confirming checks the quantity before accepting.
 */
#include "stokayarinti.h"

#include "theme.h"

#include "asyncresim.h"
#include "deployment.h"
#include "messages.h"
#include "numfmt.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

// ---- arithmetic ----------------------------------------------------------

bool IndirimVarmi(const IndirimOranlari &oranlar)
{
    // The rates are summed, not checked one by one: {1,0,0,0} keeps the row hidden, while
    // {0.5,0.7,0,0} shows it.
    return oranlar[0] + oranlar[1] + oranlar[2] + oranlar[3] > 1;
}

double KdvCikar(double fiyat)
{
    // Dividing by 1.2 strips a 20 % share: 144 gives 120, and 100 gives 83.333… with no rounding.
    return fiyat / 1.2;
}

int PaketYuvarla(int adet, int koliadet)
{
    // A zero or negative package size leaves the quantity as it is, and this check also keeps the
    // modulo below from dividing by zero.
    if (koliadet <= 0)
        return adet;
    // Worked case: adet 7 with koliadet 6 leaves kalan 1 and gives 7 + 6 − 1 = 12; adet 12 leaves
    // kalan 0 and stays 12.
    const int kalan = adet % koliadet;
    return kalan > 0 ? adet + koliadet - kalan : adet;
}

const char *const kAdetHataMetni = "Adet geçerli bir sayı değil. Lütfen 1 ile 10000 arasında bir adet giriniz.";

std::optional<int> AdetOku(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Only digits pass, so "-5", "+5", "1,0" and "1 0" are refused before toInt is reached.
    for (QChar c : s) {
        if (!c.isDigit())
            return std::nullopt;
    }
    bool ok = false;
    const int n = s.toInt(&ok);
    // toInt fails on overflow, and the range check turns away "0" and "10001".
    if (!ok || n < kAdetEnAz || n > kAdetEnCok)
        return std::nullopt;
    return n;
}

static const QLocale &turkce()
{
    // Function-local static: the Turkish locale is built once, on first use, and then shared.
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

QString ParaMetni(double value)
{
    return formatFloat(moneyFormat(), value, turkce());
}

bool ParaOku(const QString &text, double *value)
{
    // Ordinary spaces and no-break spaces (U+00A0) are dropped, so grouped text pasted from
    // elsewhere still reads. An empty box reads as 0 and counts as success.
    QString s = text.trimmed();
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    if (s.isEmpty()) {
        *value = 0;
        return true;
    }
    // With a comma present, the comma is the decimal mark and every point is grouping: "1.234,56"
    // becomes "1234.56".
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    } else if (s.count(u'.') > 1 || (s.count(u'.') == 1 && s.size() - s.indexOf(u'.') - 1 == 3)) {
        // "1.234": thousands separators without decimals
        s.remove(u'.');
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Text that is not a number, and infinities or NaN, fail here and leave *value untouched.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// ---- money box -----------------------------------------------------------

TParaKutusu::TParaKutusu(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Figures the user cannot change look it.
    setStyleSheet(QStringLiteral("TParaKutusu[readOnly=\"true\"] { background:#eef2f7; color:#1d2b4a; }"));
    // Allows an optional minus, then digits and points, then at most one comma followed by digits:
    // "1.234,56" passes, "12,3,4" is refused.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9.]*,?[0-9]*$")), this));
    // textEdited fires for user typing only, not for setText, so setValue never re-parses its own
    // text. Text that does not parse sets the value to 0.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        double v = 0;
        m_value = ParaOku(t, &v) ? v : 0.0;
    });
    showFormatted();
}

void TParaKutusu::setValue(double v)
{
    m_value = v;
    // While the user edits an editable box, the plain form is shown, as in focusInEvent: 1234.567
    // shows as "1234,57". m_value still keeps 1234.567.
    if (hasFocus() && !isReadOnly())
        setText(QString::number(RoundTo2(v), 'f', 2).replace(u'.', u','));
    else
        showFormatted();
}

void TParaKutusu::showFormatted()
{
    setText(ParaMetni(m_value));
}

void TParaKutusu::changeEvent(QEvent *e)
{
    // The style sheet selects on the readOnly property, so the box is re-polished whenever that
    // changes; otherwise the grey background would not follow.
    if (e->type() == QEvent::ReadOnlyChange) {
        style()->unpolish(this);
        style()->polish(this);
    }
    QLineEdit::changeEvent(e);
}

void TParaKutusu::focusInEvent(QFocusEvent *e)
{
    // Plain digits while editing, as a currency box does.
    if (!isReadOnly())
        setText(QString::number(RoundTo2(m_value), 'f', 2).replace(u'.', u','));
    QLineEdit::focusInEvent(e);
}

void TParaKutusu::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Returns to the grouped form built from m_value, which holds what textEdited last parsed.
    showFormatted();
}

void TParaKutusu::keyPressEvent(QKeyEvent *e)
{
    // Either point key gives the decimal comma.
    if (!isReadOnly() && (e->text() == QLatin1String(".") || e->key() == Qt::Key_Period)) {
        // A comma key event is built and handed to the base class, so the validator sees ',';
        // whether it was accepted is copied back to the original event.
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, e->modifiers(), QStringLiteral(","));
        QLineEdit::keyPressEvent(&comma);
        e->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- placeholder ---------------------------------------------------------

QImage yerTutucuResim(const QSize &size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A 2-pixel inset keeps the border stroke inside the image.
    const QRectF r = QRectF(img.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0xf5, 0xf7, 0xfa));
    bg.setColorAt(1, QColor(0xe2, 0xe8, 0xf0));
    p.setPen(QPen(QColor(0xc9, 0xd3, 0xe0), 1.5));
    p.setBrush(bg);
    p.drawRoundedRect(r, 10, 10);

    // A framed landscape: the usual "no picture yet" sign.
    const qreal side = std::min(r.width(), r.height()) * 0.42;
    const QRectF frame(r.center().x() - side / 2, r.center().y() - side / 2 - side * 0.12, side, side * 0.78);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xbd), std::max(1.5, side / 28)));
    p.setBrush(QColor(0xfb, 0xfc, 0xfe));
    p.drawRoundedRect(frame, side / 12, side / 12);
    QPainterPath hills;
    hills.moveTo(frame.left() + side * 0.08, frame.bottom() - side * 0.08);
    hills.lineTo(frame.left() + side * 0.38, frame.top() + side * 0.36);
    hills.lineTo(frame.left() + side * 0.56, frame.top() + side * 0.54);
    hills.lineTo(frame.left() + side * 0.70, frame.top() + side * 0.44);
    hills.lineTo(frame.right() - side * 0.08, frame.bottom() - side * 0.08);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0xc4, 0xd6));
    p.drawPath(hills);
    p.setBrush(QColor(0xf2, 0xb7, 0x48));
    p.drawEllipse(QPointF(frame.right() - side * 0.24, frame.top() + side * 0.2), side * 0.08, side * 0.08);

    QFont f = p.font();
    // The caption size is side / 6 but never below 9 pixels: 13 for the size above.
    f.setPixelSize(std::max(9, int(side / 6)));
    p.setFont(f);
    p.setPen(QColor(0x7a, 0x88, 0x9e));
    p.drawText(QRectF(r.left(), frame.bottom() + side * 0.06, r.width(), side * 0.3), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Resim Yok"));
    return img;
}

// ---- dialog --------------------------------------------------------------


std::unique_ptr<Tstokayarinti> Tstokayarinti::Ac(QWidget *owner, int _stokno)
{
    // The caller owns the returned dialog.
    return std::make_unique<Tstokayarinti>(owner, _stokno);
}

Tstokayarinti::Tstokayarinti(QWidget *owner, int _stokno)
    : QDialog(owner), stokno(_stokno)
{
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    setObjectName(QStringLiteral("stokayarinti"));
    setMinimumWidth(540);
    auto *root = new QVBoxLayout(this);

    // The build steps create adet, the money boxes and the rate boxes. The connects, event filters
    // and setFiyatDuzenlenebilir below use them, so the build steps must come first.
    root->addLayout(buildHeader());
    root->addLayout(buildFigures());
    root->addWidget(buildRates());

    auto *buttons = new QHBoxLayout;
    ParcaliTus1 = new QPushButton(QStringLiteral("Sipariş ekle"));
    ParcaliTus2 = new QPushButton(QStringLiteral("Vazgeç"));
    // Enter belongs to the boxes: only the quantity box confirms with it.
    for (QPushButton *b : {ParcaliTus1, ParcaliTus2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumHeight(34);
    }
    buttons->addStretch();
    buttons->addWidget(ParcaliTus1);
    buttons->addWidget(ParcaliTus2);
    root->addLayout(buttons);

    // The price and rates start locked.
    setFiyatDuzenlenebilir(false);

    // The spin box's textChanged fires on each keystroke and on setValue, so the totals follow
    // both.
    connect(adet, &QSpinBox::textChanged, this, [this] { TutarHesapla(); });
    connect(ParcaliTus1, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus1Click);
    connect(ParcaliTus2, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus2Click);
    // The quantity box gets Enter and focus-out handling; every money box, read-only ones
    // included, recomputes on key release.
    adet->installEventFilter(this);
    for (TParaKutusu *box : {birimfiyat, indtutar, kdvdahiltutar, geneltutar, edindirim1, edindirim2, edindirim3, edindirim4})
        box->installEventFilter(this);
    setTabOrder(adet, birimfiyat);
}

// Picture on the left, item text on the right.
QLayout *Tstokayarinti::buildHeader()
{
    auto *top = new QHBoxLayout;
    auto *pictureCell = new QGridLayout;
    Image1 = new TResim;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(220, 200);
    Image1->setPicture(yerTutucuResim(QSize(220, 200)));
    AsyncResim1 = new TAsyncResim;
    AsyncResim1->setObjectName(QStringLiteral("AsyncResim1"));
    AsyncResim1->setFixedSize(220, 200);
    pictureCell->addWidget(Image1, 0, 0);
    // Both widgets share one grid cell, so the placeholder in Image1 shows until a picture
    // arrives.
    pictureCell->addWidget(AsyncResim1, 0, 0); // over Image1, clear where empty
    top->addLayout(pictureCell);

    // Each row uses a pointer to member, so the loop creates a value label and stores it straight
    // into barkod, adi, finishkod, marka or model.
    const struct { const char *caption; QLabel *Tstokayarinti::*value; } rows[] = {
        {"Barkod:", &Tstokayarinti::barkod}, {"Açıklama:", &Tstokayarinti::adi},
        {"Finish Kod:", &Tstokayarinti::finishkod}, {"Marka:", &Tstokayarinti::marka},
        {"Model:", &Tstokayarinti::model},
    };
    auto *header = new QFormLayout;
    for (const auto &row : rows) {
        this->*row.value = valueLabel(true);
        header->addRow(captionLabel(QString::fromUtf8(row.caption)), this->*row.value);
    }
    top->addLayout(header, 1);
    return top;
}

QLayout *Tstokayarinti::buildFigures()
{
    adet = new QSpinBox;
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(kAdetEnAz, kAdetEnCok);
    adet->setValue(1);
    adet->setAlignment(Qt::AlignRight);
    Label2 = captionLabel(QStringLiteral("Fiyat:"));
    indirimoran = captionLabel(QStringLiteral("İndirim:"));
    const auto box = [](const char *name) {
        auto *b = new TParaKutusu;
        b->setObjectName(QLatin1String(name));
        return b;
    };
    birimfiyat = box("birimfiyat");
    indtutar = box("indtutar");
    kdvdahiltutar = box("kdvdahiltutar");
    geneltutar = box("geneltutar");
    // Computed boxes are read-only, so their setValue always shows the grouped form.
    for (TParaKutusu *computed : {indtutar, kdvdahiltutar, geneltutar})
        computed->setReadOnly(true);
    QFont bold = geneltutar->font();
    bold.setBold(true);
    geneltutar->setFont(bold);

    const std::pair<QLabel *, QWidget *> rows[] = {
        {captionLabel(QStringLiteral("Adet:")), adet},
        {Label2, birimfiyat},
        {indirimoran, indtutar},
        {captionLabel(QStringLiteral("KDV Dahil:")), kdvdahiltutar},
        {captionLabel(QStringLiteral("Tutar:")), geneltutar},
    };
    auto *figures = new QGridLayout;
    int r = 0;
    for (const auto &[caption, value] : rows) {
        figures->addWidget(caption, r, 0);
        figures->addWidget(value, r++, 1);
    }
    figures->setColumnStretch(1, 1);
    return figures;
}

// The four discount rates, shown to representatives only.
QWidget *Tstokayarinti::buildRates()
{
    GridPanel2 = new QWidget;
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    auto *rates = new QGridLayout(GridPanel2);
    rates->setContentsMargins(0, 0, 0, 0);
    const QString captions[] = {QStringLiteral("İsk"), QStringLiteral("İsk2"), QStringLiteral("İsk3"), QStringLiteral("İsk4")};
    TParaKutusu **boxes[] = {&edindirim1, &edindirim2, &edindirim3, &edindirim4};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new TParaKutusu;
        (*boxes[i])->setObjectName(QStringLiteral("edindirim%1").arg(i + 1));
        rates->addWidget(captionLabel(captions[i]), 0, i);
        rates->addWidget(*boxes[i], 1, i);
    }
    // The rates panel starts hidden.
    GridPanel2->hide();
    return GridPanel2;
}

Tstokayarinti::~Tstokayarinti() = default;

void Tstokayarinti::setKoliadet(int n)
{
    // A size below 1 becomes 1. With koliadet 6, the spin box starts at 6, steps 12, 18, … and
    // cannot go below 6; the maximum stays 10000.
    if (n < 1)
        n = 1;
    m_koliadet = n;
    adet->setSingleStep(n);
    adet->setMinimum(n);
    adet->setValue(n);
}

IndirimOranlari Tstokayarinti::oranlar() const
{
    // The order edindirim1–4 matches indexes 0–3 in setOranlar.
    return {edindirim1->value(), edindirim2->value(), edindirim3->value(), edindirim4->value()};
}

void Tstokayarinti::setOranlar(const IndirimOranlari &r)
{
    edindirim1->setValue(r[0]);
    edindirim2->setValue(r[1]);
    edindirim3->setValue(r[2]);
    edindirim4->setValue(r[3]);
}

void Tstokayarinti::setFiyatDuzenlenebilir(bool editable)
{
    for (TParaKutusu *box : {birimfiyat, edindirim1, edindirim2, edindirim3, edindirim4})
        box->setReadOnly(!editable);
}

std::optional<int> Tstokayarinti::miktar() const
{
    // Reads the text rather than value(), so typing that is not yet a valid quantity gives nothing
    // instead of the spin box's last value.
    return AdetOku(adet->text());
}

void Tstokayarinti::TutarHesapla()
{
    // An invalid quantity counts as 0 in the totals instead of stopping the recompute.
    const Tutarlar t = ::TutarHesapla(birimfiyat->value(), miktar().value_or(0), oranlar(), kdvoran);
    indtutar->setValue(t.indirim);
    kdvdahiltutar->setValue(t.kdvDahil);
    geneltutar->setValue(t.genelTutar);
}

// Each F4 divides again: 144 gives 120, and a second press gives 100.
void Tstokayarinti::KdvCikar()
{
    // Also on a read-only price: the box is locked against typing only. The
    // server prices a customer's line itself whatever price comes with it.
    birimfiyat->setValue(::KdvCikar(birimfiyat->value()));
}

void Tstokayarinti::FormShow()
{
    // Totals are computed before the discount row is decided, and the row's visibility is fixed
    // here, on the first show only.
    TutarHesapla();
    m_indirimGorunur = IndirimVarmi(oranlar());
    indirimoran->setVisible(m_indirimGorunur);
    indtutar->setVisible(m_indirimGorunur);
    AsyncResim1->setUrl(TAsyncResim::resimAdresi(Deployment::current().webSiteBase, stokno));
}

void Tstokayarinti::FormActivate()
{
    adet->setFocus();
    adet->selectAll();
}

void Tstokayarinti::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_gosterildi keeps FormShow, and so the picture request, to the first show; the focus step
    // runs on every show.
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
    FormActivate();
}

void Tstokayarinti::adetExit()
{
    // Only a valid quantity is rounded: with koliadet 6, a typed 7 becomes 12, and setValue then
    // recomputes the totals through textChanged.
    if (const auto q = miktar()) {
        const int rounded = PaketYuvarla(*q, m_koliadet);
        if (rounded != *q)
            adet->setValue(rounded);
    }
}

void Tstokayarinti::onayla()
{
    // An invalid quantity keeps the dialog open with the text selected for retyping.
    if (!miktar()) {
        ShowError(QString::fromUtf8(kAdetHataMetni));
        adet->setFocus();
        adet->selectAll();
        return;
    }
    accept();
}

void Tstokayarinti::ParcaliTus1Click()
{
    // Rounding comes first, so the button accepts a package multiple.
    adetExit();
    onayla();
}

void Tstokayarinti::ParcaliTus2Click()
{
    reject();
}

bool Tstokayarinti::eventFilter(QObject *watched, QEvent *e)
{
    // Both the main Return key and the keypad Enter count.
    const bool enter = e->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(e)->key() == Qt::Key_Enter);
    // Enter in the quantity box confirms and is consumed. Focus-out rounds but returns false, so
    // the spin box still handles its own focus-out.
    if (watched == adet) {
        if (enter) {
            onayla();
            return true;
        }
        if (e->type() == QEvent::FocusOut)
            adetExit();
        return false;
    }
    // Enter in the price box is swallowed here.
    if (watched == birimfiyat && enter)
        return true;
    // Only the money boxes reach this point. Each key release recomputes, and F4 first strips VAT
    // from the price.
    if (e->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4)
            KdvCikar();
        TutarHesapla();
    }
    return false;
}
