#pragma once
// "Fiyat Değiştir": a new unit price and discount for an open balance, with
// the net and VAT-inclusive price previewed as they are typed.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfiyatdegistir : public QDialog
{
    Q_OBJECT
public:
    explicit Tfiyatdegistir(QWidget *owner = nullptr);

    QLineEdit *_fiyat;   // "Fiyat:"
    QLineEdit *_iskonto; // "İndirim Oranı %:", 0 to 100
    QLabel *LBLNET;      // "Net Fiyat:"
    QLabel *LABELKDV;    // "KDV Dahil Fiyat:"
    QPushButton *Button1; // "Değiştir"
    QPushButton *Button2; // "Vazgeç"

    void setFiyat(double v);
    void setIskonto(double v);
    double fiyat() const;
    double iskonto() const;
    // What a key release in either field does.
    void Hesapla();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
};
