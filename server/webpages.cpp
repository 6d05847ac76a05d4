/*
 * Builds the demo web site's pages as UTF-8 HTML: fixed home and contact pages, a request form and
 * a payment summary filled from URL query values, the list of received requests, and a 404 page.
 * It also returns a shell script as the installer. Every page goes through page, which wraps a
 * title and a body in one layout with the shared style sheet. page escapes only the title and
 * inserts the body as given, so each builder escapes the values it puts in.
 */
#include "webpages.h"

#include "requeststore.h"

#include <QString>
#include <QStringList>

namespace web {

namespace {

const char *const kStyle =
    "body{font-family:'Segoe UI',Arial,sans-serif;background:#eef2f6;margin:0;color:#1f2d3d}"
    "header{background:#0b3d6e;color:#fff;padding:18px 32px}header h1{margin:0;font-size:22px}"
    "header p{margin:4px 0 0;opacity:.8;font-size:13px}"
    "main{max-width:720px;margin:28px auto;background:#fff;border-radius:8px;padding:24px 32px;"
    "box-shadow:0 2px 10px rgba(0,0,0,.08)}"
    "h2{color:#0b3d6e;margin-top:0}table{border-collapse:collapse;width:100%}"
    "td{padding:8px 6px;border-bottom:1px solid #e3e8ee}td.k{color:#5a6b7d;width:38%}"
    "input,textarea{width:100%;box-sizing:border-box;padding:7px;border:1px solid #c5cfd9;border-radius:4px}"
    "button{background:#d9480f;color:#fff;border:0;border-radius:4px;padding:10px 22px;font-size:15px}"
    "footer{text-align:center;color:#7a8a9a;font-size:12px;margin:18px}";

// Escapes <, >, & and double quotes as HTML entities.
QString esc(const QString &s)
{
    return s.toHtmlEscaped();
}

// Returns the fully decoded query value; a missing key gives an empty string, which callers still
// escape.
QString value(const QUrlQuery &q, const char *key)
{
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// The lines of a message as the program sends it: comma-separated, a line
// with blanks, commas or quotes in double quotes with its quotes doubled.
QStringList commaTextLines(const QString &text)
{
    QStringList lines;
    qsizetype i = 0;
    // Each pass reads one item. A leading quote opens a quoted part, in which a doubled quote
    // yields one quote and a single quote ends it; text up to the next comma is then appended.
    // Traced, a,"b,""c""",d gives three lines: a, then b,"c", then d. The <= lets a trailing comma
    // yield a final empty line, and an empty text gives one empty line.
    while (i <= text.size()) {
        QString line;
        if (i < text.size() && text[i] == u'"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        line += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                line += text[i];
            }
        }
        const qsizetype comma = text.indexOf(u',', i);
        // Any text between a closing quote and the next comma joins the same line.
        line += text.mid(i, comma < 0 ? -1 : comma - i);
        lines << line;
        if (comma < 0)
            break;
        i = comma + 1;
    }
    return lines;
}

QByteArray page(const QString &title, const QString &body)
{
    // The title is escaped here; the body is inserted unchanged.
    return QStringLiteral(
        "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><title>%1</title>"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>%2</style></head><body>"
        "<header><h1>Zerda Otomotiv</h1><p>Otomotiv yedek parça toptan satış · B2B sipariş sistemi</p></header>"
        "<main>%3</main><footer>© Zerda Otomotiv San. ve Tic. A.Ş. · Tanıtım sitesi</footer></body></html>")
        .arg(esc(title), QString::fromLatin1(kStyle), body).toUtf8();
}

} // namespace

QByteArray homePage()
{
    return page(QStringLiteral("Zerda Otomotiv"), QStringLiteral(
        "<h2>Hoş geldiniz</h2><p>Zerda Otomotiv bayilerine 500.000'i aşkın kalem yedek parçayı "
        "B2B sipariş programı ile sunar.</p><ul>"
        "<li><a href=\"/iletisim.html\">İletişim</a></li>"
        "<li><a href=\"/istekler.html\">Programdan gelen mail ve istekler</a></li>"
        "<li><a href=\"/exe/ZerdaSetup.exe\">Zerda B2B programını indir</a></li></ul>"));
}

QByteArray contactPage()
{
    return page(QStringLiteral("İletişim - Zerda Otomotiv"), QStringLiteral(
        "<h2>İletişim</h2><table>"
        "<tr><td class=\"k\">Adres</td><td>Oto Sanayi Sitesi 12. Blok No: 4, Bayrampaşa / İstanbul</td></tr>"
        "<tr><td class=\"k\">Telefon</td><td>0212 567 00 90</td></tr>"
        "<tr><td class=\"k\">Faks</td><td>0212 567 00 91</td></tr>"
        "<tr><td class=\"k\">E-posta</td><td>b2b@zerdaoto.com.tr</td></tr>"
        "<tr><td class=\"k\">Çalışma saatleri</td><td>Hafta içi 08:30 - 18:30, Cumartesi 08:30 - 14:00</td></tr>"
        "</table>"));
}

QByteArray requestPage(const QUrlQuery &query)
{
    // %3 appears twice, shown and in the hidden id field; arg replaces every occurrence of the
    // lowest marker, so both get the id.
    const QString body = QStringLiteral(
        "<h2>B2B Erişim İsteği</h2>"
        "<p>Bu bilgisayar henüz Zerda B2B sistemine kayıtlı değil. Aşağıdaki formu doldurarak erişim "
        "isteğinde bulunabilirsiniz; temsilciniz en kısa sürede sizinle iletişime geçecektir.</p>"
        "<form method=\"get\" action=\"/formmailgonder.aspx\"><table>"
        "<tr><td class=\"k\">Cari No</td><td>%1</td></tr>"
        "<tr><td class=\"k\">Kullanıcı</td><td>%2</td></tr>"
        "<tr><td class=\"k\">Bilgisayar Kimliği</td><td><code>%3</code></td></tr>"
        "<tr><td class=\"k\">Firma Adı</td><td><input name=\"firma\"></td></tr>"
        "<tr><td class=\"k\">Yetkili</td><td><input name=\"yetkili\"></td></tr>"
        "<tr><td class=\"k\">Telefon</td><td><input name=\"telefon\"></td></tr>"
        "<tr><td class=\"k\">Açıklama</td><td><textarea name=\"aciklama\" rows=\"3\"></textarea></td></tr>"
        "</table><input type=\"hidden\" name=\"id\" value=\"%3\"><p><button type=\"submit\">İstek Gönder</button></p></form>")
        .arg(esc(value(query, "carino")), esc(value(query, "kullanici")), esc(value(query, "id")));
    return page(QStringLiteral("Zerda B2B İstek Formu"), body);
}

QByteArray paymentPage(const QUrlQuery &query)
{
    // All four values come from the query and are only displayed.
    const QString body = QStringLiteral(
        "<h2>Kredi Kartı ile Ödeme</h2><table>"
        "<tr><td class=\"k\">Cari No</td><td>%1</td></tr>"
        "<tr><td class=\"k\">Firma</td><td>%2</td></tr>"
        "<tr><td class=\"k\">Şube</td><td>%3</td></tr>"
        "<tr><td class=\"k\">Bakiye</td><td>%4 TL</td></tr></table>"
        "<p>Tanıtım sitesinde ödeme alınmaz; bu sayfa kart bilgisi istemez.</p>")
        .arg(esc(value(query, "carino")), esc(value(query, "firmasi")), esc(value(query, "sube")), esc(value(query, "bakiye")));
    return page(QStringLiteral("Online Ödeme - Zerda Otomotiv"), body);
}

QByteArray requestsPage(const QList<ReceivedRequest> &requests)
{
    QString body = QStringLiteral("<h2>Programdan Gelen Mail ve İstekler</h2>"
                                  "<p>Tanıtım sunucusu mail göndermez; gelenler burada listelenir (en yenisi üstte).</p>");
    // With no requests the note stands alone, and the loop below adds nothing.
    if (requests.isEmpty())
        body += QStringLiteral("<p>Henüz mail veya istek gelmedi.</p>");
    // Field names with captions, in display order; a field is shown only when it is non-empty.
    const struct { const char *name, *caption; } rows[] = {
        {"firmaadi", "Firma"}, {"adres1", "Adres"}, {"adres2", "Adres2"}, {"ilce", "İlçe"}, {"sehir", "Şehir"},
        {"telefon", "Telefon"}, {"fax", "Fax"}, {"vd", "Vergi Dairesi"}, {"vn", "Vergi No"}, {"yetkili", "Yetkili"},
        {"kullaniciadi", "Kullanıcı"}, {"mail", "Mail"}, {"kargoambar", "Kargo Ambar"},
    };
    for (const ReceivedRequest &r : requests) {
        // sirano is a number and needs no escaping; the heading comes from the baslik field.
        body += QStringLiteral("<h3>#%1 %2</h3><table>").arg(r.sirano).arg(esc(r.field("baslik")));
        body += QStringLiteral("<tr><td class=\"k\">Geliş</td><td>%1</td></tr>"
                               "<tr><td class=\"k\">Tür</td><td>%2</td></tr>"
                               "<tr><td class=\"k\">Cari No</td><td>%3</td></tr>"
                               "<tr><td class=\"k\">Bilgisayar ID</td><td><code>%4</code></td></tr>")
                    .arg(esc(r.zaman), r.tur == QLatin1String("mail") ? QStringLiteral("Mail") : QStringLiteral("İstek"))
                    .arg(r.carino)
                    .arg(esc(r.bilgisayarid));
        for (const auto &row : rows) {
            const QString v = r.field(row.name);
            if (!v.isEmpty())
                body += QStringLiteral("<tr><td class=\"k\">%1</td><td>%2</td></tr>").arg(QString::fromUtf8(row.caption), esc(v));
        }
        if (!r.field("konu").isEmpty()) {
            // The message is split into comma-text lines, and each is escaped before joining with
            // <br>, so the <br> tags are the only markup added.
            QStringList lines = commaTextLines(r.field("konu"));
            for (QString &line : lines)
                line = esc(line);
            body += QStringLiteral("<tr><td class=\"k\">Mesaj</td><td>%1</td></tr>").arg(lines.join(QStringLiteral("<br>")));
        }
        // Only the fact that a password was requested is shown, never a value.
        if (r.sifreVar)
            body += QStringLiteral("<tr><td class=\"k\">Şifre</td><td>istendi (gösterilmez)</td></tr>");
        body += QStringLiteral("</table>");
    }
    return page(QStringLiteral("Mail ve İstekler - Zerda Otomotiv"), body);
}

QByteArray notFoundPage()
{
    return page(QStringLiteral("Sayfa bulunamadı"), QStringLiteral("<h2>404</h2><p>Aradığınız sayfa bulunamadı.</p>"));
}

QByteArray installerScript()
{
    // A POSIX shell script that appends the time and its arguments to a log in TMPDIR, or in /tmp
    // when TMPDIR is unset. It prints a note that differs for /silent and exits 0.
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "# Zerda B2B demo installer: records that it ran; installs nothing.\n"
        "log=\"${TMPDIR:-/tmp}/zerda-setup.log\"\n"
        "echo \"$(date '+%Y-%m-%d %H:%M:%S') ZerdaSetup $*\" >> \"$log\"\n"
        "case \"$1\" in\n"
        "  /silent|/SILENT) echo \"Zerda B2B tanitim kurulumu sessiz calisti ($log)\" ;;\n"
        "  *) echo \"Zerda B2B tanitim kurulumu calisti; gercek bir kurulum yapilmaz ($log)\" ;;\n"
        "esac\n"
        "exit 0\n");
}

} // namespace web
