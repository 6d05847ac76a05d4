#pragma once
// What the mail and request windows check and send, apart from their widgets:
// the memo's comma text, the mail's two inputs, the request's required edits.

#include <QHash>
#include <QString>
#include <QStringList>

// The lines of a memo: a last empty line (the caret after a final line
// break) is not a line of its own.
QStringList MemoLines(const QString &text);

// The lines joined by commas. A line holding a blank, a comma, a double quote
// or any character at or below the blank is put in double quotes, inner
// double quotes doubled; an empty line adds nothing between its commas; one
// empty line alone is "".
QString CommaText(const QStringList &lines);

// The mail's first missing input, in the order they are checked.
enum class MailInput { None, Baslik, Konu };
MailInput MailEksik(const QString &baslik, const QString &konu);
QString MailEksikMesaji(MailInput missing); // "Lütfen Başlık Giriniz !", "Lütfen Konu Giriniz !"

// A required edit of the request form and what the user is told when it is
// empty after trimming.
struct IstekAlani {
    const char *edit;    // the edit's object name
    const char *message;
};
// In the order they are checked.
extern const IstekAlani kIstekZorunluAlanlar[9];

// The first required edit that is empty after trimming, or nullptr. `values`
// holds the edits' texts by object name.
const IstekAlani *IlkBosZorunluAlan(const QHash<QString, QString> &values);

extern const char *const kMailGonderildi;       // "Mail Gönderildi !"
extern const char *const kMailGondermeHatasi;   // "Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"
extern const char *const kIstekGonderildi;      // "İsteğiniz Gönderildi!"
extern const char *const kSifreDegistirmeIstegi; // "Şifre Değiştirme İsteği": caption and subject
