#pragma once
// A logged-in main window with every subsystem installed and linked,
// talking to a stand-in server started for the test.

#include "mainwindow.h"
#include "program.h"

#include <memory>

class ShellTab;
class TestServer;

struct ClientFixture {
    // Registers a workstation for `user`, fetches the account as the login
    // does and shapes the window for its customer type.
    explicit ClientFixture(TestServer &server, const QString &user = QStringLiteral("DEMO"));
    ~ClientFixture();

    std::unique_ptr<TForm1> form;
    Subsystems subsystems;

    // Types into the search box and presses Enter, then waits for the search.
    void search(const QString &text);
    // Makes the tab current and waits for its load.
    void show(ShellTab *tab);
    void show(const QString &tabName);
};
