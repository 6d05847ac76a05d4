#pragma once
// Connecting and the call frame: open, proxy, call, copy, free, close.
//
//   const auto r = Call(connection, Report::Final, [&](TServerMethods1Client &p) {
//       return std::move(*p.SepetVer2(carino)); // copy out before the proxy goes
//   });
//   if (!r) { r.reportError(); return; }
//   use(r.value());
//
// No error leaves the frame as an exception: the caller gets the value or the
// error and decides what the user sees.

#include "connection.h"
#include "proxy.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

extern const char *const kConnectionFailedText; // "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"

// What the connect helper tells the user when the server cannot be reached.
enum class Report {
    Attempts, // each failed attempt in a plain box; the caller decides the rest
    Final,    // the same, then "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"
    Direct,   // one attempt, nothing shown: a dialog that opens its connection itself
              // gets NoConnection with the connection's own text and says it as it sees fit
};

// Opens the connection with up to 11 attempts 500 ms apart, reporting as
// `report` says. True when it is open.
bool OpenConnection(DSConnection &connection, Report report);

struct CallError {
    enum class Kind {
        NoConnection, // the server could not be reached: nothing was called
        Failed,       // the call failed: the server's error, a lost connection, a reply we cannot read
    };
    Kind kind = Kind::Failed;
    QString text;      // the server's own text, or ours
    QString className; // the error's kind as the error report names it ("TDBXError")
    // Failed because the connection broke or timed out during the call: the
    // server may have done what was asked, only its reply is missing.
    bool lost = false;
};

// The value of a call, or why there is none.
template <typename T>
class [[nodiscard]] CallResult
{
public:
    CallResult(T value) : m_value(std::move(value)) {}
    CallResult(CallError error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    T &value() { return *m_value; }
    const T &value() const { return *m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const CallError &error() const { return *m_error; }
    bool notConnected() const { return m_error && m_error->kind == CallError::Kind::NoConnection; }
    bool failed() const { return m_error && m_error->kind == CallError::Kind::Failed; }
    // A failed call goes to the default error report (a connection that could
    // not be opened was reported by the connect helper already).
    void reportError() const;

private:
    std::optional<T> m_value;
    std::optional<CallError> m_error;
};

// A call without a value.
struct Done {};
template <> class [[nodiscard]] CallResult<void> : public CallResult<Done>
{
public:
    using CallResult<Done>::CallResult;
};

void reportCallError(const CallError &error);

template <typename T>
void CallResult<T>::reportError() const
{
    if (failed())
        reportCallError(*m_error);
}

namespace callframe_detail {
// Runs fn on a proxy over the opened connection and closes it whatever happens.
std::optional<CallError> run(DSConnection &connection, Report report,
                             const std::function<void(TServerMethods1Client &)> &fn);
std::unique_ptr<DSConnection> cloneOf(const DSConnection &main);
} // namespace callframe_detail

// One call on `connection`: OpenConnection(report), a proxy, fn(proxy), then
// the proxy is freed and the connection closed. fn returns what the caller
// keeps; what the proxy returned must be copied out inside fn.
template <typename Fn>
auto Call(DSConnection &connection, Report report, Fn &&fn)
    -> CallResult<std::invoke_result_t<Fn &, TServerMethods1Client &>>
{
    using T = std::invoke_result_t<Fn &, TServerMethods1Client &>;
    if constexpr (std::is_void_v<T>) {
        if (auto error = callframe_detail::run(connection, report, fn))
            return *error;
        return Done{};
    } else {
        std::optional<T> value;
        if (auto error = callframe_detail::run(connection, report,
                                               [&](TServerMethods1Client &proxy) { value.emplace(fn(proxy)); }))
            return *error;
        return std::move(*value);
    }
}

// The same on a private clone of `main` (what workers and some dialogs use).
template <typename Fn>
auto CallOnClone(const DSConnection &main, Report report, Fn &&fn)
{
    const auto clone = callframe_detail::cloneOf(main);
    return Call(*clone, report, std::forward<Fn>(fn));
}
