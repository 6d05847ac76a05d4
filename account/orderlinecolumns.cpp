/*
 * Keeps one table of order-line columns and derives each view's GridColumn list from it. Each row
 * stores field, caption, weight, kind, icon set and alignment once, plus an optional Show for each
 * of the three views. orderLineColumns walks the table in order and keeps the rows whose option
 * for the requested view is set. A row with None is left out of that view entirely, while S::Never
 * still puts the column into the view's list.
 */
#include "orderlinecolumns.h"

#include "statusicons.h"

#include <optional>

namespace {

using S = Show;
using K = Kind;
// Marks a view with no such column: the row is skipped for that view, unlike S::Never, which keeps
// the column in the list.
constexpr std::nullopt_t None = std::nullopt; // the view has no such column

// One row of the shared table; the three optionals follow OrderLineView's order: Detail,
// Movements, Balances.
struct OrderLineColumn {
    const char *field;
    const char *caption;
    int weight;
    // An empty optional means the column is absent from that view.
    std::optional<Show> detail, movements, balances;
    Kind kind = K::Text;
    // Function returning the icon set for an icon column; only DURUM sets it.
    const IconSet &(*icons)() = nullptr;
    Qt::Alignment align = {};
};

// Each view gets its columns in this order. Example: ILKFIYAT has None for Detail, so Detail omits
// it, while Movements and Balances carry it as S::Never. INDIRIMYAZI is centred text in Detail and
// Balances and absent from Movements, where INDIRIMORANI1 shows instead.
const OrderLineColumn kColumns[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", 1, S::Yes, S::Yes, S::Yes},
    {"SIRANO", "", 0, S::Never, S::Never, S::Never},
    {"SIPARISNO", "Sipariş No", 0, S::Available, S::Never, S::Never},
    {"CARINO", "", 0, S::Never, None, S::Never},
    {"TARIH", "Tarih", 1, S::Available, S::Available, S::Available},
    {"AKTAR", "", 0, S::Never, S::Never, S::Never},
    {"STOKNO", "", 0, S::Never, S::Never, S::Never},
    {"BARKOD", "Barkod", 2, S::Yes, S::Yes, S::Yes},
    {"FINISHKOD", "FinishKod", 2, S::Yes, S::Yes, S::Yes},
    {"OEMNO", "OEMNo", 2, S::Yes, S::Yes, S::Yes},
    {"STOKADI", "Stok Açıklama", 3, S::Yes, S::Yes, S::Yes},
    {"MIKTAR", "Miktar", 1, S::Yes, S::Yes, S::Yes},
    {"BIRIMFIYAT", "Birim Fiyat", 1, S::Yes, S::Yes, S::Yes},
    {"ILKFIYAT", "İlk Fiyat", 0, None, S::Never, S::Never},
    {"TUTAR", "Tutar", 1, S::Yes, S::Yes, S::Yes},
    {"INDIRIMYAZI", "İn.Oranı%", 2, S::Yes, None, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"INDIRIMORANI1", "İn.Oranı%", 1, S::Available, S::Yes, S::Available},
    {"INDIRIMORANI2", "", 1, S::Available, S::Never, S::Available},
    {"INDIRIMORANI3", "", 1, S::Available, S::Never, S::Available},
    {"INDIRIMORANI4", "", 1, S::Available, None, S::Available},
    {"INDIRIMTUTAR", "İndirim Tutar", 0, S::Never, S::Never, S::Never},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, S::Yes, S::Yes, S::Yes},
    {"KDV", "", 1, S::Yes, S::Yes, S::Yes},
    {"VERGITUTARI", "Vergi Tutarı", 1, S::Yes, S::Yes, S::Yes},
    {"NETTUTAR", "Net Tutar", 1, S::Yes, S::Yes, S::Yes},
    {"KUR", "Kur", 1, S::Available, S::Available, S::Available},
    {"KURTL", "", 0, S::Never, S::Never, S::Never},
    {"VERENIDNO", "", 0, S::Never, S::Never, S::Never},
    {"TESLIMID", "", 0, S::Never, S::Never, S::Never},
    {"KARGOID", "", 0, S::Never, S::Never, S::Never},
    {"IDNO", "", 0, S::Never, S::Never, S::Never},
    {"VERENSIRANO", "", 0, S::Never, S::Never, S::Never},
    {"STOK_STOKNO", "", 0, S::Never, S::Never, S::Never},
    {"URETICIKODU", "", 0, S::Never, S::Never, S::Never},
    {"TESLIM", "", 0, S::Never, S::Never, S::Never},
    {"KARGO", "", 0, S::Never, S::Never, S::Never},
    {"SAAT", "Saat", 1, S::Available, S::Available, S::Available},
    {"ACIKLAMA", "Açıklama", 1, S::Available, S::Available, S::Available},
    {"VEREN", "Veren", 1, S::Yes, S::Yes, S::Yes},
    {"CARIKOD", "Cari Kod", 0, S::Never, S::Never, S::Never},
    {"CARIADI", "Cari Adı", 0, S::Never, S::Never, S::Never},
    {"OEM1", "", 1, S::Available, S::Available, S::Available},
    {"OEM2", "", 1, S::Available, S::Available, S::Available},
    {"OEM3", "", 1, S::Available, S::Available, S::Available},
    {"OEM4", "", 1, S::Available, S::Available, S::Available},
    {"DIGERADI", "", 1, S::Available, S::Available, S::Available},
    {"DPKOD", "", 1, S::Available, S::Available, S::Available},
    {"PKOD", "", 1, S::Available, S::Available, S::Available},
    {"MARKA", "Marka", 1, S::Available, S::Available, S::Available},
    {"MODEL", "Model", 1, S::Available, S::Available, S::Available},
    {"ANAGRUP", "Ana Grup", 1, S::Available, S::Available, S::Available},
    {"OZELKOD", "Özel Kod", 1, S::Available, S::Available, S::Available},
    {"TESLIMEDILEN", "Teslim Edilen", 1, S::Yes, S::Yes, S::Yes},
    {"KALAN", "Kalan Bakiye", 1, S::Yes, S::Yes, S::Yes},
    {"STOKHAR_NO", "", 0, None, S::Never, S::Never},
    // Shown to representatives, by the window.
    {"ELDEKI", "Eldeki", 1, None, S::Never, S::Never},
    {"DURUM", "Durum", 1, None, S::Yes, S::Yes, K::Icon, &StatusIcons::availability},
    {"ALINANSIPARIS", "", 0, None, S::Never, S::Never},
    {"VERILENSIPARIS", "", 0, None, S::Never, S::Never},
};

} // namespace

std::vector<GridColumn> orderLineColumns(OrderLineView view)
{
    std::vector<GridColumn> out;
    for (const OrderLineColumn &c : kColumns) {
        // Picks the view's optional; any view other than Detail or Movements reads the balances
        // entry.
        const std::optional<Show> show = view == OrderLineView::Detail      ? c.detail
                                       : view == OrderLineView::Movements ? c.movements
                                                                          : c.balances;
        // The caption is read as UTF-8 because of its Turkish letters, the field name as Latin-1;
        // an empty caption gives an empty header text.
        if (show)
            out.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.weight, *show, c.kind, c.icons,
                           c.align});
    }
    // The Detail list ends at KALAN, because every later row has None for Detail; Movements and
    // Balances continue through VERILENSIPARIS.
    return out;
}
