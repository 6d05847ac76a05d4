#pragma once
// A stand-in for the outside world: records every message, dialog, opened
// file and process end, and answers with scripted results. Installed while
// it lives.

#include "messages.h"
#include "seams.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

class FakeSeams : public Seams
{
public:
    FakeSeams();
    ~FakeSeams() override;

    QList<MessageRequest> dialogs; // ShowMessageDialog requests, in order
    QStringList plain;             // plain message boxes and information boxes
    QStringList plainTitles;       // the information boxes' titles, empty for plain boxes
    QStringList errors;            // default error reports
    QList<QPair<QString, QStringList>> opened;
    bool desktopOpens = true; // false: nothing on this computer opens what is handed over
    QList<int> exits;              // terminate() calls
    QStringList saveFilters;       // save dialogs shown, by their filter
    // Paths the next save dialogs answer; when none is left, cancelled.
    QStringList saveAnswers;
    QStringList openFilters;       // open dialogs shown, by their filter
    QStringList openAnswers;       // paths the open dialogs answer in turn; empty: cancelled
    int sleeps = 0;
    int beeps = 0;
    // The one-window form of connection failures: every failed attempt as
    // "attempt / of: error", windows opened and closed.
    QStringList attempts;
    int attemptWindowsOpened = 0;
    int attemptWindowsClosed = 0;
    int giveUpAtAttempt = 0; // "Vazgeç" pressed when this attempt has failed; 0: never

    // Results for the next message dialogs; when none is left, the focused
    // button's result (what Enter would give).
    QList<int> answers;
    // How the program's own modal dialogs are answered; default: rejected.
    std::function<int(QDialog *)> onDialog;
    std::function<void(int ms)> onSleep;

    QStringList dialogTexts() const;

    int messageDialog(const MessageRequest &request) override;
    int execDialog(QDialog *dialog) override;
    QString saveFileName(const QString &filter) override;
    QString openFileName(const QString &filter) override;
    void plainMessage(const QString &text) override;
    void infoMessage(const QString &text, const QString &title) override;
    void errorReport(const QString &text) override;
    bool shellOpen(const QString &target, const QStringList &arguments) override;
    void terminate(int exitCode) override;
    void sleepMs(int ms) override;
    void beep() override;
    int openAttemptsWindow() override;
    bool attemptFailed(int window, int attempt, int of, const QString &error) override;
    void closeAttemptsWindow(int window) override;
};

// Processes events until every background task has finished (or times out).
bool waitForBackgroundTasks(int timeoutMs = 20000);
