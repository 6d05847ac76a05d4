/*
 * Builds the attempts dialog: a counter line, the last error's wrapped text and a give-up button.
 * The button only sets a flag and disables itself; the caller reads givenUp() between attempts.
 */
#include "attemptswindow.h"

#include "messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AttemptsWindow::AttemptsWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bağlantı"));
    auto *l = new QVBoxLayout(this);
    sayac = new QLabel;
    hata = new QLabel;
    hata->setWordWrap(true);
    vazgec = new QPushButton(QStringLiteral("Vazgeç"));
    l->addWidget(sayac);
    l->addWidget(hata);
    l->addWidget(vazgec, 0, Qt::AlignRight);
    applyDialogFont(this);
    setMinimumWidth(420);
    connect(vazgec, &QPushButton::clicked, this, [this] {
        m_givenUp = true;
        vazgec->setEnabled(false);
    });
}

QString AttemptsWindow::countText(int attempt, int of)
{
    return QStringLiteral("Sunucuya bağlanılıyor… %1 / %2").arg(attempt).arg(of);
}

void AttemptsWindow::showAttempt(int attempt, int of, const QString &error)
{
    sayac->setText(countText(attempt, of));
    // Replaces the previous attempt's error, so only the latest is shown.
    hata->setText(error);
}
