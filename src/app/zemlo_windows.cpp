/*
 * Runs one main window after another: each is built on one database, runs the event loop and is
 * destroyed before the next is made.
 */
#include "app/zemlo_windows.h"

#include <QApplication>

#include "app/zemlo_index_01.h"

namespace zemlo {

int run_main_windows(const ProgramPaths &paths, QString database) {
    for (;;) {
        QString next;
        int result = 0;
        {
            Tzemlo_index_input main_window(paths, database);
            main_window.show();
            result = QApplication::exec();
            // Copied while the window still exists, since the block's end destroys its owner.
            next = main_window.chosen_archive();
        }
        if (next.isEmpty()) return result;
        database = next;
    }
}

} // namespace zemlo
