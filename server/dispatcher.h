#pragma once
// Checks a request against the method's signature and guard, then runs its handler.

#include "handlers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <stdexcept>

// A request over a limit (a text longer than wire::kMaxRequestText): the
// connection is closed, the reason logged.
class LimitExceeded : public std::runtime_error
{
public:
    explicit LimitExceeded(const QString &why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString &why() const { return m_why; }

private:
    QString m_why;
};

// Answers one request whose frame is sound (numeric id, text call): a reply
// with "result", or with "error" for an unknown method, a wrong parameter
// count or type, a refused call (access.h) or a failure inside the handler.
// Throws LimitExceeded for a request over a limit.
QJsonObject answerCall(CallContext &ctx, const QJsonValue &id, const QString &call, const QJsonValue &params);

// The arguments of one call, checked against its signature (count, JSON
// types, the session object). Throws CallError, or LimitExceeded.
CallArgs readArgs(const MethodSignature &sig, const QJsonArray &params);
