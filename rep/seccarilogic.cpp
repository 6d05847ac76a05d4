/*
 * Turns typed text, server counts and the dataset's current record into the strings the customer
 * choice window shows or sends, without touching any widget. A field that is missing or null
 * becomes empty text instead of failing, so the card can be built on any row set, even an empty
 * one.
 */
#include "seccarilogic.h"

#include "baglantiu.h"
#include "clientdataset.h"
#include "numfmt.h"

QString customerSearchText(const QString &typed)
{
    QString text = typed;
    // Only the dotless ı is replaced. For example, " ıSPARTA " becomes "iSPARTA".
    text.replace(u'ı', u'i');
    return text.trimmed();
}

QString basketCountCaption(int count)
{
    // Zero or a negative count gives an empty caption.
    return count < 1 ? QString() : QString::number(count);
}

QList<StatusCaption> statusCaptions(const TTusSonuclari &t)
{
    return {
        {"alinditus", QString::number(t.Alindi())},
        {"onaylanditus", QString::number(t.Onaylandi())},
        {"goruldutus", QString::number(t.Goruldu())},
        {"parcalihazirlandi", QString::number(t.ParcaliHazirlandi())},
        {"hazirlanditus", QString::number(t.Hazirlandi())},
        {"sevktus", QString::number(t.SevkEdildi())},
    };
}

QList<CardLine> customerCard(TClientDataSet &ds)
{
    // A column the server did not send shows as an empty line.
    const auto text = [&ds](const char *field) {
        const TField f = ds.FindField(QString::fromLatin1(field));
        // An invalid TField means the column is absent from the dataset.
        return f.isValid() ? f.AsString() : QString();
    };
    const auto lines = [](std::initializer_list<QString> parts) {
        return QStringList(parts).join(u'\n');
    };
    const TField bakiye = ds.FindField(QStringLiteral("TLBAKIYE"));
    // A missing or null balance leaves only the space and DURUM. Otherwise the amount is formatted
    // with the money format.
    const QString balance = (bakiye.isValid() && !bakiye.IsNull() ? formatFloat(moneyFormat(), bakiye.AsFloat()) : QString())
        + u' ' + text("DURUM");
    return {
        {QStringLiteral("CariKod:"), text("CARIKOD")},
        {QStringLiteral("Cari Adı:"), text("CARIADI")},
        {QStringLiteral("Yetkili:"), text("YETKILI")},
        {QStringLiteral("Özel Kod:"), text("OZELKOD")},
        {QStringLiteral("Ana Grup:"), text("ANAGRUP")},
        {QStringLiteral("Alt Grup:"), text("ALTGRUP")},
        {QStringLiteral("Adres:"), lines({text("ADRES1"), text("ADRES2"), text("ILCE") + u'/' + text("IL")})},
        {QStringLiteral("Vergi D.:"), text("VERGIDAIRESI") + u'/' + text("VERGINO")},
        {QStringLiteral("Telefon:"), lines({text("TEL1"), text("TEL2")})},
        {QStringLiteral("Fax:"), lines({text("FAX1"), text("FAX2")})},
        {QStringLiteral("Gsm:"), text("GSM")},
        {QStringLiteral("E-mail:"), text("EMAIL")},
        {QStringLiteral("İndirim %:"), text("INDIRIM")},
        {QStringLiteral("Vade (Gün):"), text("VADE")},
        {QStringLiteral("Bakiye:"), balance},
    };
}

QString reportFileName(int raporno, int carino)
{
    // The sum is taken wide: a customer number near the top of the range stays positive.
    return QStringLiteral("rapor%1.pdf").arg(qint64(raporno) + qint64(carino));
}

QString receivablesRepresentative(const TSonucBilgisi &session)
{
    // Any customer type other than 1 gives ".".
    return session.MusteriTipi() == 1 ? session.ADI() : QStringLiteral(".");
}
