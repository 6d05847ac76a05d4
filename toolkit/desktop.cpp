/*
 * Opens a target on the desktop through the seams and warns with the target's text when that
 * fails.
 */
#include "desktop.h"

#include "messages.h"
#include "seams.h"

QString cannotOpenText(const QString &target)
{
    // A "://" anywhere marks an address; any other text is named as a file.
    const bool address = target.contains(QLatin1String("://"));
    return (address ? QStringLiteral("Şu adres açılamadı:\n%1\n") : QStringLiteral("Şu dosya açılamadı:\n%1\n")).arg(target)
        + QStringLiteral("Bilgisayarınızda bunu açacak bir program bulunamadı.");
}

bool OpenOnDesktop(const QString &target)
{
    if (Seams::instance().shellOpen(target, {}))
        return true;
    ShowWarning(cannotOpenText(target));
    return false;
}
