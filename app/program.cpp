#include "program.h"

#include "baskettab.h"
#include "content.h"
#include "mainwindow.h"
#include "requests.h"
#include "stocklists.h"

Subsystems installSubsystems(TForm1 &form)
{
    Subsystems s;
    s.catalogue = new StockLists(form, form.context(), &form);
    s.basket = new BasketTab(form, form.context(), &form);
    s.content = new Content(form, form.context(), &form);
    s.requests = new Requests(form, form.context(), &form);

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
    return s;
}
