/*
 * Upper-cases whatever the user types into a line edit, by Turkish case rules, and keeps the
 * cursor where it was.
 */
#include "textinput.h"

#include <QLineEdit>
#include <QLocale>

void forceUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = QLocale(QLocale::Turkish).toUpper(text);
        // setText does not emit textEdited, so the handler never runs again for its own change.
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}
