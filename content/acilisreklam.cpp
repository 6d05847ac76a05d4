/*
 * Shows a run of server-provided screens, each with a title, a JPEG picture and a search text, one
 * at a time in a fixed-size dialog paged by arrows. ZoomImage scales the picture to fit its scroll
 * area, times a slider percentage, and reports left clicks. Ac stores a connection and loads
 * screen 1. Each REsimGoster runs ReklamYukle on a cloned connection in the background and applies
 * only the newest result. Clicking the picture accepts when the screen carries a search text and
 * rejects otherwise; any other key, or "Kapat", rejects.
 */
#include "acilisreklam.h"

#include "async.h"
#include "busyindicator.h"
#include "callframe.h"
#include "mobilstokunit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kZoomFit = 100; // percent of the size that fits the window
}

ZoomImage::ZoomImage(QWidget *parent)
    : QWidget(parent), m_area(new QScrollArea), m_canvas(new QLabel), m_zoom(new QSlider(Qt::Horizontal))
{
    m_canvas->setAlignment(Qt::AlignCenter);
    m_canvas->setCursor(Qt::PointingHandCursor);
    m_canvas->installEventFilter(this);
    m_area->setWidget(m_canvas);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFocusPolicy(Qt::NoFocus);
    // The slider runs from 50 to 300: half to triple the fitted size.
    m_zoom->setRange(kZoomFit / 2, kZoomFit * 3);
    m_zoom->setValue(kZoomFit);
    m_zoom->setFocusPolicy(Qt::NoFocus);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_area, 1);
    l->addWidget(m_zoom);
    connect(m_zoom, &QSlider::valueChanged, this, [this] { rescale(); });
}

void ZoomImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    rescale();
}

void ZoomImage::rescale()
{
    // With no picture, the canvas is emptied and sized to the viewport.
    if (m_picture.isNull()) {
        m_canvas->clear();
        m_canvas->resize(m_area->viewport()->size());
        return;
    }
    QSize fit = m_picture.size();
    // Example: an 800×600 picture in a 580×400 viewport fits at 533×400; at slider 150, QSize's
    // qreal arithmetic gives about 800×600.
    fit.scale(m_area->viewport()->size(), Qt::KeepAspectRatio);
    const QSize size = fit * m_zoom->value() / kZoomFit;
    m_canvas->setPixmap(QPixmap::fromImage(m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The canvas is never smaller than the viewport, so a small picture stays centred and a large
    // one scrolls.
    m_canvas->resize(m_canvas->pixmap().size().expandedTo(m_area->viewport()->size()));
}

void ZoomImage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    rescale();
}

bool ZoomImage::eventFilter(QObject *watched, QEvent *e)
{
    // A left-button release on the canvas emits clicked; the event is still passed on.
    if (watched == m_canvas && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        emit clicked();
    return QWidget::eventFilter(watched, e);
}

Tacilisreklam::Tacilisreklam(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QString());
    setFixedSize(606, 480);
    Label1 = new QLabel;
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    cxImage1 = new ZoomImage;
    Button1 = new QPushButton;
    Button1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    Button2 = new QPushButton;
    Button2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    gifstokara = new BusyIndicator;
    // The busy indicator stays stopped until a load starts.
    gifstokara->stop();
    Label2 = new QLabel;
    Button1xxx = new QPushButton(QStringLiteral("Kapat"));
    // Every key comes to the window first: the arrows page, any other key closes.
    for (QPushButton *b : {Button1, Button2, Button1xxx}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    setFocusPolicy(Qt::StrongFocus);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addWidget(gifstokara);
    bottom->addWidget(Label2);
    bottom->addStretch();
    bottom->addWidget(Button1xxx);
    auto *root = new QVBoxLayout(this);
    root->addWidget(Label1);
    root->addWidget(cxImage1, 1);
    root->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button1xxx, &QPushButton::clicked, this, [this] { Button1xxxClick(); });
    connect(cxImage1, &ZoomImage::clicked, this, [this] { cxImage1Click(); });
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac(const DSConnection &_c, const TSonucBilgisi &_b)
{
    // Screen numbers start at 1; setFocus lets the keys reach the dialog at once.
    con = _c.CloneConnection();
    Bilgim = _b;
    sirasi = 1;
    REsimGoster(1);
    setFocus();
}

void Tacilisreklam::REsimGoster(int p)
{
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->start();
    // Each load has a connection of its own, so a key pressed while one loads
    // cannot share it; only the newest load is shown.
    std::shared_ptr<DSConnection> connection = con->CloneConnection();
    auto result = std::make_shared<ReklamSonucu>();
    // Each call raises m_generation, and the callback applies its result only if no later call was
    // made. m_loading counts loads still running: with two quick presses, the first result is
    // dropped, and the buttons stay disabled until both have finished. QPointer makes the callback
    // do nothing once the dialog is gone.
    const int generation = ++m_generation;
    ++m_loading;
    QPointer<Tacilisreklam> self(this);
    RunAsync([connection, result, p] { *result = ReklamYukle(*connection, p); })->Await([self, result, generation] {
        if (!self)
            return;
        if (generation == self->m_generation)
            self->apply(*result);
        if (--self->m_loading == 0) {
            self->Button1->setEnabled(true);
            self->Button2->setEnabled(true);
            self->gifstokara->stop();
        }
    });
}

ReklamSonucu Tacilisreklam::ReklamYukle(DSConnection &connection, int p)
{
    ReklamSonucu out;
    // Failures after the connection are silent: what arrived before them shows.
    (void)Call(connection, Report::Final, [&](TServerMethods1Client &proxy) {
        // The count is asked for on every load; screens are numbered from 0 on the server, hence p
        // - 1.
        out.adet = proxy.AcilisReklamAdet();
        const TAcilisEkran *screen = proxy.AcilisREklamVer(p - 1);
        if (!screen)
            return;
        out.ekranGeldi = true;
        out.baslik = screen->Baslik();
        out.arama = screen->Arama();
        QByteArray bytes;
        QImage picture;
        // If hex decoding or JPEG loading fails, resim stays empty.
        if (HexCoz(screen->Resim(), &bytes) && picture.loadFromData(bytes, "JPEG"))
            out.resim = picture;
    });
    return out;
}

void Tacilisreklam::apply(const ReklamSonucu &r)
{
    // When the count call failed, the previous count is kept.
    if (r.adet)
        adet = *r.adet;
    // When no screen arrived, the title, picture and search text stay as they were.
    if (!r.ekranGeldi)
        return;
    Label1->setText(r.baslik);
    if (r.resim) {
        cxImage1->setPicture(*r.resim);
        showPosition();
    }
    // The search text is replaced even when the picture did not decode, while the old picture
    // stays shown.
    arama = r.arama;
}

void Tacilisreklam::showPosition()
{
    // For example, "2 / 5".
    Label2->setText(QString::number(sirasi) + QStringLiteral(" / ") + QString::number(adet));
}

void Tacilisreklam::Button1Click()
{
    // Already on the first screen, so Left does nothing.
    if (sirasi <= 1)
        return;
    --sirasi;
    REsimGoster(sirasi);
    showPosition();
}

void Tacilisreklam::Button2Click()
{
    if (sirasi >= adet) // the last screen, also when the count has shrunk since
        return;
    ++sirasi;
    REsimGoster(sirasi);
    showPosition();
}

void Tacilisreklam::cxImage1Click()
{
    // A search text that is only whitespace counts as none.
    if (arama.trimmed().isEmpty())
        reject();
    else
        accept();
}

void Tacilisreklam::Button1xxxClick()
{
    reject();
}

void Tacilisreklam::keyPressEvent(QKeyEvent *e)
{
    // Every key is accepted here, so Escape and any other key fall to default and reject.
    e->accept();
    switch (e->key()) {
    case Qt::Key_Left:
        guarded([this] { Button1Click(); });
        break;
    case Qt::Key_Right:
        guarded([this] { Button2Click(); });
        break;
    default:
        reject();
    }
}
