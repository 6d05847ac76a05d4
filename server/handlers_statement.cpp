// The account statement and the documents behind it: invoices with their
// totals, collections and payments, card payments and their PDF receipts.
#include "database.h"
#include "handlers.h"
#include "invoices.h"
#include "pdfdoc.h"
#include "pricing.h"

#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

// Column indexes of the statement table built in CariEkstreVer; they must keep the same order as
// its field list, because the setters address columns by these numbers.
enum StatementCol { CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, KUR, BAKIYE, D, IDNO, ACIKLAMA, VADETARIHI };

// Columns of an invoice line, in the order the invoice window lists them.
const FieldDef kInvoiceColumns[] = {
    {"OEMNO", FieldType::String}, {"STOKADI", FieldType::String}, {"FINISHKOD", FieldType::String},
    {"MARKA", FieldType::String}, {"MODEL", FieldType::String}, {"ANAGRUP", FieldType::String},
    {"OZELKOD", FieldType::String}, {"BIRIM", FieldType::String}, {"BARKOD", FieldType::String},
    {"STOKHAR_HAREKETTARIHI", FieldType::DateTime}, {"STOKHAR_HAREKETTIPI2", FieldType::String},
    {"EVRAKNO", FieldType::String}, {"STOKHAR_MIKTAR", FieldType::Float}, {"STOKHAR_TLBIRIMFIYATI", FieldType::Float},
    {"STOKHAR_TLVERGI", FieldType::Float}, {"STOKHAR_TLTUTAR", FieldType::Float}, {"STOKHAR_INDIRIM1", FieldType::Float},
    {"STOKHAR_INDIRIM2", FieldType::Float}, {"STOKHAR_INDIRIM3", FieldType::Float}, {"STOKHAR_INDIRIM4", FieldType::Float},
    {"STOKHAR_INDIRIM5", FieldType::Float}, {"STOKHAR_INDIRIM6", FieldType::Float}, {"STOKHAR_INDIRIM7", FieldType::Float},
    {"STOKHAR_INDIRIM8", FieldType::Float}, {"STOKHAR_DOVIZBIRIMFIYATI", FieldType::Float},
    {"STOKHAR_DOVIZVERGI", FieldType::Float}, {"STOKHAR_DOVIZTUTAR", FieldType::Float},
    {"IRSALIYEEVRAKNO", FieldType::String}, {"STOKHAR_IRSTARIHI", FieldType::DateTime}, {"KDV", FieldType::Float},
    {"STOKHAR_PARTI", FieldType::String}, {"STOKHAR_BEDEN", FieldType::String}, {"STOKHAR_RENK", FieldType::String},
    {"SATIRACIKLMASI", FieldType::String}, {"STOKHAR_TOPLAMINDIRIM", FieldType::Float},
    {"STOKHAR_MASRAF1", FieldType::Float}, {"STOKHAR_MASRAF2", FieldType::Float},
    {"STOKHAR_TOPLAMMASRAF", FieldType::Float}, {"STOKHAR_DOVIZTOPLAMINDIRIM", FieldType::Float},
    {"STOKHAR_DOVIZTOPLAMMASRAF", FieldType::Float}, {"STOKHAR_SAAT", FieldType::String},
    {"STOKHAR_NETTLBIRIMFIYATI", FieldType::Float}, {"STOKHAR_NETDOVIZBIRIMFIYATI", FieldType::Float},
    {"STOKHAR_NETTLTUTAR", FieldType::Float}, {"STOKHAR_NETDOVIZTUTAR", FieldType::Float},
    {"STOKHAR_KURTL", FieldType::Float}, {"STOKHAR_VADE", FieldType::Integer}, {"SIPARISTIPI", FieldType::Integer},
    {"IRSALIYETIPINO", FieldType::Integer}, {"STOKCARIKOD", FieldType::String}, {"SUBE_NO", FieldType::Integer},
    {"STOKHAR_CARINO", FieldType::Integer}, {"KUR_KURSIMGE", FieldType::String}, {"URETICIKODU", FieldType::String},
    {"DPKOD", FieldType::String}, {"ENADI", FieldType::String}, {"PKOD", FieldType::String},
    {"BELGENO", FieldType::String}, {"IDNO", FieldType::Integer}, {"SIPARISEVRAKNO", FieldType::String},
    {"SIPARISTARIHI", FieldType::DateTime}, {"IRSALIYETIP2", FieldType::String}, {"SATICIADI", FieldType::String},
};

// A collection or payment document the session may read, or an error.
int collection(CallContext &ctx, int idno)
{
    // The access check runs before the existence check, so a document the session may not read
    // never reaches the lookup; a readable idno with no tahsilat row throws CallError naming it.
    ctx.access.document(idno);
    if (!db::scalar(ctx.db, QStringLiteral("SELECT 1 FROM tahsilat WHERE idno = ?"), {idno}).isValid())
        throw CallError(QStringLiteral("Evrak bulunamadı: %1").arg(idno));
    return idno;
}

} // namespace

// Answers the whole statement of one customer the session may read, one row per account movement,
// with a running balance.
QJsonArray CariEkstreVer(CallContext &ctx, const CallArgs &a)
{
    TableData t({{"CARINO", FieldType::Integer}, {"TARIH", FieldType::DateTime}, {"TURADI", FieldType::String},
                 {"EVRAK", FieldType::String}, {"BORC", FieldType::Float}, {"ALACAK", FieldType::Float},
                 {"KUR", FieldType::String}, {"BAKIYE", FieldType::Float}, {"D", FieldType::String},
                 {"IDNO", FieldType::Integer}, {"ACIKLAMA", FieldType::String},
                 // Last, so that readers of the columns above are untouched.
                 {"VADETARIHI", FieldType::DateTime}});
    // The requested customer number goes through the access guard, and only the number it returns
    // is queried.
    const int carino = ctx.access.customer(a.integer(0));
    // The row count is read first to reserve room; a movement added between the two queries only
    // means one more append.
    t.reserve(db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM carihareket WHERE carino = ?"), {carino}).toInt());
    // Only movements with a positive idno are joined to an invoice; the due date is the movement
    // date plus the invoice's vadegun, so a date value of 45000 with 30 days gives 45030, while a
    // row without an invoice keeps its own date.
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT h.tarih, h.turadi, h.evrak, h.borc, h.alacak, h.idno, h.aciklama, h.tarih + COALESCE(f.vadegun, 0)"
        " FROM carihareket h LEFT JOIN fatura f ON f.idno = h.idno AND h.idno > 0 WHERE h.carino = ?"
        " ORDER BY h.tarih, h.sirano"), {carino});
    // The balance starts at zero and runs over the rows in date, then sirano order, so each row
    // shows debit minus credit summed up to and including it.
    double balance = 0;
    const QString kur = QStringLiteral("TL");
    while (q.next()) {
        const int r = t.appendRow();
        const double borc = q.value(3).toDouble(), alacak = q.value(4).toDouble();
        balance += borc - alacak;
        t.setInt(r, CARINO, carino);
        t.setFloat(r, TARIH, q.value(0).toDouble());
        t.setString(r, TURADI, q.value(1).toString());
        t.setString(r, EVRAK, q.value(2).toString());
        t.setFloat(r, BORC, borc);
        t.setFloat(r, ALACAK, alacak);
        t.setString(r, KUR, kur);
        t.setFloat(r, BAKIYE, round2(balance));
        // A margin of 0.004 keeps rounding noise from showing a side: a balance of 0.003 shows a
        // blank, 12.5 shows B and -0.01 shows A.
        t.setString(r, D, balance > 0.004 ? QStringLiteral("B") : balance < -0.004 ? QStringLiteral("A") : QStringLiteral(" "));
        t.setInt(r, IDNO, q.value(5).toInt());
        t.setString(r, ACIKLAMA, q.value(6).toString());
        t.setFloat(r, VADETARIHI, q.value(7).toDouble());
    }
    return QJsonArray{ctx.table(t, false)};
}

// Answers the lines of one invoice, filled into the invoice window's column set.
QJsonArray FaturaGetir(CallContext &ctx, const CallArgs &a)
{
    // Both the customer and the document pass the access guard, and the query also requires the
    // invoice to belong to that customer, so another customer's idno yields an empty table rather
    // than its lines.
    const int carino = ctx.access.customer(a.integer(0));
    const int idno = a.integer(1);
    ctx.access.document(idno);
    // Columns come from kInvoiceColumns; values below are set by name, so that list's order only
    // decides the order the client sees.
    TableData t(QList<FieldDef>(std::begin(kInvoiceColumns), std::end(kInvoiceColumns)));
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT f.idno, f.tarih, f.tur, f.evrakno, f.vadegun, f.siparis, f.irsaliyeno, f.saat, sa.adi, c.carikod,"
        " f.carino, so.tarih, l.miktar, l.birimfiyat, l.kdv, l.ind1, l.ind2, l.aciklama,"
        " st.oem1, st.adi, st.finishkod, st.marka, st.model, st.anagrup, st.ozelkod, st.birim, st.barkod,"
        " st.ureticikodu, st.dpkod, st.digeradi, st.pkod"
        " FROM faturasatir l JOIN fatura f ON f.idno = l.fatura JOIN cari c ON c.carino = f.carino"
        " JOIN stok st ON st.stokno = l.stokno LEFT JOIN satici sa ON sa.saticino = f.saticino"
        " LEFT JOIN siparis so ON so.idno = f.siparis"
        " WHERE f.carino = ? AND f.idno = ? ORDER BY l.sirano"), {carino, idno});
    while (q.next()) {
        const int r = t.appendRow();
        // Every column gets a value; the ones this business does not use stay 0 or empty.
        for (int c = 0; c < t.columnCount(); ++c)
            t.setValue(r, c, t.fields()[c].type == FieldType::String ? QVariant(QString()) : QVariant(0));
        // set looks each column up by name with indexOf, so the assignments below need not follow
        // the column order.
        auto set = [&](const char *name, const QVariant &v) { t.setValue(r, t.indexOf(QLatin1String(name)), v); };
        // Quantity, unit price and VAT rate go to lineAmounts together with the line's two
        // discount rates, the other two rates being 0; its gross, discount, net, net unit price
        // and tax fill the STOKHAR_ amount columns.
        const double qty = q.value(12).toDouble(), price = q.value(13).toDouble(), vat = q.value(14).toDouble();
        const Rates rates{q.value(15).toDouble(), q.value(16).toDouble(), 0, 0};
        const LineAmounts m = lineAmounts(qty, price, rates, vat);
        // A non-null siparis marks a line that comes from an order: SIPARISTIPI becomes 1, the
        // order number gets a SIP- prefix (siparis 812 gives SIP-812) and the order's date is
        // used; otherwise these are 0, an empty number and a null date.
        const bool fromOrder = !q.value(5).isNull();
        set("IDNO", q.value(0));
        set("STOKHAR_HAREKETTARIHI", q.value(1));
        set("STOKHAR_HAREKETTIPI2", q.value(2));
        set("EVRAKNO", q.value(3));
        set("BELGENO", q.value(3));
        set("STOKHAR_VADE", q.value(4));
        set("SIPARISTIPI", fromOrder ? 1 : 0);
        set("SIPARISEVRAKNO", fromOrder ? QStringLiteral("SIP-%1").arg(q.value(5).toInt()) : QString());
        set("SIPARISTARIHI", fromOrder ? q.value(11) : QVariant());
        set("IRSALIYEEVRAKNO", q.value(6));
        set("STOKHAR_IRSTARIHI", q.value(1));
        set("IRSALIYETIPINO", 1);
        set("IRSALIYETIP2", QStringLiteral("Satış İrsaliyesi"));
        set("STOKHAR_SAAT", q.value(7));
        set("SATICIADI", q.value(8));
        set("STOKCARIKOD", q.value(9));
        set("STOKHAR_CARINO", q.value(10));
        set("KUR_KURSIMGE", QStringLiteral("TL"));
        set("STOKHAR_KURTL", 1.0);
        set("STOKHAR_MIKTAR", qty);
        set("STOKHAR_TLBIRIMFIYATI", price);
        set("KDV", vat);
        set("STOKHAR_INDIRIM1", rates[0]);
        set("STOKHAR_INDIRIM2", rates[1]);
        set("STOKHAR_TLTUTAR", m.tutar);
        set("STOKHAR_TOPLAMINDIRIM", m.indirimTutar);
        set("STOKHAR_NETTLTUTAR", m.netTutar);
        set("STOKHAR_NETTLBIRIMFIYATI", m.netBirimFiyat);
        set("STOKHAR_TLVERGI", m.vergiTutari);
        set("SATIRACIKLMASI", q.value(17));
        set("OEMNO", q.value(18));
        set("STOKADI", q.value(19));
        set("FINISHKOD", q.value(20));
        set("MARKA", q.value(21));
        set("MODEL", q.value(22));
        set("ANAGRUP", q.value(23));
        set("OZELKOD", q.value(24));
        set("BIRIM", q.value(25));
        set("BARKOD", q.value(26));
        set("URETICIKODU", q.value(27));
        set("DPKOD", q.value(28));
        set("ENADI", q.value(29));
        set("PKOD", q.value(30));
    }
    return QJsonArray{ctx.table(t, false)};
}

// Answers one row with the totals of an invoice the session may read; an id with no fatura row
// throws CallError before any totals are computed.
QJsonArray FaturaAltGetir(CallContext &ctx, const CallArgs &a)
{
    const int idno = a.integer(0);
    ctx.access.document(idno);
    if (!db::scalar(ctx.db, QStringLiteral("SELECT 1 FROM fatura WHERE idno = ?"), {idno}).isValid())
        throw CallError(QStringLiteral("Fatura bulunamadı: %1").arg(idno));
    // The five totals come from invoiceTotals and are written by column index, in the order of the
    // field list below.
    const InvoiceTotals s = invoiceTotals(ctx.db, idno);
    TableData t({{"TOPLAM", FieldType::Float}, {"TOPLAMINDIRIM", FieldType::Float}, {"MATRAH", FieldType::Float},
                 {"KDVDAHIL", FieldType::Float}, {"KDVTUTAR", FieldType::Float}});
    const int r = t.appendRow();
    t.setFloat(r, 0, s.toplam);
    t.setFloat(r, 1, s.toplamIndirim);
    t.setFloat(r, 2, s.matrah);
    t.setFloat(r, 3, s.kdvDahil);
    t.setFloat(r, 4, s.kdvTutar);
    return QJsonArray{ctx.table(t, false)};
}

// Answers the lines of one collection or payment document, validated through collection().
QJsonArray Tahsilat(CallContext &ctx, const CallArgs &a)
{
    const int idno = collection(ctx, a.integer(0));
    TableData t({{"Tarih", FieldType::DateTime}, {"Türü", FieldType::String}, {"Cins", FieldType::String},
                 {"EvrakNo", FieldType::String}, {"Vade", FieldType::DateTime}, {"Tutar", FieldType::Float},
                 {"Kur", FieldType::String}, {"KurTL", FieldType::Float}, {"Açıklama", FieldType::String},
                 {"Döviz Tutar", FieldType::Float}, {"Ref", FieldType::String}, {"Saat", FieldType::String}});
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT h.tarih, h.tur, r.cins, r.evrakno, r.vade, r.tutar, r.aciklama, r.ref, h.saat"
        " FROM tahsilatsatir r JOIN tahsilat h ON h.idno = r.tahsilat WHERE h.idno = ? ORDER BY r.sirano"),
        {idno});
    // Columns are written by index; the currency is always TL with rate 1 and a foreign amount of
    // 0, while Tarih, Türü and Saat come from the header and the rest from each line.
    while (q.next()) {
        const int r = t.appendRow();
        t.setFloat(r, 0, q.value(0).toDouble());
        t.setString(r, 1, q.value(1).toString());
        t.setString(r, 2, q.value(2).toString());
        t.setString(r, 3, q.value(3).toString());
        t.setFloat(r, 4, q.value(4).toDouble());
        t.setFloat(r, 5, q.value(5).toDouble());
        t.setString(r, 6, QStringLiteral("TL"));
        t.setFloat(r, 7, 1.0);
        t.setString(r, 8, q.value(6).toString());
        t.setFloat(r, 9, 0.0);
        t.setString(r, 10, q.value(7).toString());
        t.setString(r, 11, q.value(8).toString());
    }
    return QJsonArray{ctx.table(t, false)};
}

// Answers the card-payment number recorded on a readable collection; a null sanalpos becomes 0
// through toInt.
QJsonArray SanalposSiranoVer(CallContext &ctx, const CallArgs &a)
{
    const int idno = collection(ctx, a.integer(0));
    return QJsonArray{db::scalar(ctx.db, QStringLiteral("SELECT sanalpos FROM tahsilat WHERE idno = ?"), {idno}).toInt()};
}

// Builds the PDF receipt of one card payment and answers its byte size followed by its encoded
// bytes.
QJsonArray SAnalPosPdfVer(CallContext &ctx, const CallArgs &a)
{
    const int sirano = a.integer(0);
    // The payment number passes the access guard before anything is read.
    ctx.access.payment(sirano);
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT sp.tarih, sp.tutar, sp.kartsahibi, sp.kartno, sp.taksit, sp.banka, sp.onaykodu, sp.referans,"
        " c.cariadi, c.carikod, c.adres1, c.adres2, c.vergidairesi, c.vergino"
        " FROM sanalpos sp JOIN cari c ON c.carino = sp.carino WHERE sp.sirano = ?"), {sirano});
    // An unknown payment answers size 0 and an empty encoded stream, the same pair shape as a real
    // receipt.
    if (!q.next())
        return QJsonArray{0.0, wire::encodeStream(QByteArray())};
    const int taksit = q.value(4).toInt();
    PdfDoc doc(QStringLiteral("Sanal POS Ödeme Dekontu"));
    doc.addField(QStringLiteral("Dekont No"), QString::number(sirano));
    doc.addField(QStringLiteral("İşlem Tarihi"), documentDate(q.value(0).toDouble(), true));
    doc.addField(QStringLiteral("Firma"), q.value(8).toString());
    doc.addField(QStringLiteral("Cari Kod"), q.value(9).toString());
    doc.addField(QStringLiteral("Adres"), q.value(10).toString() + QStringLiteral(", ") + q.value(11).toString());
    doc.addField(QStringLiteral("Vergi Dairesi / No"), q.value(12).toString() + QStringLiteral(" / ") + q.value(13).toString());
    doc.addSpace();
    doc.addField(QStringLiteral("Kart Sahibi"), q.value(2).toString());
    doc.addField(QStringLiteral("Kart No"), q.value(3).toString());
    doc.addField(QStringLiteral("Banka"), q.value(5).toString());
    // More than one instalment is shown as a count, e.g. 3 gives "3 taksit"; 1, 0 or a null value
    // give "Tek çekim".
    doc.addField(QStringLiteral("Taksit"), taksit > 1 ? QStringLiteral("%1 taksit").arg(taksit) : QStringLiteral("Tek çekim"));
    doc.addField(QStringLiteral("Onay Kodu"), q.value(6).toString());
    doc.addField(QStringLiteral("Referans"), q.value(7).toString());
    doc.addField(QStringLiteral("Tutar"), moneyTextTL(q.value(1).toDouble()));

    QList<QStringList> rows;
    // The collections written from this payment are found through tahsilat.sanalpos, so a payment
    // with none linked still gets a receipt, only without the table.
    QSqlQuery c = db::run(ctx.db, QStringLiteral(
        "SELECT h.tarih, h.evrakno, r.cins, r.aciklama, r.tutar FROM tahsilat h JOIN tahsilatsatir r"
        " ON r.tahsilat = h.idno WHERE h.sanalpos = ? ORDER BY r.sirano"), {sirano});
    while (c.next())
        rows.append({documentDate(c.value(0).toDouble()), c.value(1).toString(), c.value(2).toString(),
                     c.value(3).toString(), moneyTextTL(c.value(4).toDouble())});
    if (!rows.isEmpty()) {
        doc.addHeading(QStringLiteral("Hesabınıza işlenen tahsilat"));
        // Column widths are relative weights: the description gets 4 against 2 for each other
        // column, and only the amount is marked PdfDoc::Number.
        doc.addTable({{QStringLiteral("Tarih"), PdfDoc::Text, 2}, {QStringLiteral("Evrak No"), PdfDoc::Text, 2},
                      {QStringLiteral("Cins"), PdfDoc::Text, 2}, {QStringLiteral("Açıklama"), PdfDoc::Text, 4},
                      {QStringLiteral("Tutar"), PdfDoc::Number, 2}},
                     rows);
    }
    doc.addSpace();
    doc.addParagraph(QStringLiteral("Bu dekont, Zerda Otomotiv B2B ödeme sayfasından yapılan kredi kartı ödemesi için "
                                    "elektronik olarak düzenlenmiştir. Ödeme, onay kodu ile birlikte cari hesabınıza "
                                    "tahsilat olarak işlenmiştir."));
    // Rendered once all parts are added; the size goes as a double ahead of the encoded data, so
    // an 18432-byte PDF answers 18432 first.
    const QByteArray pdf = doc.render();
    return QJsonArray{double(pdf.size()), wire::encodeStream(pdf)};
}

} // namespace handlers
