#include <QApplication>

#include "app/zemlo_index_01.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemlo Index"));
    // It makes the overview and filter windows after its own start-up.
    Tzemlo_index_input main_window;
    main_window.show();
    return app.exec();
}
