/*
 * Reads the one-window preference from the file once and caches it under a mutex; setting it
 * writes through and updates the cache, and reload drops the cache.
 */
#include "preferences.h"

#include "inifile.h"
#include "utils.h"

#include <QDir>
#include <QMutex>
#include <optional>

namespace {

const QString kSection = QStringLiteral("baglanti");
const QString kOneWindow = QStringLiteral("tekpencere");

QMutex g_lock; // read from workers that open connections
std::optional<bool> g_oneWindow;

} // namespace

namespace Preferences {

QString filePath()
{
    return QDir(GetSettingsFolder()).filePath(QStringLiteral("tercihler.ini"));
}

bool connectionErrorsInOneWindow()
{
    QMutexLocker lock(&g_lock);
    if (!g_oneWindow) {
        IniFile ini;
        ini.load(filePath());
        // A missing file, missing key or any value other than exactly "1" gives false.
        g_oneWindow = ini.value(kSection, kOneWindow) == QLatin1String("1");
    }
    return *g_oneWindow;
}

void setConnectionErrorsInOneWindow(bool on)
{
    QMutexLocker lock(&g_lock);
    IniFile ini;
    // The file is loaded first so other keys in it survive the save.
    ini.load(filePath());
    ini.setValue(kSection, kOneWindow, on ? QStringLiteral("1") : QStringLiteral("0"));
    ini.save(filePath(), true);
    g_oneWindow = on;
}

void reload()
{
    QMutexLocker lock(&g_lock);
    g_oneWindow.reset();
}

} // namespace Preferences
