#include "program.h"

#include "async.h"
#include "bakiyesiparisler.h"
#include "baskettab.h"
#include "cariekstre.h"
#include "content.h"
#include "gridlayoutstore.h"
#include "mainwindow.h"
#include "messages.h"
#include "oncekisiparisler.h"
#include "quickorderwindow.h"
#include "raporform.h"
#include "requests.h"
#include "reptools.h"
#include "stocklists.h"
#include "tarihsec.h"
#include "utils.h"

#include <QAction>
#include <QDir>

Subsystems installSubsystems(TForm1 &form)
{
    Subsystems s;
    s.catalogue = new StockLists(form, form.context(), &form);
    s.basket = new BasketTab(form, form.context(), &form);
    s.orders = new PreviousOrdersTab(form, form.context(), &form);
    s.statement = new StatementTab(form, form.context(), &form);
    s.content = new Content(form, form.context(), &form);
    s.requests = new Requests(form, form.context(), &form);
    s.balances = new BakiyelerTab(form, form.context(), &form);
    s.reports = new Raporlar(form, form.context(), &form);
    s.rep = new RepTools(form, form.context(), form.sbilgi, &form);

    // Item entry adds to and changes the basket; the basket opens item entry on a line.
    BasketTab *basket = s.basket;
    s.catalogue->itemEntry().setBasket({
        [basket] { return basket->lines(); },
        [basket] { basket->SepetGetir(); },
        [basket] { basket->SepetGorunumYenile(); },
    });
    StockLists *catalogue = s.catalogue;
    QObject::connect(basket, &BasketTab::lineChangeRequested, catalogue,
                     [catalogue](int sirano) { catalogue->itemEntry().SepetSatirDegistir(sirano); });
    // An announcement or opening screen that is not a list marker is searched for.
    QObject::connect(s.content, &Content::searchRequested, catalogue, &StockLists::searchFor);

    // "Siparişleri Göster" in the stock list: the order movements of that item.
    PreviousOrdersTab *orders = s.orders;
    QObject::connect(catalogue, &StockLists::orderMovementsRequested, orders,
                     [orders](int stokno) { guarded([orders, stokno] { orders->TumSiparislerAc(stokno); }); });

    // "Tekrar Sipariş Ver" of the previous orders and an order's detail: the
    // quick-order engine resolves the lines and adds them at today's prices.
    HizliSiparisMotoru *tekrar = &catalogue->quickOrder().tekrarMotoru();
    orders->reorder.reorder = [tekrar](const QList<ReorderLine> &lines, std::function<void(ReorderResult)> done) {
        const auto satir = [](const ReorderLine &l) {
            return HizliTekrarSatiri{l.stokno, l.barkod, l.stokadi, l.miktar, l.birimfiyat};
        };
        const auto line = [](const HizliTekrarSatiri &s) {
            return ReorderLine{s.stokno, s.barkod, s.stokadi, s.miktar, s.birimfiyat};
        };
        QList<HizliTekrarSatiri> satirlar;
        for (const ReorderLine &l : lines)
            satirlar << satir(l);
        return tekrar->tekrarSiparis(satirlar, [done, line](HizliTekrarSonucu s) {
            ReorderResult r;
            for (const HizliTekrarSatiri &x : s.eklenen)
                r.added << line(x);
            for (const HizliTekrarSatiri &x : s.bulunamayan)
                r.missing << line(x);
            for (const HizliTekrarSatiri &x : s.eklenemeyen)
                r.failed << line(x);
            for (const HizliFiyatDegisimi &d : s.degisen)
                r.changed << ReorderPriceChange{line(d.satir), d.yeniFiyat};
            r.cancelled = s.iptal;
            r.reason = s.neden;
            done(r);
        });
    };

    // "Sipariş Bakiyeleriniz" of the previous orders: the balances as a modal window.
    BakiyelerTab *balances = s.balances;
    QObject::connect(orders, &PreviousOrdersTab::orderBalancesRequested, balances,
                     [balances] { guarded([balances] { balances->SipariBakiyeleriniz1Click(); }); });

    // The representative's customer choice: inside the login, and from
    // "Başka Cari Seç", after which the views follow the new customer.
    RepTools *rep = s.rep;
    form.chooseCustomer = [rep] { return rep->ChooseCustomer(); };
    QObject::connect(rep, &RepTools::customerChanged, &form, [&form, basket, catalogue] {
        form.AnaBilgiAl();
        basket->SepetGorunumYenile();
        catalogue->clearForCustomerChange();
    });
    // "Bakiyelerini Göster" on a listed customer: his balances on the main
    // connection, the choice staying open beneath. The report items ask their
    // dates with the reports' date dialog.
    QObject::connect(rep, &RepTools::balancesRequested, balances, [&form, balances](int carino) {
        guarded([&form, balances, carino] { balances->showForCustomer(form.bagc, form.sbilgi.snapshot(), carino); });
    });
    rep->tarihSec = [](QWidget *owner, bool twoDates) -> std::optional<ReportDates> {
        ReportDates d;
        if (!TarihSor(owner, twoDates, &d.tarih1, &d.tarih2))
            return std::nullopt;
        return d;
    };

    // Grid layouts are the user's: remembered once the login tells who he is
    // (registered last, so the windows' own column rules are made by then).
    form.onCustomerType([&form](CustomerType) {
        GridLayouts::open(QDir(GetSettingsFolder()).filePath(QStringLiteral("gorunum.json")), form.sbilgi.snapshot().ADI());
    });

    // The keys of the subsystems in one place, for a dealer who works without the mouse.
    QAction *keys = form.addMenuItem(QStringLiteral("KlavyeKisayollari"), QStringLiteral("Klavye Kısayolları"),
                                     QKeySequence(Qt::Key_F1));
    QObject::connect(keys, &QAction::triggered, &form, [] { ShowInfo(keyboardHelpText()); });
    return s;
}

QString keyboardHelpText()
{
    return QStringLiteral("Ctrl+F  —  Arama kutusu\n"
                          "Enter  —  Ara\n"
                          "Aşağı ok  —  Listeye geç\n"
                          "Enter (listede)  —  Sepete ekle / satırı değiştir\n"
                          "Enter (miktarda)  —  Ekle\n"
                          "F9  —  Sepete git\n"
                          "Boşluk (sepette)  —  Satırı seç\n"
                          "Ctrl+Enter (sepette)  —  Gönder\n"
                          "Ctrl+Q  —  Hızlı Sipariş\n"
                          "Tab, oklar, Boşluk  —  Sipariş onayı\n"
                          "Esc  —  Pencereyi kapat");
}
