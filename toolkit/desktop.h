#pragma once
// Handing an address or a file to the desktop (the default browser, the PDF
// viewer), and saying so when nothing on this computer can open it.

#include <QString>

// Opens `target` (an address with a scheme, or a file path) through the
// seams; when the desktop cannot, warns the user with the address or path.
bool OpenOnDesktop(const QString &target);

// The warning's text for a target that could not be opened.
QString cannotOpenText(const QString &target);
