/*
 * Shows a popup list: an "all" row first, then one checkable row per distinct value, ticked when
 * its key is already in the filter. A click on the "all" row emits an empty set at once. OK
 * collects the checked keys and emits them. Both then close, and Cancel closes without emitting.
 * The popup deletes itself when closed.
 */
#include "filterpopup.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int KeyRole = Qt::UserRole;
}

FilterPopup::FilterPopup(const QList<GridProxy::FilterValue> &values, const QSet<QString> &checked, bool truncated,
                         QWidget *parent)
    : QFrame(parent, Qt::Popup), m_list(new QListWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *all = new QListWidgetItem(tr("(Tümü)"), m_list);
    // The "all" row has no key and no check box, so apply starts at row 1 to skip it.
    all->setData(KeyRole, QVariant()); // marks the "all" row
    QFont f = all->font();
    f.setItalic(true);
    all->setFont(f);
    for (const GridProxy::FilterValue &v : values) {
        // An empty value text is shown with a placeholder, but the value's key is kept as given.
        auto *item = new QListWidgetItem(v.icon, v.text.isEmpty() ? tr("(Boş)") : v.text, m_list);
        item->setData(KeyRole, v.key);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(v.key) ? Qt::Checked : Qt::Unchecked);
    }
    // Choosing "(Tümü)" clears the filter at once.
    connect(m_list, &QListWidget::itemClicked, this, [this, all](QListWidgetItem *item) {
        if (item == all) {
            emit applied({});
            close();
        }
    });
    layout->addWidget(m_list);
    if (truncated)
        layout->addWidget(new QLabel(tr("İlk %1 değer listelendi").arg(values.size()), this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterPopup::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    layout->addWidget(buttons);

    // The list is made tall enough for up to 16 rows, measured from row 0, plus its frame. For
    // example, 40 values with 20-pixel rows and a 1-pixel frame give 16*20+2 = 322. The width is
    // at least 180.
    const int rows = qMin(int(m_list->count()), 16);
    m_list->setMinimumHeight(rows * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth());
    m_list->setMinimumWidth(qMax(180, m_list->sizeHintForColumn(0) + 30));
}

void FilterPopup::apply()
{
    QSet<QString> keys;
    for (int i = 1; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            keys.insert(m_list->item(i)->data(KeyRole).toString());
    emit applied(keys);
    close();
}
