/*
 * Opens the customer choice window for a representative, both at login and from the shell's
 * customer button. showChoice fills the board and shows the window modally. ChooseCustomer ends
 * the process unless the window is accepted. CariSecimiAc emits customerChanged after any window
 * that was shown.
 */
#include "reptools.h"

#include "async.h"
#include "seams.h"
#include "sessioncontext.h"
#include "shell.h"

#include <QAbstractButton>

RepTools::RepTools(Shell &shell, const SessionContext &context, Session &sbilgi, QObject *parent)
    : QObject(parent), m_shell(shell), m_context(context), m_sbilgi(sbilgi)
{
    connect(shell.customerButton(), &QAbstractButton::clicked, this, [this] { guarded([this] { CariSecimiAc(); }); });
}

std::optional<int> RepTools::showChoice()
{
    Tseccari w(m_shell.dialogOwner(), m_context.connection(), m_sbilgi);
    // The date dialog is copied into each new window, so a later change to tarihSec reaches only
    // windows opened after it.
    w.tarihSec = tarihSec;
    connect(&w, &Tseccari::bakiyelerIstendi, this, &RepTools::balancesRequested);
    if (!w.SepetSayisiYaz() || !w.TusSonuclari())
        return std::nullopt;
    return Seams::instance().execDialog(&w);
}

bool RepTools::ChooseCustomer()
{
    const std::optional<int> result = showChoice();
    if (!result)
        return false;
    if (*result != QDialog::Accepted) {
        terminateProcess(0);
        return false;
    }
    return true;
}

void RepTools::CariSecimiAc()
{
    if (!showChoice())
        return;
    emit customerChanged();
}
