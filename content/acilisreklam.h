#pragma once
// The opening screens: the distributor's announcements shown one at a time
// after the login, loaded from the server screen by screen. Choosing one
// (a click on its picture) closes the window with OK; its search text or
// marker is then in `arama`.

#include "baglantiu.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>

class BusyIndicator;
class DSConnection;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class TServerMethods1Client;

// A read-only picture with a zoom bar; a click on the picture is a choice.
class ZoomImage : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomImage(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    QSlider *zoom() const { return m_zoom; }
    QLabel *canvas() const { return m_canvas; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void rescale();
    QImage m_picture;
    QScrollArea *m_area;
    QLabel *m_canvas;
    QSlider *m_zoom;
};

// What loading one screen brought; whatever failed is left out.
struct ReklamSonucu {
    std::optional<qint32> adet;
    bool ekranGeldi = false; // a screen record arrived
    QString baslik, arama;
    std::optional<QImage> resim; // its picture, when it was a JPEG
};

class Tacilisreklam : public QDialog
{
    Q_OBJECT
public:
    explicit Tacilisreklam(QWidget *owner);
    ~Tacilisreklam() override;

    QLabel *Label1;         // title
    ZoomImage *cxImage1;    // picture
    QPushButton *Button1;   // previous
    QPushButton *Button2;   // next
    BusyIndicator *gifstokara;
    QLabel *Label2;         // "position / count"
    QPushButton *Button1xxx; // "Kapat"

    int adet = 0;
    std::unique_ptr<DSConnection> con;
    TSonucBilgisi Bilgim;
    int sirasi = 1;
    QString arama;

    void Ac(const DSConnection &_c, const TSonucBilgisi &_b);
    void REsimGoster(int p);
    // The background half: the count and screen p (counted from 1) over `connection`.
    static ReklamSonucu ReklamYukle(DSConnection &connection, int p);

    void Button1Click();
    void Button2Click();
    void cxImage1Click();
    void Button1xxxClick();
    bool loading() const { return m_loading > 0; }

protected:
    void keyPressEvent(QKeyEvent *e) override; // FormKeyDown

private:
    void apply(const ReklamSonucu &r);
    void showPosition();
    int m_loading = 0;
    int m_generation = 0;
};
