/*
 * Turns one parsed request into one JSON reply. answerCall resolves the method by name, requires
 * parameters to be an array or absent, and has readArgs bound every text, match the parameter
 * count and convert each value to its declared type. It then asks the connection's access guard to
 * admit the call, and only then runs the handler from handlerTable. Failures become an "error"
 * reply carrying the same id. LimitExceeded is the one exception that leaves answerCall.
 */
#include "dispatcher.h"

#include "database.h"

#include <QJsonArray>
#include <baglantiu.h>
#include <methods.h>

namespace {

const QLatin1String kPrefix("TServerMethods1.");

// Type names shown in parameter error texts; a session parameter is reported by its object type's
// name.
QString typeName(ParamType t)
{
    switch (t) {
    case ParamType::Integer: return QStringLiteral("Integer");
    case ParamType::Double: return QStringLiteral("Double");
    case ParamType::Boolean: return QStringLiteral("Boolean");
    case ParamType::String: return QStringLiteral("string");
    case ParamType::Session: return QStringLiteral("TSonucBilgisi");
    default: return QStringLiteral("?");
    }
}

// Every text of the request, object fields included, within the limit.
void checkTexts(const QString &method, const QJsonValue &v, int depth = 0)
{
    // Strings, object keys and values are checked, and arrays and objects are walked, so a long
    // text nested anywhere in the request is caught.
    if (v.isString()) {
        if (v.toString().size() > wire::kMaxRequestText)
            throw LimitExceeded(QStringLiteral("%1: metin %2 karakterden uzun").arg(method).arg(wire::kMaxRequestText));
    } else if (v.isArray() && depth < 8) {
        for (const QJsonValue &item : v.toArray())
            checkTexts(method, item, depth + 1);
    } else if (v.isObject() && depth < 8) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key().size() > wire::kMaxRequestText)
                throw LimitExceeded(QStringLiteral("%1: alan adı çok uzun").arg(method));
            checkTexts(method, it.value(), depth + 1);
        }
    }
}

QJsonObject errorReply(const QJsonValue &id, const QString &text)
{
    return QJsonObject{{"id", id}, {"error", text}};
}

} // namespace

CallArgs readArgs(const MethodSignature &sig, const QJsonArray &params)
{
    // The text limit is checked before the count, so an oversized request is always treated as a
    // limit breach rather than an ordinary call error.
    checkTexts(sig.name, params);
    // A missing params member reaches here as an empty array, so it passes only for methods with
    // no inputs; with two inputs it fails as "beklenen 2, gelen 0".
    if (params.size() != qsizetype(sig.inputs.size()))
        throw CallError(QStringLiteral("%1: parametre sayısı yanlış (beklenen %2, gelen %3)")
                            .arg(sig.name).arg(sig.inputs.size()).arg(params.size()));
    std::vector<CallArgs::Value> values(sig.inputs.size());
    ObjectReader objects; // references resolve within this one frame
    for (size_t i = 0; i < sig.inputs.size(); ++i) {
        const QJsonValue v = params.at(qsizetype(i));
        CallArgs::Value &out = values[i];
        bool ok = false;
        QString why;
        switch (sig.inputs[i]) {
        case ParamType::Integer: ok = wire::readInt32(v, &out.integer); break;
        case ParamType::Double: ok = wire::readDouble(v, &out.number); break;
        case ParamType::Boolean: ok = wire::readBool(v, &out.flag); break;
        case ParamType::String: ok = wire::readString(v, &out.text); break;
        case ParamType::Session: {
            std::unique_ptr<TSonucBilgisi> s;
            ok = objects.read(v, &s, &why);
            out.session = std::move(s);
            break;
        }
        default: break;
        }
        if (!ok) {
            // When the signature lists fewer names than inputs, the parameter is named by its
            // zero-based index instead.
            const QString name = i < sig.paramNames.size() ? sig.paramNames[i] : QString::number(i);
            throw CallError(QStringLiteral("%1: %2 parametresi %3 olmalı%4")
                                .arg(sig.name, name, typeName(sig.inputs[i]),
                                     why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
        }
    }
    return CallArgs(std::move(values));
}

QJsonObject answerCall(CallContext &ctx, const QJsonValue &id, const QString &call, const QJsonValue &params)
{
    // Only names carrying the prefix are looked up; any other name is answered as an unknown
    // method.
    const MethodSignature *sig = call.startsWith(kPrefix) ? findMethod(call) : nullptr;
    if (!sig)
        return errorReply(id, QStringLiteral("Bilinmeyen yöntem: %1").arg(call));
    if (!params.isArray() && !params.isUndefined())
        return errorReply(id, QStringLiteral("%1: parametreler dizi olarak gönderilmeli").arg(sig->name));
    // The lookup happens here, but a missing handler is reported only after the arguments are read
    // and the guard admits the call. An unsupported method therefore still answers parameter and
    // refusal errors first.
    const auto handler = handlerTable().constFind(sig->name);
    ctx.access.setMethod(sig->name);
    try {
        const CallArgs args = readArgs(*sig, params.toArray());
        // Refused by default: only the method's guard lets a call through.
        ctx.access.admit(*sig, args);
        if (handler == handlerTable().constEnd())
            return errorReply(id, QStringLiteral("Bu sunucuda henüz desteklenmiyor: %1").arg(sig->name));
        // Cleared for each call, so members a handler added for an earlier call on this context do
        // not leak into this reply.
        ctx.replyExtra = QJsonObject();
        const QJsonArray result = (*handler)(ctx, args);
        // The reply starts from the handler's extra members; "id" and "result" are inserted after
        // them and override any extra member of the same name.
        QJsonObject reply = ctx.replyExtra;
        reply.insert(QLatin1String("id"), id);
        reply.insert(QLatin1String("result"), result);
        return reply;
    } catch (const LimitExceeded &) {
        throw;
    } catch (const CallError &e) {
        return errorReply(id, e.text());
    } catch (const std::exception &e) {
        return errorReply(id, QStringLiteral("Sunucu hatası: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
