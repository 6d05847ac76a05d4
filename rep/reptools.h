#pragma once
// The sales representative's tools: the customer choice after login and from
// "Başka Cari Seç", with the order-status board and customer reports.

#include "seccari.h"

#include <QObject>

class Session;
class SessionContext;
class Shell;

class RepTools : public QObject
{
    Q_OBJECT
public:
    // The customer choice is the one place that changes the session record,
    // so it is handed the record itself beside the read-only context.
    RepTools(Shell &shell, const SessionContext &context, Session &sbilgi, QObject *parent = nullptr);

    // The login's step for a representative. True when a customer was
    // chosen; leaving the window otherwise ends the process. False also when
    // the board could not be filled (the failure was reported).
    bool ChooseCustomer();
    // "Başka Cari Seç": the choice again; then the views follow the session.
    void CariSecimiAc();

    // The date dialog the report items ask; wired by the program.
    DateQuestion tarihSec;

signals:
    // After CariSecimiAc, whatever was chosen: header, basket and stock list
    // follow the session record.
    void customerChanged();
    // "Bakiyelerini Göster" on a customer of the list.
    void balancesRequested(int carino);

private:
    // Shows the window with its board filled; the dialog's result, or
    // nothing when the board could not be filled and the window was not shown.
    std::optional<int> showChoice();

    Shell &m_shell;
    const SessionContext &m_context;
    Session &m_sbilgi;
};
