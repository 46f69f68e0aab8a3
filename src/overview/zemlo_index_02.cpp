#include "overview/zemlo_index_02.h"

#include "app/error_report.h"
#include "app/globals.h"
#include "app/settings_files.h"
#include "app/zemlo_index_01.h"

using namespace zemlo;

TIndex_overzicht::TIndex_overzicht(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Index_overzicht"));
    setWindowTitle(QStringLiteral("Index overzicht"));
    guarded([this] { FormCreate(); })();
}

void TIndex_overzicht::FormCreate() {
    Index_overzicht = this;
    read_info_layout_file();
}

void Tzemlo_index_input::show_index_overview() {
    if (!Index_overzicht) return;
    Index_overzicht->show();
    Index_overzicht->activateWindow();
}
