/*
 * Implements Seams for tests by recording each request in public lists and answering from scripted
 * queues. The constructor and destructor bracket the object's lifetime with Seams::install.
 * waitForBackgroundTasks runs the event loop until pendingBackgroundTasks reaches zero or the time
 * is up.
 */
#include "fakeseams.h"

#include "async.h"

#include <QDialog>
#include <QtTest>

FakeSeams::FakeSeams()
{
    Seams::install(this);
}

FakeSeams::~FakeSeams()
{
    Seams::install(nullptr);
}

QStringList FakeSeams::dialogTexts() const
{
    QStringList out;
    for (const MessageRequest &r : dialogs)
        out << r.text;
    return out;
}

// Gives the result that pressing the button would give, such as mrYes for mbYes; any other value
// gives mrNone.
static int resultOf(int button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    default: return mrNone;
    }
}

int FakeSeams::messageDialog(const MessageRequest &request)
{
    dialogs << request;
    // Scripted answers are used up in order. Once they run out, the dialog answers as if Enter had
    // pressed its focused button.
    return answers.isEmpty() ? resultOf(request.focused) : answers.takeFirst();
}

int FakeSeams::execDialog(QDialog *dialog)
{
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}

QString FakeSeams::saveFileName(const QString &filter)
{
    saveFilters << filter;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString FakeSeams::openFileName(const QString &filter)
{
    openFilters << filter;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

void FakeSeams::plainMessage(const QString &text)
{
    plain << text;
    // The empty title keeps plainTitles index-aligned with plain.
    plainTitles << QString();
}

void FakeSeams::infoMessage(const QString &text, const QString &title)
{
    plain << text;
    plainTitles << title;
}
void FakeSeams::errorReport(const QString &text) { errors << text; }

bool FakeSeams::shellOpen(const QString &target, const QStringList &arguments)
{
    opened << qMakePair(target, arguments);
    return desktopOpens;
}

void FakeSeams::terminate(int exitCode) { exits << exitCode; }

void FakeSeams::sleepMs(int ms)
{
    ++sleeps;
    if (onSleep)
        onSleep(ms);
}

void FakeSeams::beep() { ++beeps; }

int FakeSeams::openAttemptsWindow()
{
    return ++attemptWindowsOpened;
}

bool FakeSeams::attemptFailed(int, int attempt, int of, const QString &error)
{
    attempts << QStringLiteral("%1 / %2: %3").arg(attempt).arg(of).arg(error);
    // Returning false means giving up. With giveUpAtAttempt set to 3, only the call for attempt 3
    // returns false.
    return attempt != giveUpAtAttempt;
}

void FakeSeams::closeAttemptsWindow(int)
{
    ++attemptWindowsClosed;
}

bool waitForBackgroundTasks(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (pendingBackgroundTasks() > 0 && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass after the loop, so events queued by the last task are handled before the count
    // is checked again.
    QCoreApplication::processEvents();
    return pendingBackgroundTasks() == 0;
}
