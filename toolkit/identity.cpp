/*
 * Builds the identifier the server knows a workstation by, from files under a system root: sysfs
 * block and network entries and the udev database. GetDiskSerial takes the first non-virtual disk
 * in name order and tries three sources for its serial in turn. GetWorkstationId falls back to the
 * adapter address when the disk gives nothing or throws, then maps the result through an alias
 * table. The remaining functions report host name, user name and IPv4 address; the first two are
 * cut to 15 characters.
 */
#include "identity.h"

#include "deployment.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Matching is by prefix, so "loop3", "dm-1" and "md0" are dropped while "sda" and "nvme0n1" pass.
bool isVirtualBlockDevice(const QString &name)
{
    static const char *const prefixes[] = {"loop", "ram", "zram", "sr", "fd", "dm-", "md", "nbd"};
    for (const char *p : prefixes)
        if (name.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// The serial the udev database recorded for a block device ("major:minor").
QString udevSerial(const QString &root, const QString &devNumbers)
{
    // devNumbers is the content of the disk's "dev" file, e.g. "8:0", which gives root +
    // "/run/udev/data/b8:0".
    QFile f(root + QStringLiteral("/run/udev/data/b") + devNumbers);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString shortSerial, serial;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // mid(18) and mid(12) skip exactly the prefix, leaving the value; the short serial wins
        // whenever both lines are present.
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            shortSerial = QString::fromUtf8(line.mid(18));
        else if (line.startsWith("E:ID_SERIAL="))
            serial = QString::fromUtf8(line.mid(12));
    }
    return shortSerial.isEmpty() ? serial : shortSerial;
}

QString capped(const QString &s)
{
    return s.left(15);
}

} // namespace

QString GetDiskSerial(const QString &systemRoot)
{
    const QString block = systemRoot + QStringLiteral("/sys/block");
    QStringList disks;
    // Name order makes "first" repeatable: "nvme0n1" sorts before "sda", and "sda" before "sdb".
    // Requiring a "device" entry keeps only disks backed by hardware.
    for (const QString &name : QDir(block).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
        if (!isVirtualBlockDevice(name) && QFileInfo::exists(block + u'/' + name + QStringLiteral("/device")))
            disks << name;
    if (disks.isEmpty())
        throw ZerdaError(QStringLiteral("Disk bulunamadı"));
    // Only the first disk counts, as with drive 0 on the machines already registered.
    const QString dir = block + u'/' + disks.first();
    // Sources are tried in order: device/serial, then the block entry's own serial, then the udev
    // record.
    QString serial = readText(dir + QStringLiteral("/device/serial"));
    if (serial.isEmpty())
        serial = readText(dir + QStringLiteral("/serial"));
    if (serial.isEmpty())
        serial = udevSerial(systemRoot, readText(dir + QStringLiteral("/dev")));
    if (serial.isEmpty())
        throw ZerdaError(QStringLiteral("Disk seri numarası okunamadı"));
    return serial.toUpper();
}

QString GetMacAddress(const QString &systemRoot)
{
    const QString net = systemRoot + QStringLiteral("/sys/class/net");
    QString result;
    for (const QString &name : QDir(net).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (name == QLatin1String("lo"))
            continue;
        const QString address = readText(net + u'/' + name + QStringLiteral("/address"));
        // An address file that is missing or not six colon-separated parts splits to another count
        // and is skipped.
        const QStringList octets = address.split(u':');
        if (octets.size() != 6)
            continue;
        // "aa:bb:cc:dd:ee:ff" becomes "AA-BB-CC-DD-EE-FF". An all-zero address stays in result
        // while the loop goes on, so a later real address replaces it; if all are zero, the last
        // one is returned.
        result = octets.join(u'-').toUpper();
        if (result != QLatin1String("00-00-00-00-00-00"))
            break;
    }
    return result;
}

QString GetWorkstationId(const QString &systemRoot, const QMap<QString, QString> &aliases)
{
    QString id;
    // Every exception is caught, not only ZerdaError, so a failing disk lookup always falls
    // through to the adapter address.
    try {
        id = GetDiskSerial(systemRoot).trimmed();
    } catch (...) {
        id.clear();
    }
    if (id.isEmpty())
        id = GetMacAddress(systemRoot).trimmed();
    // Blanks are removed after the fallback, so the alias key has none: " WD 12 " becomes "WD12".
    // An id with no alias maps to itself.
    id.remove(u' ');
    return aliases.value(id, id);
}

QString GetWorkstationId()
{
    const Deployment &d = Deployment::current();
    return GetWorkstationId(d.systemRoot, d.workstationAliases);
}

QString GetLocalComputerName()
{
    return capped(QSysInfo::machineHostName());
}

QString GetLocalUserName()
{
    // The effective user's name from the password database; the USER environment variable only
    // when that lookup fails.
    if (const passwd *pw = getpwuid(geteuid()))
        return capped(QString::fromLocal8Bit(pw->pw_name));
    return capped(qEnvironmentVariable("USER"));
}

QString GetLocalIp()
{
    // fromName resolves the own host name with a blocking lookup; addresses come in resolver
    // order.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QStringLiteral("127.0.0.1");
}
