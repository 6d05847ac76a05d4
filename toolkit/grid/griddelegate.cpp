/*
 * Paints each grid cell according to the kind of its model column. paint maps the view index
 * through the stored toSource function, reads the column kind from the DataSetModel and takes one
 * of five branches. Text and memo cells go through the style's item drawing with adjusted options.
 * Icon, check and custom cells first get a text-free background from paintBackground and then draw
 * their own content over it. Rows with no source record fall back to the stock delegate, and
 * custom painters must be registered per source column with setCustomPainter before painting.
 */
#include "griddelegate.h"

#include "datasetmodel.h"

#include <QApplication>
#include <QPainter>

GridDelegate::GridDelegate(const DataSetModel *model, ToSource toSource, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_toSource(std::move(toSource))
{
}

void GridDelegate::setCustomPainter(int column, Painter painter)
{
    // insert replaces any painter already set for that column; the key is the model's column,
    // which paint matches against source.column().
    m_painters.insert(column, std::move(painter));
}

// Selection and alternate-row background exactly as a text cell would get it.
void GridDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option is copied so the caller's stays untouched; clearing the text, the icon and the
    // feature flags leaves only the selection and alternate-row fill for the style to draw.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration
                      | QStyleOptionViewItem::HasCheckIndicator);
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

// An amount is never cut to "1.026…": a narrow cell shows it in a smaller
// font, down to 70 % of the grid's.
void GridDelegate::fitAmount(QStyleOptionViewItem *opt, const QStyle *style) const
{
    // The margin is one focus-frame margin plus one pixel on each side; room is the width left
    // over for the text.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt->widget) + 1);
    const int room = opt->rect.width() - margins;
    QFont font = opt->font;
    // The font shrinks in half-point steps while the text is too wide: a 10 pt font tries 9.5, 9.0
    // and so on down to the 7 pt floor, and text still too wide there is drawn at that size.
    const qreal smallest = font.pointSizeF() * 0.7;
    while (QFontMetrics(font).horizontalAdvance(opt->text) > room && font.pointSizeF() - 0.5 >= smallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    // font and fontMetrics are replaced together so the option's metrics match the font it draws
    // with.
    if (font != opt->font) {
        opt->font = font;
        opt->fontMetrics = QFontMetrics(font);
    }
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QModelIndex source = m_toSource(index);
    // An invalid source index is a row with no record, so the base delegate paints whatever the
    // view index carries.
    if (!source.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const Kind kind = m_model->column(source.column()).kind;
    switch (kind) {
    case Kind::Text: {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // Only right-aligned text cells are shrunk; left-aligned text keeps the grid's font.
        if (opt.displayAlignment & Qt::AlignRight)
            fitAmount(&opt, style);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        return;
    }
    case Kind::Memo: {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Memo text wraps from the top-left and is never elided, so a tall row shows as much of it
        // as fits.
        opt.features |= QStyleOptionViewItem::WrapText;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        opt.textElideMode = Qt::ElideNone;
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        return;
    }
    case Kind::Icon: {
        paintBackground(painter, option, index);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (icon.isNull())
            return;
        // The icon leaves about 1 px on each side: with m_iconSize 18, a 16 px high row gets a 14
        // px icon and a 24 px row gets the full 18.
        const int size = qMin(m_iconSize, qMin(option.rect.width(), option.rect.height()) - 2);
        const QRect r(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, size, size);
        icon.paint(painter, r, Qt::AlignCenter);
        return;
    }
    case Kind::Check: {
        paintBackground(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
        // The indicator keeps the size the style reports but is re-centred in the whole cell.
        opt.rect = QRect(option.rect.center().x() - box.width() / 2, option.rect.center().y() - box.height() / 2,
                         box.width(), box.height());
        // Focus is dropped and the on/off state is taken from CheckStateRole; no click is handled
        // here, so the box only shows the value.
        opt.state &= ~QStyle::State_HasFocus;
        opt.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, w);
        return;
    }
    case Kind::Custom: {
        paintBackground(painter, option, index);
        const auto it = m_painters.constFind(source.column());
        // A custom column with no registered painter shows only the background.
        if (it == m_painters.cend())
            return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Save, clip and restore keep the painter's state and keep the callback's drawing inside
        // this cell; the callback gets the dataset row, not the view row.
        painter->save();
        painter->setClipRect(option.rect);
        (*it)(painter, opt, source.row());
        painter->restore();
        return;
    }
    }
}
