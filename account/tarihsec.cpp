/*
 * Asks for one or two report dates in a small tool dialog and turns each date into a day number.
 * TarihSor builds the dialog and hides the second date when only one is wanted. It runs the dialog
 * modally through Seams and reads the numbers only after "Seç" accepts it. showEvent centres the
 * dialog over its parent and focuses the first date.
 */
#include "tarihsec.h"

#include "seams.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

double dayNumber(const QDate &day)
{
    // Example: 1 January 1900 lies 2 days after the base, so it gives 2.0; days before the base
    // give negative numbers.
    return double(QDate(1899, 12, 30).daysTo(day));
}

Ttarihsec::Ttarihsec(QWidget *owner) : QDialog(owner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Tarih Seç"));
    Label1 = new QLabel(QStringLiteral("Tarih 1:"));
    Label2 = new QLabel(QStringLiteral("Tarih 2:"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker2 = new QDateEdit(QDate::currentDate());
    for (QDateEdit *p : {DateTimePicker1, DateTimePicker2}) {
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    Button1 = new QPushButton(QStringLiteral("Seç"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto *g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(DateTimePicker1, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(DateTimePicker2, 1, 1);
    g->addWidget(Button1, 2, 1, Qt::AlignRight);
}

void Ttarihsec::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Runs on every show, after the base handling and the centring.
    DateTimePicker1->setFocus();
}

void Ttarihsec::hideSecondDate()
{
    Label2->hide();
    DateTimePicker2->hide();
}

double Ttarihsec::tarih1() const
{
    return dayNumber(DateTimePicker1->date());
}

double Ttarihsec::tarih2() const
{
    return dayNumber(DateTimePicker2->date());
}

bool TarihSor(QWidget *owner, bool ikiTarih, double *tarih1, double *tarih2)
{
    Ttarihsec dlg(owner);
    if (!ikiTarih)
        dlg.hideSecondDate();
    // On cancel, the out pointers are left untouched.
    if (Seams::instance().execDialog(&dlg) != QDialog::Accepted)
        return false;
    *tarih1 = dlg.tarih1();
    *tarih2 = ikiTarih ? dlg.tarih2() : dlg.tarih1();
    return true;
}
