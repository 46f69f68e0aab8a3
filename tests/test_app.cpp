/*
 * Drives the main window over SQLite archives built in the test's temporary folder, from good demo
 * data to damaged files. A test lays out its archive and PDF files first and then calls start(),
 * since the window reads them as it opens. Clicks, page changes and resizes then go through the
 * widgets found in `ui`, and the outcome is read back from the archive, the grids or painted
 * pixels. Reports arrive in `errors` and `messages` through the fixture's sinks. Tests that go
 * through several archives remove the zemlo_db folder before they make the next one.
 */
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <memory>

#include "app/zemlo_index_01.h"
#include "covers/cover_gallery.h"
#include "demo_data.h"
#include "grids/index_grid.h"
#include "gui_main.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "platform/error_report.h"

using namespace zemlo;

namespace {

// The start decodes the covers in sight; once they are painted, the screen after them. Scrolled
// down, the covers that come in sight are decoded as they are drawn.
TEST_F(MainWindowTest, StartDecodesTheCoversInSightAndAScreenAhead) {
    demo::DemoOptions options;
    options.pdfs = false;
    // Enough covers to fill several screens, so that decoding a screen or two can be told from
    // decoding everything.
    options.issues = 300;
    options.entries = 300;
    demo::write_demo(dir.path(), options);
    Tzemlo_index_input &w = start();
    QCoreApplication::processEvents();
    ui.zemlogrid->viewport()->repaint();
    // Lists the covers whose cells touch the viewport, partly visible ones included. Cells past
    // the last cover have no index in the archive and are left out.
    const auto in_sight = [&] {
        QList<int> covers;
        const QRect sight = ui.zemlogrid->viewport()->rect();
        for (int row = 0; row < ui.zemlogrid->rowCount(); ++row)
            for (int col = 0; col < ui.zemlogrid->colCount(); ++col) {
                const int index = row * ui.zemlogrid->colCount() + col;
                if (index < archive().cover_count() &&
                    ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(row, col))
                        .intersects(sight))
                    covers << index;
            }
        return covers;
    };
    const QList<int> first = in_sight();
    ASSERT_FALSE(first.isEmpty());
    // With 14 covers in sight, for example, 28 should be decoded; demanding more than 42 in all
    // keeps that figure well away from the total.
    ASSERT_LT(first.size() * 3, archive().cover_count());
    // Checked before waiting: the screen ahead may or may not be decoded by now, but nothing
    // beyond it. The wait below then requires exactly twice the number in sight.
    EXPECT_LE(archive().decoded_cover_count(), first.size() * 2) << "in sight and ahead at most";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return archive().decoded_cover_count() == first.size() * 2; }, 2000))
        << archive().decoded_cover_count() << " of " << first.size() << " in sight";

    // Further down: what comes in sight is drawn from covers decoded for it.
    ui.zemlogrid->verticalScrollBar()->setValue(ui.zemlogrid->verticalScrollBar()->maximum());
    // Paints at once instead of when the event loop gets to it, so the covers at the new position
    // are decoded before they are examined.
    ui.zemlogrid->viewport()->repaint();
    const QList<int> last = in_sight();
    ASSERT_FALSE(last.isEmpty());
    const QImage shot = ui.zemlogrid->viewport()->grab().toImage();
    const QRect cell = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(
        last.first() / ui.zemlogrid->colCount(), last.first() % ui.zemlogrid->colCount()));
    const QPixmap cover = archive().cover_pixmap(last.first());
    ASSERT_FALSE(cover.isNull());
    // The picture starts 3 pixels below the top of its cell and is centred across it. For a cover
    // 150 high, this point lies 78 pixels below the cell's top.
    const QPoint middle(cell.center().x(), cell.top() + 3 + cover.height() / 2);
    // Near the cover's own middle pixel: the rounding of its place may shift it by one.
    const QColor drawn = shot.pixelColor(middle),
                 own = cover.toImage().pixelColor(cover.width() / 2, cover.height() / 2);
    const QColor ground = ui.zemlogrid->palette().color(QPalette::Base);
    // The cover's colour must differ from the background by more than 60 over the three channels.
    // The tolerance of 24 below could then not be met by a cell left blank.
    ASSERT_GT(qAbs(ground.red() - own.red()) + qAbs(ground.green() - own.green()) +
                  qAbs(ground.blue() - own.blue()),
              60)
        << "a point where the cover shows against the ground";
    EXPECT_LE(qAbs(drawn.red() - own.red()) + qAbs(drawn.green() - own.green()) +
                  qAbs(drawn.blue() - own.blue()),
              24)
        << "the cover is drawn";
    EXPECT_LE(archive().decoded_cover_bytes(), archive().CoverMemoryBudget);
    // Closing comes before the last look at the errors, so a report made while closing fails the
    // test too.
    w.close();
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, StartsOnDemoDataWithAllCoversNewestFirst) {
    demo::DemoOptions options;
    options.pdfs = false;
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    Tzemlo_index_input &w = start();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w.windowTitle(), "Zemlo Index Build 0025");
    EXPECT_EQ(ui.pagina->currentWidget(), ui.tab_cover);
    const QStringList captions = {
        "Cover_view", "Zemlo-index (filter)", "Zemlo_index", "Zoek in PDF's", "Tramvelde", "Setup"};
    // An assertion, not an expectation: with another number of pages the loop below would compare
    // the wrong tabs or reach past the captions.
    ASSERT_EQ(ui.pagina->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(ui.pagina->tabText(i), captions[i]);

    EXPECT_EQ(archive().cover_count(), demo.issue_count);
    EXPECT_EQ(archive().issue_name(0), "Zemlo 120");
    EXPECT_TRUE(ui.index_info->text().endsWith("1...120")) << ui.index_info->text().toStdString();
    // Asking for a pixmap decodes the cover if needed, so this goes through all covers and not
    // just those the gallery has drawn.
    int decoded = 0;
    for (int i = 0; i < archive().cover_count(); ++i)
        decoded += archive().cover_pixmap(i).isNull() ? 0 : 1;
    EXPECT_EQ(decoded, archive().cover_count())
        << "every demo cover (bare, with header, PNG) decodes";
    EXPECT_FALSE(archive().author_list().isEmpty());
    EXPECT_FALSE(archive().tag_list().isEmpty());

    const int columns = ui.zemlogrid->width() / 130;
    EXPECT_EQ(ui.zemlogrid->colCount(), columns);
    // Integer division leaves at least one cell empty after the last cover. 120 covers in 7
    // columns give 127 / 7 = 18 rows; in 8 columns they give 128 / 8 = 16, the last of them wholly
    // empty.
    EXPECT_EQ(ui.zemlogrid->rowCount(), (archive().cover_count() + columns) / columns);

    // the gallery reflows with the window
    w.resize(1400, 700);
    // The grid gets its new width from resize events, which have to be delivered before the
    // columns are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.zemlogrid->colCount(), ui.zemlogrid->width() / 130);
    EXPECT_GT(ui.zemlogrid->colCount(), columns);

    const QStringList grid_captions = {"Cover", "deel",         "Pag.",   "Onderwerp",
                                       "Titel", "Beschrijving", "Tag(s)", "Auteur(s)"};
    // Cells are addressed column first. Row 0 holds the captions and row 1 a "-" in every column;
    // entries come after these two rows.
    for (IndexGrid *grid : {ui.data, ui.data1})
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(grid->cell(col, 0), grid_captions[col]);
            EXPECT_EQ(grid->cell(col, 1), "-");
        }
    w.close();
    EXPECT_TRUE(errors.isEmpty());
}

// The boundary lies between 8 and 9 covers: with 8 the range ends in "#", with 9 it ends in the
// number itself.
TEST_F(MainWindowTest, IndexCaptionKeepsHashUpToEightCovers) {
    for (int count : {8, 9}) {
        // The tables of the first pass would still be there when makeIssues runs the schema again,
        // so the whole folder goes first.
        QDir(dir.filePath("zemlo_db")).removeRecursively();
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("Zemlo %1").arg(i);
        makeIssues(names);
        start();
        // Takes everything from the third line of the label on, as sections count from 0.
        const QString last_line = ui.index_info->text().section('\n', 2);
        EXPECT_EQ(last_line, count == 8 ? "    -    Zemlo  1...#" : "    -    Zemlo  1...9");
    }
}

// The archive can change under the running program: each next operation reports what is wrong and
// the program goes on.
TEST_F(MainWindowTest, AnArchiveLockedOrRemovedWhileRunningIsReported) {
    makeIssues({"Zemlo 1", "Zemlo 2"}, true);
    start();
    ASSERT_TRUE(errors.isEmpty());
    {
        // another program holds a write transaction
        fixture::Db writer(dir.filePath("zemlo_db/zemlo_db.db"));
        // An exclusive transaction keeps readers out as well, so merely showing the index page is
        // enough to meet the lock.
        writer.exec("BEGIN EXCLUSIVE; UPDATE zemlo_inhoud SET zemlo_titel = 'x';");
        ui.pagina->setCurrentWidget(ui.tab_filter);
        // Showing the page reads the archive again. The list must hold this one text, so a second
        // report of the same failure would not pass.
        EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"database is locked"}));
        writer.exec("ROLLBACK;");
    }
    errors.clear();
    // Setting the page that is already current changes nothing, so the test goes to another page
    // first to make the index page load again.
    ui.pagina->setCurrentWidget(ui.tab_cover);
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_TRUE(errors.isEmpty()) << "readable again once the lock is gone";
    // The captions, the row of "-" and one entry: makeIssues gives entries to every second issue,
    // here only to Zemlo 2.
    EXPECT_EQ(ui.data->rowCount(), 3);

    // the database file is removed
    ASSERT_TRUE(QFile::remove(dir.filePath("zemlo_db/zemlo_db.db")));
    ui.pagina->setCurrentWidget(ui.tab_cover);
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such table: zemlo_inhoud"}));
    EXPECT_TRUE(errors.value(0).contains("is leeg")) << "made again by opening, empty";
    // The connection must be closed after a failed read too, not only after one that succeeds.
    EXPECT_FALSE(archive().DBconnect.Connected());
    for (int page = 0; page < ui.pagina->count(); ++page)
        ui.pagina->setCurrentIndex(page); // every page can still be visited
}

// A damaged archive: any table or column missing, or every column of another type than the
// program reads. Whatever the damage, every page can be visited; what is missing is reported by
// name, and nothing crashes.
TEST_F(MainWindowTest, MissingOrMistypedTablesAndColumnsAreReported) {
    // The columns the test takes away or overwrites, by table. The id_nr key is not listed, so it
    // stays intact when a table is damaged.
    const QList<QPair<QString, QStringList>> tables = {
        {"zemlo_cover", {"zemlo_id", "zemlo_cover", "zemlo_naam"}},
        {"zemlo_inhoud",
         {"zemlo_id", "zemlo_naam", "zemlo_nr", "zemlo_van", "zemlo_tot", "zemlo_sub",
          "zemlo_titel", "zemlo_desc", "zemlo_tag", "zemlo_auteur"}},
        {"zemlo_auteur", {"zemlo_auteur"}},
        {"zemlo_tag", {"zemlo_tag"}},
        {"zemlo_forum", {"zemlo_nr", "zemlo_persoon", "zemlo_nick"}},
        {"zemlo_day",
         {"zemlo_nr", "zemlo_sd", "zemlo_day_titel", "zemlo_day_persoon", "zemlo_day_nick"}},
    };
    // Builds a sound archive with one row in each table and applies the damage last. Without those
    // rows an UPDATE that changes the types would have nothing to change.
    const auto make = [this](const QString &damage) {
        QDir(dir.filePath("zemlo_db")).removeRecursively();
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        db.addCover("001", "Zemlo 1", fixture::jpeg());
        db.exec("INSERT INTO zemlo_inhoud VALUES (1,'001','Zemlo 1',1,3,5,'a','t','d','&x&','&y&');"
                "INSERT INTO zemlo_auteur (zemlo_auteur) VALUES ('y');"
                "INSERT INTO zemlo_tag (zemlo_tag) VALUES ('x');"
                "INSERT INTO zemlo_forum VALUES (1,'Piet','pp');"
                "INSERT INTO zemlo_day VALUES (1,'Dag','Zon','Piet','p');");
        db.exec(damage);
    };
    // Starts the window on the damaged archive and shows each page, with the inner tabs of the
    // digital page as well, because pages read their tables when shown. Resetting the window at
    // the end leaves none running on the folder that the next case removes.
    const auto visit_every_page = [this](const QString &what) {
        start();
        for (int page = 0; page < ui.pagina->count(); ++page)
            ui.pagina->setCurrentIndex(page);
        ui.pagina->setCurrentWidget(ui.tab_digital);
        for (int tab = 0; tab < ui.pagina_digital->count(); ++tab)
            ui.pagina_digital->setCurrentIndex(tab);
        EXPECT_FALSE(archive().DBconnect.Connected()) << what.toStdString();
        window.reset();
    };
    for (const auto &[table, columns] : tables) {
        // The empty string added at the end stands for the case where the whole table is dropped.
        // Over the six tables this makes 23 missing columns and 6 missing tables.
        const QStringList cases = QStringList(columns) << QString();
        for (const QString &column : cases) {
            // without one column, or (empty) without the whole table
            const bool numbered = table != "zemlo_forum" && table != "zemlo_day";
            QStringList kept = (numbered ? QStringList({"id_nr"}) : QStringList()) + columns;
            kept.removeAll(column);
            // The table is copied without the column and the copy takes over its name. For
            // zemlo_nick in zemlo_forum the copy is made with SELECT zemlo_nr, zemlo_persoon FROM
            // zemlo_forum.
            const QString damage =
                column.isEmpty() ? "DROP TABLE " + table
                                 : QString("CREATE TABLE t2 AS SELECT %1 FROM %2; DROP TABLE %2; "
                                           "ALTER TABLE t2 RENAME TO %2")
                                       .arg(kept.join(", "), table);
            const QString what = table + (column.isEmpty() ? "" : "." + column) + " missing";
            make(damage);
            errors.clear();
            messages.clear();
            visit_every_page(what);
            ASSERT_FALSE(errors.isEmpty()) << what.toStdString();
            // A report about a lost column has to name that column; for a dropped table, the
            // table's name is enough.
            const QString named = column.isEmpty() ? table : column;
            EXPECT_TRUE(errors.join('\n').contains(named))
                << what.toStdString() << ": " << errors.join(" | ").toStdString();
        }
        // every column of another type: a blob, a text, NULL
        for (const char *value : {"x'00ff'", "'tekst'", "NULL"}) {
            // Overwrites all listed columns at once, as in UPDATE zemlo_tag SET zemlo_tag = NULL.
            // A report is not required here, since some values may be readable; the visit must
            // finish with the connection closed.
            QStringList sets;
            for (const QString &column : columns)
                sets << column + " = " + value;
            make("UPDATE " + table + " SET " + sets.join(", "));
            errors.clear();
            visit_every_page(table + " as " + value);
        }
    }
}

TEST_F(MainWindowTest, PdfFoundUnderEitherNameButNotAsFolder) {
    // Listed oldest first, so the program shows them in reverse, starting with the plain "Zemlo"
    // that has no number.
    makeIssues({"Zemlo 12", "Zemlo 13", "Zemlo 14", "Zemlo 15", "Zemlo"});
    // One file carries the issue's name as it stands, the other the number in three digits without
    // a space. Both must count as the issue's PDF.
    touch("Zemlo 12.pdf");
    touch("Zemlo013.pdf");
    // The name is right for Zemlo 15, but it is a folder, so the issue must still be shown as
    // having no PDF.
    QDir(dir.path()).mkdir("Zemlo015.pdf");
    start();
    EXPECT_EQ(issueNames(), QStringList({"Zemlo", "Zemlo 15", "Zemlo 14", "Zemlo 13", "Zemlo 12"}));
    EXPECT_EQ(pdfAvailability(), QVector<bool>({false, false, false, true, true}));

    // In this list the asterisk marks issues without a PDF, and "ALLES" comes before all of them.
    ui.pagina->setCurrentWidget(ui.tab_index);
    QStringList items;
    for (int i = 0; i < ui.lijst_update->count(); ++i)
        items << ui.lijst_update->item(i)->text();
    EXPECT_EQ(items, QStringList({"      ALLES", "  *  Zemlo", "  *  Zemlo 15", "  *  Zemlo 14",
                                  "      Zemlo 13", "      Zemlo 12"}));
}

TEST_F(MainWindowTest, AuthorAndKeywordListsInDutchOrder) {
    makeIssues({"Zemlo 1"});
    {
        // The inner block closes this connection before the program opens the same file.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_auteur (zemlo_auteur) VALUES ('Zon'), ('Éric Peeters'), "
                "('Ölmez'), ('anna'), ('Anna'), ('Erik');"
                "INSERT INTO zemlo_tag (zemlo_tag) VALUES ('Zee'), ('Ètude'), ('ETUDE'), "
                "('Ijsvogel'), ('Ezel'), ('Ûil');");
    }
    start();
    // An accent does not move a letter to the end: "Éric Peeters" comes before "Erik" because c
    // precedes k. Of "anna" and "Anna" a single entry remains, so six rows give five names.
    EXPECT_EQ(archive().author_list(),
              QStringList({"Anna", "Éric Peeters", "Erik", "Ölmez", "Zon"}));
    // "ETUDE" and "Ètude" differ in their accent, so both stay, the one without it first.
    EXPECT_EQ(archive().tag_list(),
              QStringList({"ETUDE", "Ètude", "Ezel", "Ijsvogel", "Ûil", "Zee"}));
}

TEST_F(MainWindowTest, BadDatabaseReachesTheErrorReportAndTheWindowStillOpens) {
    // One way to spoil the archive and what the report must then say. A null `sqlite` means that
    // no SQLite text is looked for at the end of the message.
    struct Case {
        const char *what;
        std::function<void()> prepare;
        const char *dutch, *sqlite; // words of the Dutch message, and SQLite's text after it
    };
    const Case cases[] = {
        {"no zemlo_db folder", [] {}, "kan niet geopend worden", "unable to open database file"},
        {"empty zemlo_db folder", [this] { QDir(dir.path()).mkdir("zemlo_db"); }, "is leeg",
         "no such table: zemlo_cover"},
        {"not a database",
         [this] {
             QDir(dir.path()).mkdir("zemlo_db");
             QFile file(dir.filePath("zemlo_db/zemlo_db.db"));
             // A failed assertion here leaves only the lambda, not the test, which would then go
             // on with whatever was prepared.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(2048, 'z'));
         },
         "is geen database", "file is not a database"},
        {"zero-byte file",
         [this] {
             QDir(dir.path()).mkdir("zemlo_db");
             QFile file(dir.filePath("zemlo_db/zemlo_db.db"));
             // Opening for writing creates the file with nothing in it. SQLite takes a zero-byte
             // file for an empty database, hence the same texts as for the empty folder.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "is leeg", "no such table: zemlo_cover"},
        {"a table replaced by an endless view",
         [this] {
             fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
             // The view has the columns the program asks for but never runs out of rows. Reading
             // it to the end would hang the start, so it has to be refused.
             db.exec("CREATE VIEW zemlo_cover AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                     "SELECT x + 1 FROM c) SELECT x AS id_nr, x AS zemlo_id, NULL AS zemlo_cover, "
                     "'Zemlo' AS zemlo_naam FROM c");
         },
         "geweigerd", "not authorized"},
        {"column missing",
         [this] {
             fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
             db.exec("CREATE TABLE zemlo_cover (id_nr INTEGER PRIMARY KEY, zemlo_id TEXT, "
                     "zemlo_cover BLOB); INSERT INTO zemlo_cover (zemlo_id) VALUES ('1');");
         },
         "kolom \"zemlo_naam\" ontbreekt", nullptr},
        {"a page overwritten with garbage",
         [this] {
             const QString path = dir.filePath("zemlo_db/zemlo_db.db");
             int root = 0, page_size = 0;
             {
                 // The inner block closes the database, so that its pages are in the file before
                 // one of them is overwritten.
                 fixture::Db db(path);
                 db.exec(fixture::kSchema);
                 for (int i = 1; i <= 40; ++i)
                     db.addCover(QString::asprintf("%03d", i), QString("Zemlo %1").arg(i),
                                 fixture::jpeg(110, 150, Qt::red));
                 root = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'zemlo_cover'")
                            .toInt();
                 page_size = db.scalar("PRAGMA page_size").toInt();
             }
             // SQLite numbers pages from 1, so page n begins at (n - 1) * page_size: root page 2
             // with pages of 4096 bytes begins at byte 4096. Opening for reading and writing keeps
             // the rest of the file, which opening for writing alone would truncate.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.seek(qint64(root - 1) * page_size));
             file.write(QByteArray(page_size, '\x5a'));
         },
         "is beschadigd", "database disk image is malformed"},
        {"table zemlo_tag missing",
         [this] {
             fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
             db.exec(QString(fixture::kSchema) + "DROP TABLE zemlo_tag;");
         },
         "geen Zemlo-archief", "no such table: zemlo_tag"},
    };
    // Gives the file's bytes, or "(none)" if it cannot be opened, which marks the cases that start
    // without a database file.
    const auto contents = [this] {
        QFile file(dir.filePath("zemlo_db/zemlo_db.db"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    for (const Case &c : cases) {
        QDir(dir.filePath("zemlo_db")).removeRecursively();
        // Visiting the pages and closing the window in the previous case may have added reports;
        // the count below is for this start alone.
        errors.clear();
        c.prepare();
        // Taken after the damage and before the start, so any byte the program itself changes
        // shows up in the comparison at the end.
        const QByteArray before = contents();
        Tzemlo_index_input &w = start();
        // The report names the file and says in Dutch what is wrong, SQLite's text last.
        ASSERT_EQ(errors.size(), 1) << c.what;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.dutch))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(
            '"' + QDir::toNativeSeparators(dir.filePath("zemlo_db/zemlo_db.db")) + '"'))
            << errors[0].toStdString();
        if (c.sqlite) {
            EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" (SQLite: %1).").arg(c.sqlite)))
                << errors[0].toStdString();
        }
        EXPECT_EQ(ui.pagina->currentWidget(), ui.tab_cover) << c.what;
        EXPECT_EQ(w.geometry().size(), QSize(1019, 689)) << c.what;
        // After a good start this cell holds the caption "Cover"; here the grid has not been
        // filled in.
        EXPECT_EQ(ui.data->cell(0, 0), QString()) << c.what << ": later start-up steps skipped";
        EXPECT_EQ(ui.zemlogrid->colCount(), 0) << c.what;
        EXPECT_FALSE(w.archive().DBconnect.Connected()) << c.what;
        // still usable: every page can be visited
        for (int page = 0; page < ui.pagina->count(); ++page)
            ui.pagina->setCurrentIndex(page);
        w.close();
        // Cases without a file are left out, because opening the database may create an empty one.
        if (before != "(none)") {
            EXPECT_TRUE(contents() == before) << c.what << ": never written";
        }
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("zemlo_db/zemlo_db.db")));
}

TEST_F(MainWindowTest, CoverClickShowsIndexOrSaysThereIsNone) {
    // Shown newest first, so the columns from left to right are Zemlo 3, Zemlo 2 and Zemlo 1.
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"}, true); // only Zemlo 2 has entries
    Tzemlo_index_input &w = start();
    TIndex_overzicht &overview = *w.overview();
    w.resize(1019, 689);
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.zemlogrid->colCount(), 3);
    // With choice 1 a click on a cover asks for its index, not for its PDF.
    w.cover_page()->set_open_cover_type_index(1);

    QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, cellCenter(0, 0));
    // The cover becomes the selected one even though there is no index to show for it.
    EXPECT_EQ(window->cover_page()->selected_cover, 0);
    EXPECT_EQ(messages, QStringList({"GEEN details over index beschikbaar voor: Zemlo 3"}));
    EXPECT_FALSE(overview.isVisible());

    messages.clear();
    QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, cellCenter(1, 0));
    EXPECT_EQ(window->cover_page()->selected_cover, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(overview.isVisible());
    // The issue's name is passed as a parameter next to a fixed WHERE line, so it does not become
    // part of the SQL text.
    EXPECT_EQ(w.cover_page()->index_Query.SQL[1], sql::kWhereNaam);
    EXPECT_EQ(w.cover_page()->index_Query.param("NAAM"), "Zemlo 2");
    EXPECT_FALSE(w.archive().DBconnect.Connected());

    // a cell past the last cover does nothing
    overview.hide();
    // Three covers in three columns give (3 + 3) / 3 = 2 rows, so the second row exists but is
    // empty. The selection must stay on cover 1.
    QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, cellCenter(0, 1));
    EXPECT_EQ(window->cover_page()->selected_cover, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, PointerShowsWhereACoverOpensItsPdf) {
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"});
    touch("Zemlo003.pdf");
    Tzemlo_index_input &w = start();
    QWidget *viewport = ui.zemlogrid->viewport();
    struct Case {
        int mode, col, row;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {0, 0, 0, Qt::PointingHandCursor}, // Zemlo 3 has its PDF
        {0, 1, 0, Qt::ArrowCursor},        // Zemlo 2 has none
        {1, 0, 0, Qt::ArrowCursor},        // "Toon index " never opens the PDF
        {0, 0, 1, Qt::BlankCursor},        // past the last cover
    };
    for (const Case &c : cases) {
        // The mode is set before the pointer moves, because the move is what makes the grid choose
        // its cursor.
        w.cover_page()->set_open_cover_type_index(c.mode);
        moveTo(viewport, cellCenter(c.col, c.row));
        EXPECT_EQ(viewport->cursor().shape(), c.cursor) << c.mode << c.col << c.row;
    }
}

TEST_F(MainWindowTest, CoverIsDrawnCentredWithItsCaptionBelow) {
    makeIssues({"Zemlo 1"});
    start();
    const QRect cell = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, 0));
    // A single cover gets a single column as wide as the grid. In such a cell, a picture placed at
    // the left or right lies far from the centre.
    ASSERT_GT(cell.width(), 3 * 110) << "a cell wide enough to tell placements apart";
    const QImage shot = ui.zemlogrid->viewport()->grab().toImage();
    // The limits leave room for the slight colour shifts of JPEG compression.
    const auto red = [&](QPoint p) {
        const QColor c = shot.pixelColor(p);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // the 110 x 150 cover: centred across the cell, 3 pixels below its top
    const QRect cover(cell.left() + (cell.width() - 110) / 2, cell.top() + 3, 110, 150);
    // QRect corners are the last pixels inside, so the right edge is left + 109 and the bottom top
    // + 149. One diagonal step outward from each must already be off the picture, which fixes both
    // place and size.
    const QPoint corners[] = {cover.topLeft(), cover.topRight(), cover.bottomLeft(),
                              cover.bottomRight()};
    const QPoint outward[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(red(corners[i])) << "corner " << i;
        EXPECT_FALSE(red(corners[i] + outward[i])) << "beyond corner " << i;
    }
    // something dark (the caption) is written between the picture and the cell's bottom
    bool caption = false;
    // Skips a few pixels below the picture and above the cell's bottom, so that neither edge can
    // pass for the caption.
    for (int y = cover.bottom() + 3; y < cell.bottom() - 4; ++y)
        for (int x = cover.left(); x <= cover.right(); ++x)
            caption = caption || shot.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(caption);
}

// Writes down the text a painter is asked to write, as it would appear.
class TextRecorder : public QPaintDevice {
  public:
    QStringList texts;
    QPaintEngine *paintEngine() const override { return &engine_; }

  protected:
    // Describes a surface of 2000 by 2000 pixels at 96 dots per inch: 2000 / 96 * 25.4 is about
    // 530 millimetres. The default answer of 96 covers the resolution queries and has to agree
    // with that.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 530;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 96;
        }
    }

  private:
    // Accepts everything a painter sends and keeps only the text. It claims all features, so that
    // the painter passes its work on instead of emulating what an engine lacks.
    class Engine : public QPaintEngine {
      public:
        explicit Engine(QStringList *texts) : QPaintEngine(AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override {
            *texts_ << item.text();
        }
        Type type() const override { return User; }

      private:
        QStringList *texts_;
    };
    // Mutable because paintEngine() is const but must return an engine that can be changed. It
    // writes into `texts` of the same recorder.
    mutable Engine engine_{&texts};
};

TEST_F(MainWindowTest, CaptionMarksACoverWithoutItsPdf) {
    makeIssues({"Zemlo 1", "Zemlo 2"});
    touch("Zemlo001.pdf");
    start();
    ASSERT_EQ(ui.zemlogrid->colCount(), 2);
    const struct {
        int col;
        QString caption;
    } cases[] = {{0, "* Zemlo 2"}, {1, "  Zemlo 1"}}; // newest first; only Zemlo 1 has its PDF
    for (const auto &c : cases) {
        TextRecorder recorder;
        {
            // The block ends the painter before the recorder is read and destroyed; a paint device
            // must outlive its painter.
            QPainter painter(&recorder);
            ui.zemlogrid->drawCell(c.col, 0,
                                   ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, c.col)),
                                   painter);
        }
        // A caption may reach the engine in several pieces, so they are joined before comparing.
        EXPECT_EQ(recorder.texts.join(QString()), c.caption);
    }
}

TEST_F(MainWindowTest, ALongCaptionStaysInItsCell) {
    // Far wider than any column, and the older of the two, so it is drawn in column 1.
    makeIssues({"Zemlo " + QString(300, u'W'), "Zemlo 2"});
    start();
    ASSERT_EQ(ui.zemlogrid->colCount(), 2);
    // The long name's cell drawn alone, on white: its caption must not reach the cell beside it.
    const QRect cell = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, 1));
    // As large as the whole viewport, so text that runs out of the cell lands on the image and is
    // counted.
    QImage image(ui.zemlogrid->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ui.zemlogrid->drawCell(1, 0, cell, painter);
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                ++(cell.contains(x, y) ? inside : outside);
    // Without this, a caption that is not drawn at all would also leave nothing outside the cell.
    EXPECT_GT(inside, 0) << "the caption is written";
    EXPECT_EQ(outside, 0);
}

// As many columns of 130 pixels as the grid is wide, at most one per cover; the columns share
// the width beside the scroll bar, so none is cut off.
TEST_F(MainWindowTest, GalleryColumnsFollowTheGridWidth) {
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Zemlo %1").arg(i);
    makeIssues(names);
    start();
    CoverGrid *grid = ui.zemlogrid;
    struct Case {
        int width, columns, rows;
    };
    // Rows are (12 + columns) / columns in whole numbers: 3 columns give 15 / 3 = 5, and 5 give 17
    // / 5 = 3. At 1820 pixels there is room for 14 columns, but 12 covers limit it to 12.
    const Case cases[] = {
        {520, 4, 4},   // 12 covers fill 3 rows; the fourth stays empty
        {535, 4, 4},   // the scroll bar takes its share of the same four columns
        {519, 3, 5},   // a pixel short of four columns
        {649, 4, 4},   // a pixel short of five
        {650, 5, 3},   // five of exactly 130
        {260, 2, 7},   // two, the last of seven rows empty
        {1820, 12, 2}, // never more columns than covers
    };
    // Counts the widths at which the scroll bar is visible; only there does the check on the last
    // column test that the bar's width was taken off.
    int with_scroll_bar = 0;
    for (const Case &c : cases) {
        grid->setFixedWidth(c.width); // the window cannot be made that narrow
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->width(), c.width);
        EXPECT_EQ(grid->colCount(), c.columns) << c.width;
        EXPECT_EQ(grid->rowCount(), c.rows) << c.width;
        const QRect last = grid->visualRect(grid->model()->index(0, grid->colCount() - 1));
        EXPECT_LT(last.right(), grid->viewport()->width()) << c.width << ": last column cut off";
        // 110 pixels is the width of the cover picture, so a narrower column would cut into it.
        EXPECT_GE(last.width(), 110) << c.width << ": a cover fits its column";
        with_scroll_bar += grid->verticalScrollBar()->isVisible() ? 1 : 0;
    }
    EXPECT_GT(with_scroll_bar, 0) << "the cases include a shown scroll bar";
}

TEST_F(MainWindowTest, PdfChoiceShowsAndHidesThePdfControls) {
    makeIssues({"Zemlo 1"});
    start();
    // A text the test can recognise afterwards: hiding and showing the controls must not clear the
    // field.
    ui.pdfplaats->setText("keep me");
    const QList<QWidget *> controls = {ui.setup_panel, ui.aanpas, ui.test_pdf_reader,
                                       ui.test_pdf_reader_pagina, ui.open_cover_type};
    ui.pagina->setCurrentWidget(ui.tab_setup);
    // isHidden() tells whether a control itself was hidden, whatever the state of the page around
    // it.
    for (QWidget *c : controls)
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    ui.pdf_nok->click();
    for (QWidget *c : controls)
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    ui.pdf_ok->click();
    for (QWidget *c : controls)
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_EQ(ui.pdfplaats->text(), "keep me");
}

} // namespace
