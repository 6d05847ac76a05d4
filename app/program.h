#pragma once
// The one place that knows every subsystem: installs each into the main
// window and wires the links between them.

#include <QString>

class TForm1;
class StockLists;
class BasketTab;
class PreviousOrdersTab;
class StatementTab;
class Requests;
class Content;
class BakiyelerTab;
class Raporlar;
class RepTools;

struct Subsystems {
    StockLists *catalogue = nullptr;
    BasketTab *basket = nullptr;
    PreviousOrdersTab *orders = nullptr;
    StatementTab *statement = nullptr;
    Requests *requests = nullptr;
    Content *content = nullptr;
    BakiyelerTab *balances = nullptr;
    Raporlar *reports = nullptr;
    RepTools *rep = nullptr;
};

Subsystems installSubsystems(TForm1 &form);

// "Klavye Kısayolları" (F1): every key of the keyboard-only order path.
QString keyboardHelpText();
