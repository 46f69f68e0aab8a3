#include "app/globals.h"
#include "app/zemlo_index_01.h"
#include "grids/index_grid.h"

using namespace zemlo;

static const QStringList kCaptions = {
    QStringLiteral("Cover"), QStringLiteral("deel"),         QStringLiteral("Pag."),
    QStringLiteral("Onderwerp"), QStringLiteral("Titel"),    QStringLiteral("Beschrijving"),
    QStringLiteral("Tag(s)"),    QStringLiteral("Auteur(s)")};

void Tzemlo_index_input::wire_grids() {}

void Tzemlo_index_input::write_grid_captions()
{
    for (IndexGrid *grid : {data, data1})
        for (int col = 0; col < kCaptions.size(); ++col) {
            grid->setCell(col, 0, kCaptions[col]);
            grid->setCell(col, 1, QStringLiteral("-"));
        }
}

void Tzemlo_index_input::clear_index_grids()
{
    data->setRowCount(2);
    data1->setRowCount(2);
}

void Tzemlo_index_input::fill_filter_page() { bt_refresh->hide(); }

void Tzemlo_index_input::fill_index_page()
{
    bt_refresh1->hide();
    lijst_update->addItem(QStringLiteral("      ALLES"));
    for (int i = 0; i < issue_names.size(); ++i)
        lijst_update->addItem((pdf_available.value(i) ? QStringLiteral("      ")
                                                      : QStringLiteral("  *  ")) +
                              issue_names[i]);
}
