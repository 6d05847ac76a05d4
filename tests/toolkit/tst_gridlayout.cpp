// Remembered grid layouts: what the user arranges comes back in a new grid,
// per user, whatever an older or damaged file holds.
#include "clientdataset.h"
#include "datagrid.h"
#include "gridlayoutstore.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// With no saved layout the grid shows the Show::Always and Show::Yes columns in their declared
// order, which is kDefaultOrder. OEM1 (Show::Available) starts hidden, but the chooser or a saved
// layout can show it. STOKNO (Show::Never) stays hidden even when asked for. SEC (Show::Always)
// stays shown even when a layout hides it. The tests below rely on DPKOD being declared
// fixed-width and not movable.
const GridColumn kColumns[] = {
    {"SEC", "Seç", 1, Show::Always, Kind::Check},
    {"BARKOD", "Barkod", 2, Show::Yes},
    {"ADI", "Açıklama", 3, Show::Yes},
    {"OEM1", "Oem1", 2, Show::Available},
    {"STOKNO", {}, 1, Show::Never},
    {"DPKOD", "Dp Kod", 2, Show::Yes, Kind::Text, {}, {}, {.minWidth = 60, .fixedWidth = true, .movable = false}},
    {"FIYAT", "Liste Fiyatı", 2, Show::Yes},
    {"KALAN", "Kalan", 1, Show::Yes},
};

// A window holding one grid, as the program's windows do.
struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window widget as its child, but deleted explicitly in the destructor; see
    // there.
    DataGrid *grid;
    // Declared after window, so it is destroyed before the window widget and its child grid unless
    // the grid is deleted first.
    TClientDataSet ds;

    // The rules run after the dataset is attached and before the window is shown, the point at
    // which a window applies its own column rules.
    explicit Window(const std::function<void(DataGrid *)> &rules = {})
    {
        window->setObjectName(QStringLiteral("pencere"));
        grid = new DataGrid(kColumns, window.get());
        // Together with the window's name this gives the stored layout key "pencere/liste", kept
        // under the user's entry in the file.
        grid->setObjectName(QStringLiteral("liste"));
        grid->resize(900, 300);
        // The field order matches the key order of kColumns, so the indexes 0 to 7 in the setters
        // below are these fields.
        TableData t({{"SEC", FieldType::Integer}, {"BARKOD", FieldType::String}, {"ADI", FieldType::String},
                     {"OEM1", FieldType::String}, {"STOKNO", FieldType::Integer}, {"DPKOD", FieldType::String},
                     {"FIYAT", FieldType::Float}, {"KALAN", FieldType::Float}});
        // ADI runs backwards ("Parça 5" down to "Parça 1") and FIYAT is 10 * i. So record 4 comes
        // first both when ADI is sorted ascending ("Parça 1") and when FIYAT is sorted descending
        // (40.0). With no sort, record 0 comes first.
        for (int i = 0; i < 5; ++i) {
            const int r = t.appendRow();
            t.setInt(r, 0, 0);
            t.setString(r, 1, QStringLiteral("B-%1").arg(i));
            t.setString(r, 2, QStringLiteral("Parça %1").arg(5 - i));
            t.setString(r, 3, QStringLiteral("O-%1").arg(i));
            t.setInt(r, 4, 100 + i);
            t.setString(r, 5, QStringLiteral("D%1").arg(i));
            t.setFloat(r, 6, 10.0 * i);
            t.setFloat(r, 7, i);
        }
        ds.loadFromPacket(std::move(t));
        grid->setDataSet(&ds);
        if (rules)
            rules(grid);
        window->resize(900, 300);
        window->show();
    }
    ~Window()
    {
        // The destructor body runs before members are destroyed, so the grid goes while ds still
        // exists. The tests also rely on the layout being written at this point.
        delete grid; // before the dataset
    }
    QHeaderView *header() const { return grid->view()->horizontalHeader(); }
    // Keys of the visible columns only, in the order the user sees them.
    QStringList order() const
    {
        QStringList keys;
        for (int c : grid->visibleColumnsInOrder())
            keys << grid->column(c).key();
        return keys;
    }
    // As the user drags a column to another place.
    void drag(const QString &key, int toVisual)
    {
        // moveSection works on visual positions, so the column's logical index is first turned
        // into its current visual index. toVisual is a header visual index, which also counts
        // hidden sections.
        header()->moveSection(header()->visualIndex(grid->columnIndex(key)), toVisual);
    }
    // As the user drags a column's edge.
    void resize(const QString &key, int width) { header()->resizeSection(grid->columnIndex(key), width); }
    // Builds the header context menu as if it were opened on ADI, and returns the action with this
    // exact caption, or null when there is none. The menu is parented to the window and goes with
    // it.
    QAction *headerAction(const QString &text) const
    {
        QMenu *menu = grid->createHeaderMenu(grid->columnIndex(QStringLiteral("ADI")), window.get());
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

// What a fresh grid shows when nothing is remembered for it.
const QStringList kDefaultOrder = {"SEC", "BARKOD", "ADI", "DPKOD", "FIYAT", "KALAN"};

} // namespace

// init gives every test its own empty file and opens the store for user "ali"; cleanup closes the
// store. Tests that write a file themselves reopen the store so that it reads the new content.
class TstGridLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedLayoutComesBack();
    void unknownColumnsArePassedOver();
    void damagedFileOrValuesAreIgnored_data();
    void damagedFileOrValuesAreIgnored();
    void columnsTheUserCannotChooseFollowTheWindow();
    void defaultLayoutRestoresAndForgets();
    void usersKeepTheirOwnLayouts();
    void fileIsTheOwnersOnly();
    void userWidthOutlivesTheAutomaticRules();
    void nothingRememberedBeforeTheStoreIsOpen();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("gorunum.json")); }
    // Replaces the whole file. A failed QVERIFY here returns only from this helper.
    void write(const QByteArray &text)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Gives an empty object when the file is missing, is not JSON, or is not a JSON object, so the
    // key checks below simply find nothing.
    QJsonObject stored() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstGridLayout::init()
{
    // Assigning a new directory frees the previous test's one, so no layout carries over between
    // tests.
    m_dir = std::make_unique<QTemporaryDir>();
    GridLayouts::open(path(), QStringLiteral("ali"));
}

void TstGridLayout::cleanup()
{
    GridLayouts::close();
}

void TstGridLayout::savedLayoutComesBack()
{
    {
        // Leaving this block deletes the grid, and that alone has to write the layout.
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.order(), kDefaultOrder);
        w.drag(QStringLiteral("FIYAT"), 1);
        w.resize(QStringLiteral("ADI"), 222);
        w.grid->chooseColumnVisible(QStringLiteral("OEM1"), true);
        w.grid->chooseColumnVisible(QStringLiteral("KALAN"), false);
        w.grid->view()->sortByColumn(w.grid->columnIndex(QStringLiteral("FIYAT")), Qt::DescendingOrder);
        // Closed before the pause after the last change: written as the grid goes.
    }
    // Exactly one layout is stored for the user, under the window/grid name pair.
    QCOMPARE(stored().value("ali").toObject().keys(), QStringList{"pencere/liste"});

    Window w;
    // FIYAT was dragged to position 1. OEM1 reappears in its declared place, and KALAN, which was
    // hidden, is gone.
    QCOMPARE(w.order(), QStringList({"SEC", "FIYAT", "BARKOD", "ADI", "OEM1", "DPKOD"}));
    QCOMPARE(w.grid->columnWidth(QStringLiteral("ADI")), 222);
    QVERIFY(w.grid->isUserSized(QStringLiteral("ADI")));
    // Only the columns the user resized count as user-sized after loading.
    QVERIFY(!w.grid->isUserSized(QStringLiteral("BARKOD")));
    QCOMPARE(w.header()->sortIndicatorSection(), w.grid->columnIndex(QStringLiteral("FIYAT")));
    QCOMPARE(w.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(w.grid->recordsInViewOrder().front(), 4); // the dearest first
}

void TstGridLayout::unknownColumnsArePassedOver()
{
    // Saved by a version that had a "RAF" column.
    write(R"({"ali": {"pencere/liste": {
        "order": ["KALAN", "RAF", "ADI", "BARKOD"],
        "widths": {"RAF": 300, "BARKOD": 140},
        "shown": ["RAF", "OEM1"], "hidden": ["RAF"],
        "sort": ["RAF", "descending"]}}})");
    // Reopened so the store reads the file just written instead of the empty one from init.
    GridLayouts::open(path(), QStringLiteral("ali"));
    Window w;
    // The columns it names first, the others after them; DPKOD cannot move.
    QCOMPARE(w.order(), QStringList({"KALAN", "ADI", "BARKOD", "SEC", "OEM1", "DPKOD", "FIYAT"}));
    QCOMPARE(w.grid->columnWidth(QStringLiteral("BARKOD")), 140);
    // The sort named the unknown column, so no sort indicator is set at all.
    QCOMPARE(w.header()->sortIndicatorSection(), -1);
}

void TstGridLayout::damagedFileOrValuesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each row is a file content and the expected BARKOD width and column order. A width of 0
    // means the width a window makes without any layout.
    QTest::addColumn<int>("barkodWidth"); // 0: as the window made it
    QTest::addColumn<QStringList>("order");
    QTest::newRow("not json") << QByteArray("[pencere/liste]\nwidths=BARKOD:140\n") << 0 << kDefaultOrder;
    QTest::newRow("cut short") << QByteArray(R"({"ali": {"pencere/liste": {"widths": {"BARKOD": 14)") << 0 << kDefaultOrder;
    QTest::newRow("a list") << QByteArray(R"([1, 2, 3])") << 0 << kDefaultOrder;
    // The length is given so the leading NUL byte is kept. Without it, the QByteArray would stop
    // at that byte.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << 0 << kDefaultOrder;
    QTest::newRow("layout not an object") << QByteArray(R"({"ali": {"pencere/liste": "KALAN,ADI"}})") << 0 << kDefaultOrder;
    // A width stored as text rejects the BARKOD width, which then stays as made.
    QTest::newRow("width as text") << QByteArray(R"({"ali": {"pencere/liste": {"widths": {"BARKOD": "140", "ADI": 180}}}})") << 0
                                   << kDefaultOrder;
    QTest::newRow("width negative") << QByteArray(R"({"ali": {"pencere/liste": {"widths": {"BARKOD": -5}}}})") << 0 << kDefaultOrder;
    QTest::newRow("width huge") << QByteArray(R"({"ali": {"pencere/liste": {"widths": {"BARKOD": 1e12}}}})") << 0 << kDefaultOrder;
    // A bad order is dropped on its own, and the good width in the same layout still applies.
    QTest::newRow("order not a list, width good")
        << QByteArray(R"({"ali": {"pencere/liste": {"order": "KALAN", "widths": {"BARKOD": 140}}}})") << 140 << kDefaultOrder;
    // Entries that are not strings are skipped; KALAN leads and the rest follow in declared order.
    QTest::newRow("order with numbers")
        << QByteArray(R"({"ali": {"pencere/liste": {"order": [3, "KALAN", null]}}})") << 0
        << QStringList({"KALAN", "SEC", "BARKOD", "ADI", "DPKOD", "FIYAT"});
    QTest::newRow("sort damaged") << QByteArray(R"({"ali": {"pencere/liste": {"sort": [7], "widths": {"BARKOD": 140}}}})") << 140
                                  << kDefaultOrder;
}

void TstGridLayout::damagedFileOrValuesAreIgnored()
{
    QFETCH(QByteArray, file);
    QFETCH(int, barkodWidth);
    QFETCH(QStringList, order);
    write(file);
    // Closed first so that the plain window gets no remembered layout and gives the reference
    // width.
    GridLayouts::close();
    Window plain; // the grid as the window makes it, for comparison
    const int made = plain.grid->columnWidth(QStringLiteral("BARKOD"));
    GridLayouts::open(path(), QStringLiteral("ali"));
    Window w;
    QCOMPARE(w.order(), order);
    QCOMPARE(w.grid->columnWidth(QStringLiteral("BARKOD")), barkodWidth ? barkodWidth : made);
    QCOMPARE(w.header()->sortIndicatorSection(), -1);
    // A change is written over the damage, readable again.
    w.resize(QStringLiteral("FIYAT"), 99);
    // Writes at once instead of waiting. The stored file must parse again, with FIYAT at 99.
    w.grid->saveLayout();
    QCOMPARE(stored().value("ali").toObject().value("pencere/liste").toObject().value("widths").toObject().value("FIYAT").toInt(), 99);
}

void TstGridLayout::columnsTheUserCannotChooseFollowTheWindow()
{
    // The file asks to show STOKNO (Show::Never) and to hide SEC (Show::Always).
    write(R"({"ali": {"pencere/liste": {"shown": ["STOKNO", "OEM1", "KALAN"], "hidden": ["SEC"]}}})");
    GridLayouts::open(path(), QStringLiteral("ali"));
    // The customer type withdraws KALAN, as a window's rule does after login.
    const auto rules = [](DataGrid *g) {
        g->setColumnVisible(QStringLiteral("KALAN"), false);
        g->setColumnOffered(QStringLiteral("KALAN"), false);
    };
    // KALAN stays hidden although the file shows it, because the rule withdrew it. OEM1 is shown
    // because the file asks for it.
    Window w(rules);
    QVERIFY(!w.grid->isColumnVisible(QStringLiteral("STOKNO")));
    QVERIFY(!w.grid->isColumnVisible(QStringLiteral("KALAN")));
    QVERIFY(w.grid->isColumnVisible(QStringLiteral("SEC")));
    QVERIFY(w.grid->isColumnVisible(QStringLiteral("OEM1")));
    // Nor through the chooser, nor when the rule is made after the layout.
    w.grid->chooseColumnVisible(QStringLiteral("STOKNO"), true);
    QVERIFY(!w.grid->isColumnVisible(QStringLiteral("STOKNO")));
    w.grid->setColumnVisible(QStringLiteral("OEM1"), false);
    // A rule made after the layout was applied still wins over it.
    w.grid->setColumnOffered(QStringLiteral("OEM1"), false);
    QVERIFY(!w.grid->isColumnVisible(QStringLiteral("OEM1")));
}

void TstGridLayout::defaultLayoutRestoresAndForgets()
{
    Window w;
    const int barkod = w.grid->columnWidth(QStringLiteral("BARKOD"));
    w.drag(QStringLiteral("KALAN"), 1);
    w.resize(QStringLiteral("BARKOD"), barkod + 50);
    w.grid->chooseColumnVisible(QStringLiteral("FIYAT"), false);
    w.grid->view()->sortByColumn(w.grid->columnIndex(QStringLiteral("ADI")), Qt::AscendingOrder);
    // ADI ascending puts record 4 ("Parça 1") first.
    QCOMPARE(w.grid->recordsInViewOrder().front(), 4);
    w.grid->saveLayout();
    QVERIFY(stored().value("ali").toObject().contains("pencere/liste"));

    QSignalSpy relayout(w.grid, &DataGrid::resized);
    QAction *reset = w.headerAction(QStringLiteral("Varsayılan Görünüm"));
    QVERIFY(reset);
    // The reset restores the default order, widths and sort, and deletes the stored layout.
    reset->trigger();
    QCOMPARE(w.order(), kDefaultOrder);
    QVERIFY(!w.grid->isUserSized(QStringLiteral("BARKOD")));
    QCOMPARE(w.header()->sortIndicatorSection(), -1);
    // With the sort gone, rows are back in dataset order.
    QCOMPARE(w.grid->recordsInViewOrder().front(), 0);
    QCOMPARE(relayout.count(), 1); // the window lays its columns out again
    QVERIFY(!stored().value("ali").toObject().contains("pencere/liste"));
    // Checks that a delayed save from the earlier changes does not write the forgotten layout
    // back.
    QTest::qWait(600); // no late write brings it back
    QVERIFY(!stored().value("ali").toObject().contains("pencere/liste"));
}

void TstGridLayout::usersKeepTheirOwnLayouts()
{
    {
        Window w;
        w.drag(QStringLiteral("KALAN"), 1);
    }
    // Opening again for another user without closing switches the store to that user's entry in
    // the same file.
    GridLayouts::open(path(), QStringLiteral("veli"));
    {
        Window w;
        QCOMPARE(w.order(), kDefaultOrder);
        w.grid->chooseColumnVisible(QStringLiteral("OEM1"), true);
    }
    GridLayouts::open(path(), QStringLiteral("ali"));
    Window ali;
    // Each user gets back only their own change: ali's KALAN drag, and (below) veli's shown OEM1.
    QCOMPARE(ali.order(), QStringList({"SEC", "KALAN", "BARKOD", "ADI", "DPKOD", "FIYAT"}));
    GridLayouts::open(path(), QStringLiteral("veli"));
    Window veli;
    QCOMPARE(veli.order(), QStringList({"SEC", "BARKOD", "ADI", "OEM1", "DPKOD", "FIYAT", "KALAN"}));
}

void TstGridLayout::fileIsTheOwnersOnly()
{
    {
        Window w;
        w.resize(QStringLiteral("ADI"), 200);
    }
    const QFileDevice::Permissions p = QFileInfo(path()).permissions();
    QVERIFY(p & QFileDevice::ReadOwner);
    // No group or other read or write bit may be set on the file.
    QCOMPARE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TstGridLayout::userWidthOutlivesTheAutomaticRules()
{
    Window w;
    w.grid->layoutByWeights();
    // FIYAT's share of the width while no column has been set by the user.
    const int fitted = w.grid->columnWidth(QStringLiteral("FIYAT"));
    w.resize(QStringLiteral("ADI"), 333);
    // Each step is run in turn: the weight layout, best fit, fit to width, a width set by code,
    // and a reload of the same data. None of them may change the width the user gave ADI.
    for (const auto &rule : {std::function<void()>([&] { w.grid->layoutByWeights(); }),
                             std::function<void()>([&] { w.grid->bestFit(); }),
                             std::function<void()>([&] { w.grid->fitToWidth(); }),
                             std::function<void()>([&] { w.grid->setColumnWidth(QStringLiteral("ADI"), 50); }),
                             std::function<void()>([&] { w.ds.loadFromPacket(TableData(w.ds.data())); })}) {
        rule();
        QCOMPARE(w.grid->columnWidth(QStringLiteral("ADI")), 333);
    }
    // The others still share what the user left of the width.
    w.grid->layoutByWeights();
    // With ADI held at 333, the other columns split a smaller remainder, so FIYAT gets less than
    // before.
    QVERIFY(w.grid->columnWidth(QStringLiteral("FIYAT")) < fitted);
    w.grid->fitToWidth();
    // Lets the scroll bar range catch up. A maximum of 0 means every column fits inside the view.
    QCoreApplication::processEvents();
    QCOMPARE(w.grid->view()->horizontalScrollBar()->maximum(), 0);
}

void TstGridLayout::nothingRememberedBeforeTheStoreIsOpen()
{
    // With no store open, neither closing the window nor an explicit save writes anything.
    GridLayouts::close();
    {
        Window w;
        w.resize(QStringLiteral("ADI"), 200);
        w.grid->saveLayout();
    }
    QVERIFY(!QFile::exists(path()));
    GridLayouts::open(path(), QStringLiteral("ali"));
    Window w;
    // Checks that no size was remembered for ADI from before the store was opened.
    QVERIFY(!w.grid->isUserSized(QStringLiteral("ADI")));
}

QTEST_MAIN(TstGridLayout)
#include "tst_gridlayout.moc"
