#pragma once
// Account passwords: stored as salted slow hashes (libsodium's argon2id at
// its interactive cost), never as text, and never sent to a client.

#include <QString>

namespace passwords {

// The client forces upper case with Turkish rules, so a typed "i" arrives as
// "İ"; accounts made before that hold "I". Both sides of every comparison,
// and every password before it is hashed, go through this: "İ" becomes "I",
// everything else stays exact.
QString fold(const QString &text);

// A new hash of fold(password). Throws CallError when hashing fails.
QString hash(const QString &password);

// True when `typed` (folded here) is the password of `stored`. At most two
// checks run at once: each takes 64 MiB for a tenth of a second.
bool verify(const QString &stored, const QString &typed);

// A stored value that is a hash (older demo databases kept plain text).
bool isHash(const QString &stored);

} // namespace passwords
