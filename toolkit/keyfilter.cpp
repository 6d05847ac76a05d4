/*
 * Attaches a key-press handler to a widget through an event filter owned by that widget, so Qt
 * deletes it with the widget. The handler returning true swallows the key.
 */
#include "keyfilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class KeyFilter : public QObject
{
public:
    KeyFilter(QWidget *widget, std::function<bool(QKeyEvent *)> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && m_handler(static_cast<QKeyEvent *>(e)))
            return true;
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(QKeyEvent *)> m_handler;
};

} // namespace

void onKeyPress(QWidget *widget, std::function<bool(QKeyEvent *)> handler)
{
    // No pointer is kept; the widget owns the filter. Repeated calls stack filters, and Qt runs
    // the one installed last first.
    new KeyFilter(widget, std::move(handler));
}
