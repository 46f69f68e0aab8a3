/*
 * Drives the real main window through choosing an archive folder, from a page without an archive,
 * from Setup and across the program's own run. The fixture answers the folder dialog from the
 * queue in folders, so a test fills that queue before it clicks the button. The outcome is read
 * from the window, from the remembered-archive file and from the errors and messages gathered
 * during the test. The pointers in ui belong to one window and are looked up again for each new
 * one.
 */
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/archive_lookup.h"
#include "app/zemlo_index_01.h"
#include "app/zemlo_windows.h"
#include "hostile_texts.h"
#include "main_window_fixture.h"
#include "platform/dialogs.h"

using namespace zemlo;

namespace {

// Choosing the archive from inside the program: started without one, every page says so and
// offers the choice; Setup offers it always.
class ArchiveChoiceTest : public MainWindowTest {
  protected:
    // The base class is set up first, and then the folder dialog gets this fixture's answer. Each
    // request takes one entry from the queue; an empty queue, like an empty entry, stands for a
    // cancelled dialog.
    void SetUp() override {
        MainWindowTest::SetUp();
        set_file_dialog_answer([this](const FileDialogRequest &request) {
            EXPECT_TRUE(request.folders);
            return folders.isEmpty() ? QStringList() : QStringList{folders.takeFirst()};
        });
    }
    void TearDown() override {
        // The answer holds a pointer to this fixture, so it is removed before the fixture is taken
        // down.
        set_file_dialog_answer({});
        MainWindowTest::TearDown();
    }
    // An archive of `count` issues in <test folder>/<name>/zemlo_db/; its folder.
    QString archiveIn(const QString &name, int count) {
        // The database object is local, so it is gone when the function returns and a window opens
        // the file afterwards. The folder returned is the one a user would pick, the parent of
        // zemlo_db.
        fixture::Db db(dir.filePath(name + "/zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        for (int i = 1; i <= count; ++i)
            db.addCover(QString::asprintf("%03d", i), QStringLiteral("Zemlo %1").arg(i),
                        fixture::jpeg());
        return dir.filePath(name);
    }
    QString rememberedFolder() {
        // Read from the file rather than asked of the window, so the tests see what a next start
        // would find. It is empty when nothing has been remembered.
        return read_remembered_archive(remembered_archive_file(programPaths()));
    }
    Tzemlo_index_input &startWithout() {
        // An empty database path means started without an archive. The reference returned is valid
        // only until window is reset or replaced.
        window = std::make_unique<Tzemlo_index_input>(programPaths(), QString());
        window->opener().set_entry_sink(entry_sink);
        ui.find(window.get());
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }
    QStringList folders;
};

TEST_F(ArchiveChoiceTest, WithoutAnArchiveEveryPageSaysSoWithoutErrorsOrLeftovers) {
    Tzemlo_index_input &w = startWithout();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w.archive().cover_count(), 0);
    EXPECT_FALSE(w.archive_field()->isEnabled());
    for (int i = 0; i < ui.pagina->count(); ++i) {
        // Each page has to be the current one before it is examined: isVisible is false for a
        // widget on a hidden page, so the check that the panel shows would fail and the check that
        // the other controls are hidden would prove nothing.
        ui.pagina->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QWidget *tab = ui.pagina->currentWidget();
        const std::string name = tab->objectName().toStdString();
        auto *panel = tab->findChild<QWidget *>(QStringLiteral("geen_archief"));
        // Setup stays usable without an archive, as the choice is made there too, so it must have
        // no such panel.
        if (tab == ui.tab_setup) {
            EXPECT_EQ(panel, nullptr);
            continue;
        }
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_TRUE(panel->isVisible()) << name;
        auto *text = panel->findChild<QLabel *>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_TRUE(text->text().startsWith("Er is geen archief geopend.")) << name;
        // The page's own controls, with their designed texts, are not shown.
        for (QWidget *child : tab->findChildren<QWidget *>()) {
            // Passed over are the panel, what is inside it, and the containers around it, which
            // have to be visible for the panel to show.
            if (child == panel || panel->isAncestorOf(child) || child->isAncestorOf(panel))
                continue;
            EXPECT_FALSE(child->isVisible()) << name << " " << child->objectName().toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(ArchiveChoiceTest, AFolderChosenOnAnEmptyPageOrOnSetupOpensThatArchive) {
    const QString archive = archiveIn("archief", 3);
    QDir(dir.path()).mkpath("leeg");
    struct Case {
        const char *where;
        bool with_archive; // started on another archive
    } cases[] = {{"cover page", false}, {"setup", false}, {"setup", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // The round before left its choice in this file and its message in the list; both are
        // cleared, as the checks below expect nothing remembered and exactly one message.
        QFile::remove(remembered_archive_file(programPaths()));
        messages.clear();
        if (c.with_archive) {
            writeArchive(2);
            start();
        } else {
            startWithout();
        }
        QPushButton *button = nullptr;
        if (std::string(c.where) == "setup") {
            ui.pagina->setCurrentWidget(ui.tab_setup);
            QCoreApplication::processEvents();
            auto *shown = ui.tab_setup->findChild<QLabel *>(QStringLiteral("archief_map"));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text(), c.with_archive ? QDir::toNativeSeparators(dir.path())
                                                    : QStringLiteral("Geen archief geopend"));
            button = ui.tab_setup->findChild<QPushButton *>(QStringLiteral("archief_kiezen"));
        } else {
            // The buttons on the pages and on Setup share one object name, so the search starts at
            // the tab and not at the window.
            button = ui.tab_cover->findChild<QPushButton *>(QStringLiteral("archief_kiezen"));
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Kies archiefmap…");

        // A folder without an archive is told and changes nothing; cancelling neither.
        folders = {dir.filePath("leeg"), QString()};
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(dir.filePath("leeg"))))
            << messages[0].toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->chosen_archive().isEmpty());
        EXPECT_TRUE(rememberedFolder().isEmpty());

        folders = {archive};
        QTest::mouseClick(button, Qt::LeftButton);
        // The window reports the full path of the database in native separators, while the file
        // remembers only the folder that was picked.
        EXPECT_EQ(window->chosen_archive(),
                  QDir::toNativeSeparators(archive + "/zemlo_db/zemlo_db.db"));
        EXPECT_FALSE(window->isVisible()) << "the window makes way for one on that archive";
        EXPECT_EQ(rememberedFolder(), archive) << "and the next start opens it too";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        window.reset();
    }
}

// The archive's folder is a name from outside: Setup shows it as written, however it looks.
TEST_F(ArchiveChoiceTest, SetupShowsTheArchiveFolderAsWritten) {
    for (const hostile::Text &t : hostile::texts()) {
        if (t.text.contains(u'/') || t.text.contains(u'\n') || t.text.size() > 200)
            continue; // no folder's name
        SCOPED_TRACE(t.what);
        const QString folder = archiveIn(t.text, 2);
        // Opened directly on the database, without the dialog: here only the display of the folder
        // matters.
        window =
            std::make_unique<Tzemlo_index_input>(programPaths(), folder + "/zemlo_db/zemlo_db.db");
        ui.find(window.get());
        window->show();
        ui.pagina->setCurrentWidget(ui.tab_setup);
        QCoreApplication::processEvents();
        auto *shown = ui.tab_setup->findChild<QLabel *>(QStringLiteral("archief_map"));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->text().contains(t.text.right(4))) << shown->text().toStdString();
        // The label is judged by its own text format: a name with markup in it must come out as
        // the characters it consists of. The tooltip is checked apart and has to give the whole
        // path.
        EXPECT_TRUE(
            hostile::literal(hostile::shown(shown->text(), shown->textFormat()), shown->text()));
        EXPECT_TRUE(hostile::literal(hostile::shown(shown->toolTip()).trimmed(),
                                     QDir::toNativeSeparators(folder)));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        window.reset();
    }
}

// The program's run: a chosen archive opens in a new main window, with everything read anew.
TEST_F(ArchiveChoiceTest, TheRunGoesOnInAWindowOnTheChosenArchive) {
    const QString archive = archiveIn("archief", 3);
    int seen = 0;
    QStringList databases;
    QList<int> counts;
    QTimer poll;
    poll.setInterval(20);
    // run_main_windows returns only after its last window has closed, so the test acts from this
    // timer, inside the run. The first window gets the click that chooses the archive; the next
    // one is closed, which ends the run with 0.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *w = qobject_cast<Tzemlo_index_input *>(top);
            // A window on the stack may take the place of the one before it.
            if (!w || !w->isVisible() || w->property("seen").toBool()) continue;
            // The mark is set on the window itself, so each window is counted once however often
            // the timer fires.
            w->setProperty("seen", true);
            ++seen;
            // Noted before the click, while the window still has the archive it was opened on:
            // first an empty name and 0 covers, then the chosen database and 3.
            databases << w->archive().DBconnect.DatabaseName;
            counts << w->archive().cover_count();
            if (seen == 1) {
                folders = {archive};
                auto *button = w->findChild<QPushButton *>(QStringLiteral("archief_kiezen"));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                w->close();
            }
        }
    });
    // Started before the run, because nothing after the call below executes until the windows are
    // closed.
    poll.start();
    EXPECT_EQ(run_main_windows(programPaths(), QString()), 0);
    ASSERT_EQ(seen, 2);
    EXPECT_EQ(
        databases,
        QStringList({QString(), QDir::toNativeSeparators(archive + "/zemlo_db/zemlo_db.db")}));
    EXPECT_EQ(counts, QList<int>({0, 3}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
