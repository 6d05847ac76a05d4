#pragma once
// What the customer choice makes of its data, apart from the window: the
// search text it sends, the captions of the status board, the customer card,
// and the names of report files.

#include <QList>
#include <QString>

class TClientDataSet;
class TSonucBilgisi;
class TTusSonuclari;

// The search box's text as it is sent: every "ı" made "i", blanks at both
// ends dropped (a text of blanks lists all customers).
QString customerSearchText(const QString &typed);

// The basket button's caption: the figure, empty below 1.
QString basketCountCaption(int count);

// The six order-status buttons, left to right, and their captions.
struct StatusCaption {
    const char *button; // object name
    QString caption;
};
QList<StatusCaption> statusCaptions(const TTusSonuclari &counts);

// One line of the customer card: its caption and value (several lines where
// the value has them).
struct CardLine {
    QString caption;
    QString value;
};
// The card of the dataset's current record.
QList<CardLine> customerCard(TClientDataSet &cariler);

// "rapor" + (raporno + carino) + ".pdf".
QString reportFileName(int raporno, int carino);

// The representative name of the receivables report: the user's own name for
// customer type 1, "." (every representative) otherwise.
QString receivablesRepresentative(const TSonucBilgisi &session);
