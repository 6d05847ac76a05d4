/*
 * Builds the method table for the wire-protocol document and splices it into an existing text.
 * methodListMarkdown walks serverMethods() in order and writes one Markdown row per method from
 * its signature (parameter names and types, result) and its guard from guardFor (session need and
 * per-parameter checks). withMethodList finds the two marker lines in a document and swaps
 * everything from the begin marker through the end marker for a fresh table. The table includes
 * the markers itself, so a rewritten document can be rewritten again.
 */
#include "protodoc.h"

#include "access.h"

#include <QStringList>
#include <methods.h>

// Both markers are matched as exact text by withMethodList, so any edit here must also be made to
// every document that carries the old marker lines.
const char *const kMethodsBegin = "<!-- methods: written by zerda-protodoc from remote/methods.cpp and server/access.cpp -->";
const char *const kMethodsEnd = "<!-- end of methods -->";

namespace {

// Turns a parameter type into the label shown in the table; objectClass is only used for
// ParamType::Object. None, and any value outside the switch, give an empty string.
QString typeText(ParamType t, const QString &objectClass = QString())
{
    switch (t) {
    case ParamType::None: return QString();
    case ParamType::Integer: return QStringLiteral("Integer");
    case ParamType::Int64: return QStringLiteral("Int64");
    case ParamType::Double: return QStringLiteral("Double");
    case ParamType::Boolean: return QStringLiteral("Boolean");
    case ParamType::String: return QStringLiteral("string");
    case ParamType::Session: return QStringLiteral("object `baglantiu.TSonucBilgisi`");
    case ParamType::Object: return QStringLiteral("object `%1`").arg(objectClass);
    case ParamType::Reader: return QStringLiteral("table");
    case ParamType::DataPacket: return QStringLiteral("data packet");
    case ParamType::Stream: return QStringLiteral("stream");
    }
    // Reached only if t holds a value that matches no case.
    return QString();
}

// A method with no guard entry (g is null) is listed as "refused". Otherwise the cell tells
// whether a session is needed, or a representative's session.
QString needText(const Guard *g)
{
    if (!g)
        return QStringLiteral("refused");
    switch (g->need) {
    case Need::Nothing: return QStringLiteral("no");
    case Need::Session: return QStringLiteral("yes");
    case Need::Representative: return QStringLiteral("representative");
    }
    return QString();
}

} // namespace

QString methodListMarkdown()
{
    // Header and separator rows come right after the begin marker, so the marker line sits just
    // above the table.
    QStringList lines;
    lines << QString::fromLatin1(kMethodsBegin)
          << QStringLiteral("| # | Method | Input parameters, in order | Out parameters | Result | Session | Checked against the session |")
          << QStringLiteral("|---|---|---|---|---|---|---|");
    // Row number, counted from 1 in the order serverMethods() returns the methods.
    int n = 0;
    for (const MethodSignature &m : serverMethods()) {
        QStringList in, out, checks;
        // paramNames holds the input names first and then the out names. Input i is therefore
        // named paramNames[i].
        for (size_t i = 0; i < m.inputs.size(); ++i)
            in << QStringLiteral("`%1`: %2").arg(m.paramNames[i], typeText(m.inputs[i]));
        // Out parameter i is named paramNames[inputs.size() + i]. With 2 inputs, the first out
        // name is paramNames[2].
        for (size_t i = 0; i < m.outs.size(); ++i)
            out << QStringLiteral("`%1`: %2").arg(m.paramNames[m.inputs.size() + i], typeText(m.outs[i]));
        // Methods without a guard get no checks column text and show "refused" in the session
        // column.
        const Guard *g = guardFor(m.name);
        if (g)
            for (const ParamCheck &c : g->checks)
                checks << QStringLiteral("`%1`: %2").arg(m.paramNames[size_t(c.param)], checkName(c.check));
        // The first arg(int) fills %1; the multi-argument arg then fills %2 to %7 in order. No
        // inputs shows "none", no outs leaves the cell empty, and a None result shows "none".
        lines << QStringLiteral("| %1 | `%2` | %3 | %4 | %5 | %6 | %7 |")
                     .arg(++n)
                     .arg(m.name, in.isEmpty() ? QStringLiteral("none") : in.join(QStringLiteral("; ")),
                          out.join(QStringLiteral("; ")),
                          m.result == ParamType::None ? QStringLiteral("none") : typeText(m.result, m.resultClass),
                          needText(g), checks.join(QStringLiteral("; ")));
    }
    // The end marker closes the table, so the result can go straight into withMethodList's splice.
    lines << QString::fromLatin1(kMethodsEnd);
    return lines.join(QLatin1Char('\n'));
}

QString withMethodList(const QString &document)
{
    // Both searches start at the front, so only the first begin marker and the first end marker
    // count.
    const qsizetype begin = document.indexOf(QString::fromLatin1(kMethodsBegin));
    const qsizetype end = document.indexOf(QString::fromLatin1(kMethodsEnd));
    // A missing begin marker, a missing end marker (-1), or an end marker before the begin marker
    // all give an empty string. Callers treat empty as failure.
    if (begin < 0 || end < begin)
        return QString();
    // Text before the begin marker, then the new table with both markers, then the text after the
    // old end marker. "A<begin>old<end>B" becomes "A" + table + "B".
    return document.left(begin) + methodListMarkdown() + document.mid(end + qsizetype(qstrlen(kMethodsEnd)));
}
