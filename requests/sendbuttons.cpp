/*
 * Builds the Gönder and Kapat row: new buttons with autoDefault off and at least 32 pixels tall,
 * placed right of `leading` or a stretch; the caller adds the row to its layout.
 */
#include "sendbuttons.h"

#include <QHBoxLayout>
#include <QPushButton>

SendButtons makeSendButtons(QWidget *leading)
{
    SendButtons b{new QPushButton(QStringLiteral("Gönder")), new QPushButton(QStringLiteral("Kapat")), new QHBoxLayout};
    for (QPushButton *button : {b.gonder, b.kapat}) {
        button->setAutoDefault(false); // Enter in an edit sends nothing by itself
        button->setMinimumHeight(32);
    }
    if (leading)
        b.row->addWidget(leading, 1);
    else
        b.row->addStretch();
    b.row->addWidget(b.gonder);
    b.row->addWidget(b.kapat);
    return b;
}
