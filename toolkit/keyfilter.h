#pragma once
// A key handler on a widget without subclassing it: the windows build their
// controls from stock Qt widgets and add keys to them afterwards.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Calls `handler` for every key press on `widget` before the widget sees it;
// a handler that returns true takes the key. Lives as long as the widget.
void onKeyPress(QWidget *widget, std::function<bool(QKeyEvent *)> handler);
