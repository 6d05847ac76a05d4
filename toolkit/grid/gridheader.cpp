/*
 * A horizontal header that adds a funnel-shaped filter button to the sections its callbacks mark
 * filterable, and that can keep chosen sections from being dragged. Mouse moves track the hovered
 * section for painting. A press on the button emits filterButtonClicked and swallows the matching
 * release, so the click is not taken as a sort. A press on a pinned section turns moving off until
 * the release.
 */
#include "gridheader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kButtonWidth = 14;
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setMouseTracking(true);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QRect GridHeader::buttonRect(const QRect &section) const
{
    // Sections narrower than two buttons (28 px) get no button, so it never covers a narrow
    // caption; otherwise it sits 2 px from the right edge: a 100 px section at x 0 gets a 14 px
    // button at x 83.
    if (section.width() < 2 * kButtonWidth)
        return {};
    return QRect(section.right() - kButtonWidth - 2, section.top() + 1, kButtonWidth, section.height() - 2);
}

int GridHeader::contentWidth(int logical) const
{
    // The button's 14 px plus a 2 px gap are added only for filterable columns.
    const int button = (m_filterable && m_filterable(logical)) ? kButtonWidth + 2 : 0;
    return sectionSizeFromContents(logical).width() + button;
}

QRect GridHeader::filterButtonRect(int logical) const
{
    // A hidden, negative or non-filterable section gets an empty rectangle, which contains no
    // point, so presses there go to the base class.
    if (logical < 0 || isSectionHidden(logical) || !(m_filterable && m_filterable(logical)))
        return {};
    return buttonRect(QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height()));
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    // The base class leaves its clip behind; keep ours.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
    if (!(m_filterable && m_filterable(logical)))
        return;
    const bool filtered = m_filtered && m_filtered(logical);
    // An unfiltered column shows its button only while it is hovered.
    if (!filtered && logical != m_hover)
        return;
    const QRect r = buttonRect(rect);
    if (r.isEmpty())
        return;
    // A small funnel; filled in the highlight colour while the column is filtered.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(r).center();
    QPainterPath funnel;
    funnel.moveTo(c.x() - 4.5, c.y() - 4);
    funnel.lineTo(c.x() + 4.5, c.y() - 4);
    funnel.lineTo(c.x() + 1, c.y() + 0.5);
    funnel.lineTo(c.x() + 1, c.y() + 4.5);
    funnel.lineTo(c.x() - 1, c.y() + 3.5);
    funnel.lineTo(c.x() - 1, c.y() + 0.5);
    funnel.closeSubpath();
    const QColor ink = filtered ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    painter->setPen(QPen(ink.darker(120), 1));
    painter->setBrush(filtered ? ink : Qt::transparent);
    painter->drawPath(funnel);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *e)
{
    const int logical = logicalIndexAt(e->position().toPoint());
    // The button is hit-tested whether or not it is currently drawn, and a press on it never
    // reaches QHeaderView.
    if (e->button() == Qt::LeftButton && filterButtonRect(logical).contains(e->position().toPoint())) {
        m_swallowRelease = true; // not a sort click
        emit filterButtonClicked(logical, e->globalPosition().toPoint());
        return;
    }
    // QHeaderView knows only "all sections movable": pin this one for the drag.
    if (sectionsMovable() && logical >= 0 && m_movable && !m_movable(logical)) {
        // m_restoreMovable records that moving was switched off here, so the release turns it back
        // on only after such a press.
        setSectionsMovable(false);
        m_restoreMovable = true;
    }
    QHeaderView::mousePressEvent(e);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *e)
{
    // The release paired with a button press is swallowed; it skips the movable restore, which
    // that press never changed.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
    if (m_restoreMovable) {
        m_restoreMovable = false;
        setSectionsMovable(true);
    }
}

void GridHeader::mouseMoveEvent(QMouseEvent *e)
{
    const int logical = logicalIndexAt(e->position().toPoint());
    if (logical != m_hover) {
        // The viewport is repainted only when the hovered section changes, not on every move.
        m_hover = logical;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(e);
}

void GridHeader::leaveEvent(QEvent *e)
{
    // Leaving clears the hover, so the buttons of unfiltered columns disappear.
    m_hover = -1;
    viewport()->update();
    QHeaderView::leaveEvent(e);
}
