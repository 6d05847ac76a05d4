#pragma once
// "Mail Gönder": a message with a subject, sent through the server together
// with the workstation's customer card.

#include "baglantiu.h"

#include <QDialog>
#include <memory>

class DSConnection;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;

class Tmailform : public QDialog
{
    Q_OBJECT
public:
    // The window with a private clone of `bagc` and its own copy of the session.
    static std::unique_ptr<Tmailform> Ac(QWidget *owner, const DSConnection &bagc, const Session &sbilgi);
    Tmailform(QWidget *owner, const DSConnection &bagc, const Session &sbilgi);
    ~Tmailform() override;

    QLineEdit *baslik;
    QPlainTextEdit *konu;
    QPushButton *Button2; // "Gönder"
    QPushButton *Button1; // "Kapat"
    std::shared_ptr<DSConnection> con; // shared with a running send
    TSonucBilgisi Bilgim;

    void Button2Click();
    void Button1Click();
    bool MailDenetle();
    bool sending() const;

    // The background half: the card, then the mail, on `con`. False when any
    // step failed. Touches no widget.
    static bool MailGonder(DSConnection &con, const QString &idsi, const QString &baslik, const QString &konu);

public slots:
    // Esc and the close box too: the running send still uses `con`.
    void reject() override;
};
