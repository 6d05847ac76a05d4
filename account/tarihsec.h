#pragma once
// "Tarih Seç": one or two dates for a report. A picked date travels as the
// day number of its calendar day (days since 30 December 1899, no time).

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// The day number of a calendar day.
double dayNumber(const QDate &day);

class Ttarihsec : public QDialog
{
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget *owner = nullptr);

    QLabel *Label1;              // "Tarih 1:"
    QDateEdit *DateTimePicker1;  // focused when the dialog opens
    QLabel *Label2;              // "Tarih 2:"
    QDateEdit *DateTimePicker2;
    QPushButton *Button1;        // "Seç"

    // For a caller that needs one date.
    void hideSecondDate();
    double tarih1() const;
    double tarih2() const;

protected:
    void showEvent(QShowEvent *e) override;
};

// Asks for the dates; false when the dialog was closed without "Seç". With
// one date, `*tarih2` gets the first one too.
bool TarihSor(QWidget *owner, bool ikiTarih, double *tarih1, double *tarih2);
