#pragma once
// "Bakiye Değiştir": the line's item and quantities, and the new balance.

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

// The "Değiştir" (OK) and "Vazgeç" (Cancel) buttons the balance and price
// dialogs end with, right-aligned.
QHBoxLayout *degistirVazgec(QDialog *dialog, QPushButton **degistir, QPushButton **vazgec);

class Tbakiyedegistir : public QDialog
{
    Q_OBJECT
public:
    explicit Tbakiyedegistir(QWidget *owner = nullptr);

    QLabel *barkod, *adi, *finishkod, *marka, *model;
    QLabel *alinansiparis, *teslimedilen, *elimizde, *eskibakiye;
    QSpinBox *adet; // "Yeni bakiye:", 1 to 1000
    QPushButton *Button1; // "Değiştir"
    QPushButton *Button2; // "Vazgeç"

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
};
