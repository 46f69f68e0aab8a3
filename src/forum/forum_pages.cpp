#include <QHeaderView>

#include "app/zemlo_index_01.h"
#include "forum/forum_list.h"

namespace {

struct Column {
    const char *title;
    int width;
};

void set_columns(ForumList *list, std::initializer_list<Column> columns) {
    list->setColumnCount(int(columns.size()));
    int col = 0;
    for (const Column &c : columns) {
        list->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(c.title)));
        list->setColumnWidth(col, c.width);
        ++col;
    }
    list->verticalHeader()->hide();
}

} // namespace

void Tzemlo_index_input::wire_forum() {
    set_columns(data3,
                {{"naam", 70}, {"pag", 40}, {"Titel", 300}, {"Naam", 200}, {"Nicknaam", 200}});
    set_columns(data4, {{"naam", 70},
                        {"pag", 40},
                        {"Titel", 200},
                        {"Shooting Day", 175},
                        {"foto-titel", 200},
                        {"Naam", 200},
                        {"Nicknaam", 200}});
}
