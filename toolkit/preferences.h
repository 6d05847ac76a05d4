#pragma once
// Choices the user makes in the program that outlive a run, kept in
// "tercihler.ini" beside ayar.ini (readable by its owner only).

#include <QString>

namespace Preferences {

QString filePath();

// "Bağlantı hatalarını tek pencerede göster": the failed attempts of one
// connection counted in one window instead of a message box each.
bool connectionErrorsInOneWindow();
void setConnectionErrorsInOneWindow(bool on);

// Forget what was read, so the next question reads the file again (tests).
void reload();

} // namespace Preferences
