/*
 * Writes a fresh archive around each hostile text, opens the window on it and checks that the text
 * comes out literally at each place looked at. The text sits in the names of the two newest
 * magazines and in the single index entry inserted, so tool tips, caption, message box and grid
 * all have to show it. The previous window must be gone before its files are removed, and the new
 * archive complete before start().
 */
#include <QLabel>

#include "covers/cover_gallery.h"
#include "grids/index_grid.h"
#include "hostile_texts.h"
#include "main_window_fixture.h"

using namespace zemlo;

namespace {

// The magazines' names and every field of an entry come from the archive: the covers' tool tips,
// the caption naming the newest number, the index grid's tool tips and the message about a number
// without an index show them as written.
TEST_F(MainWindowTest, OutsideTextOfTheArchiveIsShownAsWritten) {
    for (const hostile::Text &t : hostile::texts()) {
        SCOPED_TRACE(t.what);
        window.reset();
        QDir(dir.filePath("zemlo_db")).removeRecursively();
        const QString newest = "Zemlo " + t.text, bare = "Zemlo 9 " + t.text;
        {
            fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
            db.exec(fixture::kSchema);
            for (int i = 1; i <= 8; ++i)
                db.addCover(QString::asprintf("%03d", i), QStringLiteral("Zemlo %1").arg(i),
                            fixture::jpeg());
            db.addCover("009", bare, fixture::jpeg());
            db.addCover("010", newest, fixture::jpeg());
            // List fields hold their items between ampersands: the first is added here and the SQL
            // appends the last, so x is stored as &x&.
            const QString field = fixture::quoted(t.text), list = fixture::quoted('&' + t.text);
            db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, "
                    "zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) "
                    "VALUES ('010', " +
                    fixture::quoted(newest) + ", 1, 3, 0, " + field + ", " + field + ", " + field +
                    ", " + list + " || '&', " + list + " || '&')");
        }
        start();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // The newest number comes first: cover 0 is id 010, cover 1 is id 009. The latter gets no
        // index entry, so clicking it further on brings up the message.
        ASSERT_EQ(archive().issue_name(1), bare);

        QAbstractItemModel *covers = ui.zemlogrid->model();
        const int columns = ui.zemlogrid->colCount();
        for (int i : {0, 1}) {
            const QString tip =
                covers->data(covers->index(i / columns, i % columns), Qt::ToolTipRole).toString();
            EXPECT_TRUE(hostile::literal(hostile::shown(tip),
                                         archive().issue_name(i) + " \u2013 geen PDF beschikbaar"));
        }
        EXPECT_EQ(ui.index_info->textFormat(), Qt::PlainText);
        EXPECT_TRUE(hostile::shows_within(ui.index_info->text(), ui.index_info->textFormat(),
                                          newest.mid(6, 255)));

        window->cover_page()->set_open_cover_type_index(1);
        // Covers are counted row by row: with four columns cover 1 lies at row 0, column 1.
        const QRect cover = ui.zemlogrid->visualRect(covers->index(1 / columns, 1 % columns));
        const hostile::Box box = hostile::next_box([&] {
            QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, cover.center());
        });
        // Later errors go into the list that the last check of this round expects to be empty.
        set_error_sink([this](const QString &m) { errors << m; });
        set_message_sink([this](const QString &m) { messages << m; });
        ASSERT_TRUE(box.shown);
        EXPECT_TRUE(hostile::shows_within(box.text, box.format, bare));

        ui.pagina->setCurrentWidget(ui.tab_filter);
        QCoreApplication::processEvents();
        QAbstractItemModel *index = ui.data->model();
        int outside = 0;
        for (int row = 0; row < index->rowCount(); ++row)
            for (int col = 0; col < index->columnCount(); ++col) {
                const QString text = index->data(index->index(row, col)).toString();
                if (text.trimmed().isEmpty()) continue;
                const QString tip = index->data(index->index(row, col), Qt::ToolTipRole).toString();
                EXPECT_TRUE(hostile::literal(hostile::shown(tip), text)) << row << "," << col;
                // Ten characters are enough to count a cell, so a line break or cut further on
                // does not matter. Without the count the loop would also pass on a grid that lacks
                // the text.
                outside += text.contains(t.text.left(10));
            }
        EXPECT_GE(outside, 3) << "subject, title and description";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

} // namespace
