#pragma once
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "covers/cover_page.h"
#include "db/sql_lines.h"
#include "fixture_db.h"
#include "forum/forum_page.h"
#include "grids/index_page.h"
#include "gui_main.h"
#include "main_controls.h"
#include "pdf/pdf_open.h"
#include "pdf/setup_page.h"
#include "platform/error_report.h"

using namespace zemlo;

// Press, release, double click, release: what a user's double click delivers.
inline void double_click(QWidget *widget, const QPoint &pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &dbl);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Each test runs in its own program folder (bin/ with par/) that is also the working directory.
// Right-clicks `at` in `viewport`; in the menu that opens, lists what it offers (" (uit)" after
// an item that is off) and chooses item `choice` with the keyboard, or leaves with Escape (< 0).
inline QStringList chooseFromContextMenu(QWidget *viewport, QPoint at, int choice) {
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction *action : menu->actions())
            offered << action->text() + (action->isEnabled() ? "" : " (uit)");
        if (choice < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i <= choice; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &click);
    return offered;
}

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        old_cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QDir(dir.path()).mkpath("bin/par");
        set_error_sink([this](const QString &m) { errors << m; });
        set_message_sink([this](const QString &m) { messages << m; });
    }
    void TearDown() override {
        window.reset();
        set_error_sink({});
        set_message_sink({});
        QDir::setCurrent(old_cwd);
    }

    Archive &archive() { return window->archive(); }
    // The PDF settings as a choice on the page Setup sets them.
    void setReader(const QString &path) { archive().settings().set_reader(path, path); }
    void setPdfFolder(const QString &folder) { archive().settings().set_folder(folder, folder); }
    QStringList issueNames() {
        QStringList names;
        for (const Issue &issue : archive().issues())
            names << issue.name;
        return names;
    }
    QVector<bool> pdfAvailability() {
        QVector<bool> available;
        for (const Issue &issue : archive().issues())
            available << issue.pdf_available;
        return available;
    }
    // Says which issues have their PDF, whatever the folder holds.
    void setPdfAvailability(const QVector<bool> &available) {
        QVector<Issue> issues = archive().issues();
        for (int i = 0; i < issues.size() && i < available.size(); ++i)
            issues[i].pdf_available = available[i];
        archive().set_issues(issues);
    }

    // The program's folders as a program in bin/ of the test's folder has them.
    ProgramPaths programPaths() const { return program_paths(dir.filePath("bin/zemlo_index")); }

    Tzemlo_index_input &start() {
        window = std::make_unique<Tzemlo_index_input>(programPaths(), sql::kDatabaseName);
        window->opener().set_entry_sink(entry_sink);
        ui.find(window.get());
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    // The archive's database: its tables, and issues "Zemlo 1" to "Zemlo <count>" (ids "001",
    // ...) with a cover each, the last the newest; `sql` runs after them.
    void writeArchive(int count, const QString &sql = {}) {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        for (int i = 1; i <= count; ++i)
            db.addCover(QString::asprintf("%03d", i), QStringLiteral("Zemlo %1").arg(i),
                        fixture::jpeg());
        if (!sql.isEmpty()) db.exec(sql);
    }

    // Issues oldest first; the last one is the newest.
    void makeIssues(const QStringList &names, bool with_entries = false) {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        for (int i = 0; i < names.size(); ++i) {
            const QString id = QString::asprintf("%03d", i + 1);
            db.addCover(id, names[i], fixture::jpeg());
            if (with_entries && i % 2 == 1)
                db.exec(QStringLiteral("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                                       "zemlo_van, zemlo_tot) VALUES ('%1', '%2', %3, 3, 0)")
                            .arg(id, names[i])
                            .arg(i));
        }
    }

    void touch(const QString &name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void moveTo(QWidget *viewport, QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }

    QPoint cellCenter(int col, int row) {
        return ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(row, col)).center();
    }

    // Entries chosen in a grid come here instead of opening their PDFs, from the next start on
    // and in the window that runs now.
    void sinkEntries(std::function<void(const QString &issue_name, const QString &page)> sink) {
        entry_sink = std::move(sink);
        if (window) window->opener().set_entry_sink(entry_sink);
    }
    std::function<void(const QString &, const QString &)> entry_sink;

    QTemporaryDir dir;
    QString old_cwd;
    QStringList errors, messages;
    std::unique_ptr<Tzemlo_index_input> window;
    MainControls ui;
};
