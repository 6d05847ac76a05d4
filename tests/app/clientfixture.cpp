/*
 * Builds a logged-in main window against a test server. The constructor points the deployment at
 * the server's local addresses, installs the subsystems, logs in and shapes the window for the
 * customer type. search and show drive the window and then wait for background tasks, and the
 * destructor waits as well, so no task outlives the form.
 */
#include "clientfixture.h"

#include "deployment.h"
#include "fakeseams.h"
#include "shelltab.h"
#include "testlogin.h"
#include "testserver.h"

#include <QLineEdit>
#include <QtTest>

ClientFixture::ClientFixture(TestServer &server, const QString &user)
    : form(std::make_unique<TForm1>())
{
    Deployment::current().serverHost = QStringLiteral("127.0.0.1");
    Deployment::current().webSiteBase = QStringLiteral("http://127.0.0.1:%1/").arg(server.httpPort());
    Deployment::current().secureWebSiteBase = Deployment::current().webSiteBase;
    subsystems = installSubsystems(*form);
    // qFatal ends the whole test run, since no test can go on without a session.
    if (!testLogin(server, form->bagc, form->sbilgi, user))
        qFatal("could not log in to the test server");
    form->resize(1600, 900);
    form->show();
    form->ShapeForCustomerType(form->context().customerType());
}

ClientFixture::~ClientFixture()
{
    waitForBackgroundTasks();
}

void ClientFixture::search(const QString &text)
{
    form->araedit->setText(text);
    QTest::keyClick(form->araedit, Qt::Key_Return);
    waitForBackgroundTasks();
}

void ClientFixture::show(ShellTab *tab)
{
    tab->activate();
    waitForBackgroundTasks();
}

void ClientFixture::show(const QString &tabName)
{
    show(form->findTab(tabName));
}
