#pragma once
// Parts the order windows share: the totals group "Tutar", the order's
// information (group "Sipariş Bilgileri" and the two notes) and the frame of
// a document window.

#include <QGroupBox>

class QDialog;
class QLabel;
class QPushButton;
class QPlainTextEdit;
class TSiparisDipAyrinti;
struct SiparisToplam;

class TotalsBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TotalsBox(QWidget *parent = nullptr);

    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;

    // Order totals, the grand total with two integer digits.
    void showTotals(const SiparisToplam &t);
};

class OrderInfoBox : public QWidget
{
    Q_OBJECT
public:
    explicit OrderInfoBox(QWidget *parent = nullptr);

    QLabel *_sipdurun, *_teslimcinsi, *_kargocinsi, *_kargo, *_veren;
    QPlainTextEdit *_sizin, *_bizim;

    // The footer's texts; `bizim` is the order taker's memo as it should read.
    void showFooter(const TSiparisDipAyrinti &asagi, const QString &bizim);
};

struct DocumentButtons {
    QPushButton *close; // "Kapat"
    QPushButton *excel; // "Excel Kaydet"
};

// The lines above; under them the information, the totals and a column of
// "Excel Kaydet" over "Kapat", which closes the window.
DocumentButtons layoutDocumentWindow(QDialog &window, QWidget *lines, QWidget *info, QWidget *totals);
