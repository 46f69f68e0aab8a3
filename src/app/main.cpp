#include <QApplication>

#include "app/globals.h"
#include "app/zemlo_index_01.h"
#include "filter/zemlo_index_03.h"
#include "overview/zemlo_index_02.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemlo Index"));
    Tzemlo_index_input main_window;
    // The other two windows read what the main window's start-up set, so they come after it.
    TIndex_overzicht overview;
    Tfilterform filter;
    main_window.show();
    return app.exec();
}
