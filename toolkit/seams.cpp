/*
 * Routes every action that reaches outside the program's own windows (message boxes, file dialogs,
 * opening files or addresses, ending the process, waits between connection attempts) through one
 * replaceable Seams object. instance() returns whichever object install() last set, and the
 * built-in one otherwise. The attempts windows live in a table keyed by numbers that only grow.
 * openAttemptsWindow hands out a number, attemptFailed shows that window's latest failure and
 * reports whether the user gave up, and closeAttemptsWindow drops and closes it. While such a
 * window exists, sleepMs on the UI thread waits in an event loop rather than blocking.
 */
#include "seams.h"

#include "async.h"
#include "attemptswindow.h"
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <QAbstractButton>
#include <unistd.h>

namespace {
Seams g_real;
// Never null: install maps nullptr back to g_real, so instance() can always dereference it.
Seams *g_current = &g_real;
}

Seams &Seams::instance() { return *g_current; }
void Seams::install(Seams *seams) { g_current = seams ? seams : &g_real; }

int Seams::messageDialog(const MessageRequest &request)
{
    // The unique_ptr keeps the box alive through exec() and modalResultOf, and deletes it on
    // return.
    std::unique_ptr<QMessageBox> box(buildMessageDialog(request, messageParent()));
    return modalResultOf(box.get(), box->exec());
}

int Seams::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

void Seams::plainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, messageParent());
    // Only the Ok button's label changes to "Tamam"; the button and the value exec() returns stay
    // Qt's own.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    applyDialogFont(&box);
    box.exec();
}

void Seams::infoMessage(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, messageParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

void Seams::errorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, messageParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    applyDialogFont(&box);
    box.exec();
}

QString Seams::saveFileName(const QString &filter)
{
    // No caption or start folder is given, and DontConfirmOverwrite leaves the choice about an
    // existing file to the caller.
    return QFileDialog::getSaveFileName(messageParent(), QString(), QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString Seams::openFileName(const QString &filter)
{
    return QFileDialog::getOpenFileName(messageParent(), QString(), QString(), filter);
}

bool Seams::shellOpen(const QString &target, const QStringList &arguments)
{
    if (arguments.isEmpty() && (target.contains(QLatin1String("://")) || !QFileInfo(target).isExecutable()))
        return QDesktopServices::openUrl(target.contains(QLatin1String("://")) ? QUrl(target) : QUrl::fromLocalFile(target));
    // A script (the installer) runs through the shell whatever its name.
    QFile f(target);
    // A file starting with "#!" is handed to /bin/sh as its first argument, so it runs even when
    // it lacks the executable bit.
    if (f.open(QIODevice::ReadOnly) && f.peek(2) == "#!")
        return QProcess::startDetached(QStringLiteral("/bin/sh"), QStringList{target} + arguments);
    // Any other target is started detached; false means the process could not be started.
    return QProcess::startDetached(target, arguments);
}

void Seams::terminate(int exitCode)
{
    // Immediate: nothing is saved, running loads are abandoned.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

namespace {

bool onUiThread()
{
    // Without an application object there is no UI thread, so this answers false and sleepMs falls
    // back to a plain sleep.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Attempts windows by number; touched on the UI thread only.
QHash<int, QPointer<AttemptsWindow>> g_attemptWindows;
// Numbers start at 1 and only increase, so 0 is never a window number and a closed number is never
// reused.
int g_nextAttemptWindow = 1;

} // namespace

void Seams::sleepMs(int ms)
{
    // Worker threads, and the UI thread with no attempts window open, simply block for the delay.
    if (!onUiThread() || g_attemptWindows.isEmpty()) {
        QThread::msleep(ulong(ms));
        return;
    }
    // The attempts window is modal for the UI thread's own connection: it
    // repaints and takes "Vazgeç", nothing else takes input meanwhile.
    QEventLoop loop;
    // For example, ms = 500: the loop handles events for half a second, then the timer quits it.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int Seams::openAttemptsWindow()
{
    int id = 0;
    // Taken from the calling thread before Synchronize, so a worker's window stays non-modal.
    const bool modal = onUiThread();
    Synchronize([&] {
        id = g_nextAttemptWindow++;
        auto *w = new AttemptsWindow(messageParent());
        // The window deletes itself on close; its QPointer in the table then reads null, and
        // attemptFailed skips it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Opened by a worker, the window only reports: the program stays usable.
        w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        g_attemptWindows.insert(id, w);
    });
    return id;
}

bool Seams::attemptFailed(int window, int attempt, int of, const QString &error)
{
    bool goOn = true;
    Synchronize([&] {
        AttemptsWindow *w = g_attemptWindows.value(window);
        // An unknown number, or a window already deleted, leaves goOn true, so the attempts go on.
        if (!w)
            return;
        w->showAttempt(attempt, of, error);
        w->show();
        w->raise();
        // Read after the window is shown, so a "Vazgeç" pressed during an earlier wait is seen
        // here.
        goOn = !w->givenUp();
    });
    return goOn;
}

void Seams::closeAttemptsWindow(int window)
{
    Synchronize([&] {
        // take() removes the entry even when the window has already deleted itself and the pointer
        // comes back null.
        if (AttemptsWindow *w = g_attemptWindows.take(window))
            w->close();
    });
}

void Seams::beep()
{
    QApplication::beep();
}
