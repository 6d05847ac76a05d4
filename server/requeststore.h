#pragma once
// Mail and requests received from the program, kept for the demo web site to
// list: the stand-in server sends no mail.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct ReceivedRequest {
    int sirano = 0;
    QString tur;          // "mail" or "istek"
    QString zaman;        // when it arrived, local time, ISO
    QString bilgisayarid;
    int kullanici = 0;    // the account that sent it
    int carino = 0;
    // baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn,
    // yetkili, kullaniciadi, mail, kargoambar, konu
    QStringList fields;
    QString sifreOzeti;   // on the way in: the requested password's hash, empty when none
    bool sifreVar = false; // on the way out: a password was asked for

    static const QStringList &fieldNames();
    QString field(const char *name) const;
};

// Stores one request in the caller's transaction; answers its number.
int storeRequest(QSqlDatabase &d, const ReceivedRequest &r);
// The latest `limit` requests, newest first.
QList<ReceivedRequest> recentRequests(QSqlDatabase &d, int limit);
