/*
 * Widget-free helpers for the mail and request windows: their message texts, the required-edit
 * table, memo-to-comma-text conversion and the mail's missing-input check; callers pass texts in
 * and show the results.
 */
#include "requestchecks.h"

const char *const kMailGonderildi = "Mail Gönderildi !";
const char *const kMailGondermeHatasi = "Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !";
const char *const kIstekGonderildi = "İsteğiniz Gönderildi!";
const char *const kSifreDegistirmeIstegi = "Şifre Değiştirme İsteği";

// Several messages hold two blanks before "boş": they are the distributor's texts.
const IstekAlani kIstekZorunluAlanlar[9] = {
    {"firmaadi", "Firma Adı boş olamaz !"},
    {"adres1", "Adres boş olamaz !"},
    {"ilce", "İlçe Adı boş olamaz !"},
    {"sehir", "Şehir Adı boş olamaz !"},
    {"telefon", "Telefon  boş olamaz !"},
    {"yetkili", "Yetkili  boş olamaz !"},
    {"kullaniciadi", "Kullanıcı  boş olamaz !"},
    {"sifre", "Şifre  boş olamaz !"},
    {"mail", "Mail  boş olamaz !"},
};

namespace {

bool needsQuotes(const QString &line)
{
    for (const QChar c : line) {
        // Any control character or blank, a comma or a double quote forces quotes, so "a,b"
        // becomes "\"a,b\"".
        if (c.unicode() <= u' ' || c == u',' || c == u'"')
            return true;
    }
    return false;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QStringList MemoLines(const QString &text)
{
    // Trailing carriage returns are dropped so CRLF text gives the same lines: "x\r\ny\r\n" splits
    // into "x", "y" and "" and ends as "x", "y".
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // split always returns at least one item, so last() is valid; an empty memo gives one empty
    // item, which is removed, leaving no lines.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString CommaText(const QStringList &lines)
{
    // Only a single empty line gives a pair of quotes; an empty list joins to an empty string.
    if (lines.size() == 1 && lines.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(lines.size());
    for (const QString &line : lines) {
        if (!needsQuotes(line)) {
            parts << line;
            continue;
        }
        QString quoted = line;
        // Inner quotes are doubled before wrapping: say "x" becomes "\"say \"\"x\"\"\"".
        quoted.replace(u'"', QStringLiteral("\"\""));
        parts << u'"' + quoted + u'"';
    }
    return parts.join(u',');
}

MailInput MailEksik(const QString &baslik, const QString &konu)
{
    if (blank(baslik))
        return MailInput::Baslik;
    if (blank(konu))
        return MailInput::Konu;
    return MailInput::None;
}

QString MailEksikMesaji(MailInput missing)
{
    switch (missing) {
    case MailInput::Baslik: return QStringLiteral("Lütfen Başlık Giriniz !");
    case MailInput::Konu: return QStringLiteral("Lütfen Konu Giriniz !");
    case MailInput::None: break;
    }
    // None has no message and yields an empty string.
    return {};
}

const IstekAlani *IlkBosZorunluAlan(const QHash<QString, QString> &values)
{
    // The table's order is the order of checking; a name absent from `values` reads as an empty
    // string and so counts as blank.
    for (const IstekAlani &alan : kIstekZorunluAlanlar) {
        if (blank(values.value(QLatin1String(alan.edit))))
            return &alan;
    }
    return nullptr;
}
