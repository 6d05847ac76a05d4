#pragma once
// "Şifre Değiştirme İsteği": the company and user data, prefilled from the
// customer card, sent through the server as a request.

#include "baglantiu.h"

#include <QDialog>
#include <QHash>
#include <memory>

class DSConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The kind of request the form sends.
enum class TIstek { teski };

class Tkullanicikayit : public QDialog
{
    Q_OBJECT
public:
    // The window, prefilled; a private clone of `bagc`, its own session copy.
    static std::unique_ptr<Tkullanicikayit> Ac(QWidget *owner, const DSConnection &bagc, const Session &sbilgi);
    Tkullanicikayit(QWidget *owner, const DSConnection &bagc, const Session &sbilgi);
    ~Tkullanicikayit() override;

    // In tab order.
    QLineEdit *firmaadi, *adres1, *adres2, *ilce, *sehir, *telefon, *fax, *vd, *vn;
    QLineEdit *yetkili, *kullaniciadi, *sifre, *mail, *kargoambar;
    QLabel *lblid;
    QPushButton *Button2; // "Gönder"
    QPushButton *Button1; // "Kapat"
    QString _idsi;
    std::unique_ptr<DSConnection> con;
    TSonucBilgisi Bilgim;
    TIstek durum = TIstek::teski;

    void BilgileriDoldur();
    void Button2Click();
    void Button1Click();
    bool IstekDenetle();
    void IstekGonder();

    QLineEdit *edit(const QString &objectName) const { return m_edits.value(objectName); }

private:
    QLineEdit *addEdit(const char *objectName);

    QHash<QString, QLineEdit *> m_edits;
};
