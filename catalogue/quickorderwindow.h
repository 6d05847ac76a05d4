#pragma once
// "Hızlı Sipariş": the window over the quick-order engine, and the general
// menu item that opens it. The window is not modal: the dealer may look
// items up in the main window while it is open.

#include "quickorder.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Shell;

enum class SatirDurumu { Bekliyor, Bulundu, Secilecek, Bulunamadi, MiktarGecersiz, Aranamadi, Eklendi, Eklenemedi };
QString SatirDurumuMetni(SatirDurumu d);

class THizliSiparis : public QDialog
{
    Q_OBJECT
public:
    // `basketOwner`: see HizliSiparisMotoru.
    THizliSiparis(const SessionContext &session, const ItemEntry &entry, QWidget *owner, QObject *basketOwner = nullptr);
    ~THizliSiparis() override;

    QPlainTextEdit *metin;
    QPushButton *DosyaAc, *KontrolEt, *SepeteEkle, *Temizle, *IptalTus, *Kapat;
    QProgressBar *ilerleme;
    QTableWidget *tablo;
    QLabel *ozet;

    void DosyaAcClick();
    void KontrolEtClick(); // the lines of the text box
    void SepeteEkleClick();
    void TemizleClick();
    // Shows `satirlar` and resolves their codes.
    void satirlariCoz(const QList<HizliSatir> &satirlar);
    // The session works for another customer: the lines not added yet are
    // resolved again at his prices (after the run in progress, if any).
    void musteriDegisti();

    int satirSayisi() const { return int(m_satirlar.size()); }
    SatirDurumu durum(int i) const { return m_satirlar[i].durum; }
    const QList<HizliAday> &adaylar(int i) const { return m_satirlar[i].adaylar; }
    // The dealer's pick among several matches (-1: none yet).
    void sec(int i, int aday);
    HizliSiparisMotoru &motor() { return *m_motor; }
    bool calisiyor() const { return m_motor->calisiyor(); }

private:
    struct Satir {
        HizliSatir girdi;
        SatirDurumu durum = SatirDurumu::Bekliyor;
        QList<HizliAday> adaylar;
        int secilen = -1;
        QString neden; // why it could not be searched or added
    };
    void satirGoster(int i);
    void dugmeler();
    void ozetGoster();
    void cozumAl(const QHash<QString, HizliCozum> &cozum);

    void bekleyeniCoz();

    HizliSiparisMotoru *m_motor;
    QList<Satir> m_satirlar;
    std::optional<QList<HizliSatir>> m_bekleyen; // to resolve once the run in progress ends
};

// The general menu's "Hızlı Sipariş" (Ctrl+Q) and the engine that orders an
// earlier order again.
class QuickOrder : public QObject
{
    Q_OBJECT
public:
    QuickOrder(Shell &shell, const SessionContext &session, const ItemEntry &entry, QObject *parent = nullptr);

    QAction *HizliSiparis;
    // Opens the window, or brings the open one forward.
    THizliSiparis *ac();
    THizliSiparis *window() const { return m_window; }
    // The session works for another customer.
    void musteriDegisti();
    HizliSiparisMotoru &tekrarMotoru() { return *m_tekrar; }

private:
    Shell &m_shell;
    const SessionContext &m_session;
    const ItemEntry &m_entry;
    QPointer<THizliSiparis> m_window;
    HizliSiparisMotoru *m_tekrar;
};
