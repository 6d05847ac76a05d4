/*
 * Hashes and checks account passwords with libsodium's argon2id string API, after folding "İ" to
 * "I". A two-slot semaphore shared by all threads limits how many hashes run at once. The library
 * is initialised lazily on first use, and a failed initialisation makes hashing throw and checking
 * return false.
 */
#include "passwords.h"

#include "database.h"

#include <QSemaphore>
#include <sodium.h>

namespace passwords {

namespace {

// Two hashes at a time keep a burst of logins within 128 MiB.
QSemaphore g_slots(2);

// Waits in the constructor until a slot is free and gives it back on leaving scope, including when
// hash throws.
struct Slot {
    Slot() { g_slots.acquire(); }
    ~Slot() { g_slots.release(); }
};

bool ready()
{
    // A function-local static runs sodium_init once, even with concurrent first callers; a failure
    // is kept for every later call.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString fold(const QString &text)
{
    QString out = text;
    // Only U+0130 is replaced; every other character, including "i", stays as typed.
    out.replace(QChar(0x0130), QLatin1Char('I'));
    return out;
}

QString hash(const QString &password)
{
    const QByteArray utf8 = fold(password).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The slot is taken after folding, so waiting covers only the hashing itself.
    Slot slot;
    if (!ready() || crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw CallError(QStringLiteral("Şifre saklanamadı"));
    // The hash string is ASCII, so Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &typed)
{
    // A stored value that is not a hash never matches, whatever is typed.
    if (!isHash(stored))
        return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = fold(typed).toUtf8();
    Slot slot;
    return ready() && crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool isHash(const QString &stored)
{
    // The encoded hash must fit, with its terminating zero, in crypto_pwhash_STRBYTES.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() < int(crypto_pwhash_STRBYTES);
}

} // namespace passwords
