/*
 * Loads the announcements tab. Each time the tab is shown, a TabLoad runs DuyurulariOku on a
 * connection clone; it turns the server's screen records into a three-column table (picture bytes,
 * title, search text) and a list of decoded pictures. The UI-thread step then puts both into the
 * dataset and m_pictures. The grid shows only the picture column. A custom painter draws it by
 * looking up m_pictures by row, so the table and the list must stay in the same order. A double
 * click emits chosen with the focused row's search text.
 */
#include "announcements.h"

#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "errors.h"
#include "mobilstokunit.h"
#include "shell.h"
#include "shelltab.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// kPicture is also the key of the custom painter, and kSearch is the column read on a double
// click.
const QString kPicture = QStringLiteral("duyuru");
const QString kTitle = QStringLiteral("baslik");
const QString kSearch = QStringLiteral("arama");

const ColumnFlags kPictureFlags{.name = {}, .headerCaptionHidden = true, .minWidth = AnnouncementsTab::kPictureWidth,
                                .fixedWidth = true, .movable = false, .filterable = false};
const ColumnFlags kHiddenFlags{.name = {}, .headerCaptionHidden = true, .minWidth = 0, .fixedWidth = true,
                               .movable = false, .filterable = false};

// Only the picture column is visible; title and search text stay in the data so a double click can
// read the focused row's search text.
const GridColumn kColumns[] = {
    {kPicture, {}, 0, Show::Always, Kind::Custom, nullptr, {}, kPictureFlags},
    {kTitle, {}, 0, Show::Never, Kind::Text, nullptr, {}, kHiddenFlags},
    {kSearch, {}, 0, Show::Never, Kind::Text, nullptr, {}, kHiddenFlags},
};

TableData emptyRows()
{
    return TableData({{kPicture, FieldType::Blob}, {kTitle, FieldType::String}, {kSearch, FieldType::String}});
}

} // namespace

Announcements DuyurulariOku(TServerMethods1Client &proxy)
{
    // Starts from the empty three-column table, so a null reply gives an empty tab instead of an
    // error.
    Announcements out{emptyRows(), {}};
    const TAcilisEkranlariki *all = proxy.AcilisEkranlarVer2(); // the proxy's; read before it goes
    if (!all)
        return out;
    for (const auto &screen : all->Ekranlar()) {
        if (!screen)
            continue;
        QByteArray bytes;
        QString error;
        // An empty picture text is accepted and gives a row with no bytes. A non-empty text that
        // fails to decode throws, which fails the whole load, so no partial table is ever applied.
        if (!screen->Resim().isEmpty() && !HexCoz(screen->Resim(), &bytes, &error))
            throw ConversionError(error);
        // One row for each non-null record, so row r of the table matches index r of the pictures.
        const int r = out.rows.appendRow();
        if (!bytes.isEmpty())
            out.rows.setBlob(r, 0, bytes);
        out.rows.setString(r, 1, screen->Baslik());
        out.rows.setString(r, 2, screen->Arama());
        // An entry is appended even when there are no bytes or they are not an image (a null
        // QImage), which keeps the list aligned with the rows; the painter skips null entries.
        out.pictures.append(bytes.isEmpty() ? QImage() : QImage::fromData(bytes));
    }
    return out;
}

AnnouncementsTab::AnnouncementsTab(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent)
{
    // An empty table first, so the grid has its columns before the first load.
    duyurular.loadFromPacket(emptyRows());
    cxGridduyuru = new DataGrid(kColumns);
    cxGridduyuru->setObjectName(QStringLiteral("cxGridduyuru"));
    // A QPointer, so the destructor can tell whether the grid has already been deleted elsewhere.
    m_grid = cxGridduyuru;
    cxGridduyuru->setDataSet(&duyurular);
    QTableView *view = cxGridduyuru->view();
    view->horizontalHeader()->hide();
    view->setSortingEnabled(false);
    view->setAlternatingRowColors(false);
    cxGridduyuru->setRowHeight(kRowHeight);
    // Pictures bigger than the cell shrink to fit with their aspect ratio kept; smaller ones keep
    // their size; both are centred. Example: 1210×810 in a 605×405 cell is drawn at 605×405, while
    // 300×200 stays 300×200 in the middle.
    cxGridduyuru->setCustomPainter(kPicture, [this](QPainter *p, const QStyleOptionViewItem &option, int row) {
        if (row < 0 || row >= m_pictures.size() || m_pictures.at(row).isNull())
            return;
        const QImage &picture = m_pictures.at(row);
        QSize size = picture.size();
        if (size.width() > option.rect.width() || size.height() > option.rect.height())
            size.scale(option.rect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(option.rect.center());
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawImage(target, picture);
    });

    sTabSheetduyuru = shell.addTab(QStringLiteral("sTabSheetduyuru"), QStringLiteral("Duyurular"));
    sTabSheetduyuru->layout()->addWidget(cxGridduyuru);
    gifduyuru = shell.addBusyIndicator(QStringLiteral("gifduyuru"));

    // The grid stays enabled while it loads: it is only detached and frozen.
    m_load = std::make_unique<TabLoad<Announcements>>(session, LoadView{gifduyuru, cxGridduyuru, false},
                                                      LoadFailure::Tell, [this] { return steps(); });
    // The load starts on every show, so the list is fresh each time the tab is opened.
    connect(sTabSheetduyuru, &ShellTab::shown, this, [this] { guarded([this] { sTabSheetduyuruShow(); }); });
    connect(cxGridduyuru, &DataGrid::doubleClicked, this,
            [this] { guarded([this] { cxGridduyuruBandedDuyuruDblClick(); }); });
}

AnnouncementsTab::~AnnouncementsTab()
{
    // The grid goes before the dataset it shows, unless the window took it already.
    delete m_grid.data();
}

void AnnouncementsTab::sTabSheetduyuruShow()
{
    m_load->start();
}

LoadSteps<Announcements> AnnouncementsTab::steps()
{
    return {
        [](DSConnection &clone) { return Call(clone, Report::Attempts, DuyurulariOku); },
        [this](Announcements &&fresh) {
            // Rows and pictures are replaced in the same step, so the painter's row indices always
            // match the rows on screen.
            duyurular.loadFromPacket(std::move(fresh.rows));
            m_pictures = std::move(fresh.pictures);
        },
    };
}

void AnnouncementsTab::cxGridduyuruBandedDuyuruDblClick()
{
    // With no focused row or a blank search text nothing is emitted, so chosen never carries a
    // blank text.
    if (!cxGridduyuru->hasFocusedRow())
        return;
    const QString arama = cxGridduyuru->focusedValue(kSearch).toString();
    if (arama.trimmed().isEmpty())
        return;
    emit chosen(arama);
}
