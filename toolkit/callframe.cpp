/*
 * Opens server connections and runs one proxy call per opening, turning failures into CallError
 * values instead of exceptions. OpenConnection either tries once silently or retries up to 11
 * times 500 ms apart. It shows each failure as a plain message or in one attempts window through
 * the seams. run opens the connection as the report mode asks, calls the caller's function on a
 * fresh proxy, classifies what it throws and then closes the connection.
 */
#include "callframe.h"

#include "errors.h"
#include "messages.h"
#include "preferences.h"

const char *const kConnectionFailedText = "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!";

namespace {

// One attempt without any message; the connection's error is kept for the caller.
std::optional<CallError> openOnce(DSConnection &connection)
{
    connection.Close();
    try {
        connection.Open();
        return std::nullopt;
    } catch (const ConnectionError &e) {
        connection.Close();
        return CallError{CallError::Kind::NoConnection, e.message(), QString::fromLatin1(e.className())};
    }
}

} // namespace

bool OpenConnection(DSConnection &connection, Report report)
{
    if (report == Report::Direct)
        return !openOnce(connection);
    constexpr int kAttempts = 11;
    Seams &seams = Seams::instance();
    const bool oneWindow = Preferences::connectionErrorsInOneWindow();
    int window = 0;
    connection.Close();
    // The counter advances only on a failure. A success returns from inside the loop.
    for (int failed = 0; failed < kAttempts;) {
        try {
            connection.Open();
            if (window)
                seams.closeAttemptsWindow(window);
            return true;
        } catch (const ConnectionError &e) {
            connection.Close();
            ++failed;
            if (!oneWindow) {
                ShowPlainMessage(e.message());
            } else {
                if (!window)
                    window = seams.openAttemptsWindow();
                // attemptFailed returning false means the user gave up. The loop then ends before
                // 11 failures, and the window is closed below.
                if (!seams.attemptFailed(window, failed, kAttempts, e.message()))
                    break; // "Vazgeç"
            }
            seams.sleepMs(500);
        }
    }
    if (window)
        seams.closeAttemptsWindow(window);
    // With Attempts the final message is left to the caller. Direct never reaches this point.
    if (report == Report::Final)
        ShowError(QString::fromUtf8(kConnectionFailedText));
    return false;
}

void reportCallError(const CallError &error)
{
    ReportError(error.text);
}

namespace callframe_detail {

std::optional<CallError> run(DSConnection &connection, Report report,
                             const std::function<void(TServerMethods1Client &)> &fn)
{
    if (report == Report::Direct) {
        if (auto error = openOnce(connection))
            return error;
    } else if (!OpenConnection(connection, report)) {
        return CallError{CallError::Kind::NoConnection, QString::fromUtf8(kConnectionFailedText), {}};
    }
    std::optional<CallError> error;
    try {
        TServerMethods1Client proxy(&connection);
        fn(proxy);
    } catch (const ConnectionError &e) {
        error = CallError{CallError::Kind::Failed, e.message(), QString::fromLatin1(e.className()), true};
    } catch (const ZerdaError &e) {
        error = CallError{CallError::Kind::Failed, e.message(), QString::fromLatin1(e.className())};
    } catch (const std::exception &e) {
        error = CallError{CallError::Kind::Failed, QString::fromLocal8Bit(e.what()), QStringLiteral("Exception")};
    }
    // Reached after a success and after each caught error.
    connection.Close();
    return error;
}

std::unique_ptr<DSConnection> cloneOf(const DSConnection &main)
{
    return main.CloneConnection();
}

} // namespace callframe_detail
