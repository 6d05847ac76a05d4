#pragma once
// SQLite access shared by all handlers: opening a per-thread connection,
// the schema, settings, bound queries and the scoped write transaction.

#include "sqlitesettings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <mutex>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failure the caller sees as the error text of its call.
class CallError : public std::runtime_error
{
public:
    explicit CallError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

namespace db {

// Opens a new connection under a unique name (WAL, busy timeout, foreign keys).
QSqlDatabase open(const QString &path, const QString &connectionName, QString *error);
void close(const QString &connectionName);
bool createSchema(QSqlDatabase &d, QString *error);
bool isSeeded(QSqlDatabase &d);

QString setting(QSqlDatabase &d, const QString &key, const QString &fallback = QString());
void setSetting(QSqlDatabase &d, const QString &key, const QString &value);

// Prepares, binds by position and executes; throws CallError on failure.
QSqlQuery run(QSqlDatabase &d, const QString &sql, std::initializer_list<QVariant> binds = {});
// First column of the first row, or an invalid value when there is no row.
QVariant scalar(QSqlDatabase &d, const QString &sql, std::initializer_list<QVariant> binds = {});

// A statement run through SQLite's C interface on the connection's own
// handle: rows are read in place, without a QVariant per value (the item
// lists read tens of thousands of rows). Throws CallError on failure.
class Statement
{
public:
    Statement(QSqlDatabase &d, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    void bind(int position, qint64 value); // positions from 1
    void bind(int position, const QString &value);
    bool step(); // false after the last row
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArrayView text(int column) const; // UTF-8; empty for NULL; valid until the next step

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN IMMEDIATE on construction, ROLLBACK on destruction unless committed:
// a writing call either stores everything or nothing. Writers of this process
// queue on one lock first, so they take turns instead of polling SQLite's
// busy handler (which, with every commit on the disk, can starve a writer).
class Transaction
{
public:
    explicit Transaction(QSqlDatabase &d);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase &m_db;
    std::unique_lock<std::mutex> m_turn;
    bool m_done = false;
};

} // namespace db
