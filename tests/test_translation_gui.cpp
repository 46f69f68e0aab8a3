// Every text the program shows goes through Qt's translation system, so a translator's
// corrections reach the screen. A translator that marks each text it is asked for shows it: with
// it installed, each text a user reads carries the marks, and only data goes without.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDevice>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <functional>

#include "app/archive_lookup.h"
#include "archive/pdf_names.h"
#include "archive/settings_format.h"
#include "demo_data.h"
#include "filter/filter_logic.h"
#include "filter/zemlo_index_03.h"
#include "fulltext/fulltext_page.h"
#include "fulltext/page_text.h"
#include "fulltext/text_index.h"
#include "hostile_texts.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "pdf/pdf_open.h"
#include "translation_file.h"
#include "viewer/pdf_viewer.h"
#include "viewer/viewer_logic.h"

namespace {

constexpr QChar kOpen(0x27E6), kClose(0x27E7); // ⟦ ⟧

// Marks every text it is asked for, and keeps those of the program's own that the .ts does not
// offer a translator: a context that differs from the one lupdate saw (a class in a namespace,
// a table's text translated under another name) would leave the translation unused.
class MarkingTranslator : public QTranslator {
  public:
    MarkingTranslator() {
        for (const TsMessage &m : read_ts_file(QStringLiteral(ZEMLO_TS_FILE)))
            if (!m.gone) offered_.insert(m.context + u'\n' + m.source);
    }
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (!source || !*source) return {};
        const QString where = QString::fromUtf8(context);
        // Qt's own texts (QMessageBox, QPlatformTheme ...) and the tests' own.
        const bool program = !where.startsWith(u'Q') && where != QStringLiteral("Test");
        const QString text = QString::fromUtf8(source);
        if (program && !offered_.contains(where + u'\n' + text))
            not_offered_ << where + ": " + text;
        return kOpen + text + kClose;
    }
    bool isEmpty() const override { return false; }
    QStringList not_offered() const { return not_offered_; }

  private:
    QSet<QString> offered_;
    mutable QStringList not_offered_;
};

// Every letter lies between marks: nothing of the text went around the translator.
bool all_marked(const QString &text) {
    int depth = 0;
    bool marked = false;
    for (QChar c : text) {
        if (c == kOpen) {
            ++depth;
            marked = true;
        } else if (c == kClose) {
            --depth;
        } else if (depth <= 0 && c.isLetter()) {
            return false;
        }
    }
    return marked;
}

bool has_letters(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

TEST(MarkCheck, TellsAWrappedTextFromOneThatWentAround) {
    const struct {
        QString text;
        bool marked;
    } cases[] = {
        {"⟦Titel⟧", true},
        {"12⟦ artikels⟧", true},
        {"⟦%1 van %2 voor \"⟦portret⟧\"⟧", true},
        {"⟦Zoek:⟧ ⟦titel⟧", true},
        {"Titel", false},
        {"", false},
        {"⟦Zoek:⟧ titel", false},
        {"titel ⟦Zoek:⟧", false},
        {"⟦a⟧⟧b", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(all_marked(c.text), c.marked) << c.text.toStdString();
}

// The texts a user reads on a window and its controls: window titles, labels, buttons, group
// titles, tab texts, tool tips, placeholder texts, actions, column titles, fixed list items.
class ShownTexts {
  public:
    // Controls that show only data (issue names), by object name.
    QStringList data_only;

    void read(const QWidget *root) {
        QList<const QWidget *> widgets{root};
        for (const QWidget *w : root->findChildren<QWidget *>())
            widgets << w;
        for (const QWidget *w : widgets)
            if (!is_data_only(w)) read_widget(w);
    }

    void add(const QString &where, const QString &text) {
        if (has_letters(text) && !all_marked(text)) unmarked_ << where + ": " + text;
        if (has_letters(text)) ++read_;
    }

    QStringList unmarked() const { return unmarked_; }
    QStringList translated_values() const { return translated_values_; }
    int read_count() const { return read_; }

  private:
    bool is_data_only(const QWidget *w) const { return data_only.contains(w->objectName()); }

    void read_widget(const QWidget *w) {
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromUtf8(w->metaObject()->className())
                                 : w->objectName();
        // Style sheets and the values in edit fields (the reader's templates, a font size) are
        // no texts: translated, they would break the style or reach the settings files.
        if (w->styleSheet().contains(kOpen)) translated_values_ << name + " style sheet";
        if (auto *edit = qobject_cast<const QLineEdit *>(w); edit && edit->text().contains(kOpen))
            translated_values_ << name + ": " + edit->text();
        if (w->isWindow()) add(name + " title", w->windowTitle());
        add(name + " tool tip", w->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(w)) add(name, label->text());
        if (auto *button = qobject_cast<const QAbstractButton *>(w)) add(name, button->text());
        if (auto *group = qobject_cast<const QGroupBox *>(w)) add(name, group->title());
        if (auto *edit = qobject_cast<const QLineEdit *>(w))
            add(name + " placeholder", edit->placeholderText());
        if (auto *edit = qobject_cast<const QPlainTextEdit *>(w))
            add(name + " placeholder", edit->placeholderText());
        if (auto *combo = qobject_cast<const QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(name + " item", combo->itemText(i));
        if (auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(name + " tab", tabs->tabText(i));
                add(name + " tab tool tip", tabs->tabToolTip(i));
            }
        }
        if (auto *table = qobject_cast<const QTableView *>(w);
            table && !table->horizontalHeader()->isHidden() && table->model()) {
            for (int col = 0; col < table->model()->columnCount(); ++col)
                add(name + " column",
                    table->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
        }
        for (const QAction *action : w->actions()) {
            add(name + " action", action->text());
            add(name + " action tool tip", action->toolTip());
        }
    }

    QStringList unmarked_, translated_values_;
    int read_ = 0;
};

QString joined(const QStringList &texts) {
    return texts.join(QStringLiteral("\n  "));
}

// The main window and the windows it makes, on a demo archive with PDFs, all built after the
// marking translator was installed.
class TranslatedWindowsTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QCoreApplication::installTranslator(&marks);
        demo::DemoOptions options;
        options.issues = 12;
        options.specials = 1;
        options.pdf_pages = 4; // enough to open one at page 2
        demo_ = demo::write_demo(dir.path(), options);
        demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo_.pdf_folder, true);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        QCoreApplication::removeTranslator(&marks);
        EXPECT_TRUE(marks.not_offered().isEmpty())
            << "asked for, not in the .ts:\n  " << joined(marks.not_offered()).toStdString();
    }

    MarkingTranslator marks;
    demo::DemoResult demo_;
};

TEST_F(TranslatedWindowsTest, EveryPageOfTheMainWindowShowsTranslatedTexts) {
    start();
    // The order buttons show the first and last issue's names once their page was filled.
    const QStringList kOrderButtons = {"rdknop_asc", "rdknop_desc"};
    const struct {
        const char *page;
        QWidget *tab;
        QWidget *inner_tab;
        QStringList data_only;
    } pages[] = {
        {"covers", ui.tab_cover, nullptr, {}},
        {"index with filter", ui.tab_filter, nullptr, kOrderButtons},
        {"index per issue", ui.tab_index, nullptr, kOrderButtons},
        {"forum", ui.tab_digital, ui.tab_forum, kOrderButtons},
        {"shooting days", ui.tab_digital, ui.tab_day, kOrderButtons},
        {"search in the PDFs", window->findChild<QWidget *>("tab_fulltext"), nullptr,
         kOrderButtons},
        {"setup", ui.tab_setup, nullptr, kOrderButtons},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.page);
        ui.pagina->setCurrentWidget(p.tab);
        if (p.inner_tab) ui.pagina_digital->setCurrentWidget(p.inner_tab);
        QCoreApplication::processEvents();
        ShownTexts shown;
        // Setup shows the archive's folder, on every page as the tabs are all read.
        shown.data_only = p.data_only + QStringList{QStringLiteral("archief_map")};
        shown.read(window.get());
        shown.add("status count", window->findChild<QLabel *>("status_count")->text());
        // The issue list's first item among the issues.
        if (p.tab == ui.tab_index) {
            ASSERT_GT(ui.lijst_update->count(), 1);
            shown.add("lijst_update", ui.lijst_update->item(0)->text());
        }
        EXPECT_GT(shown.read_count(), 20);
        EXPECT_TRUE(shown.unmarked().isEmpty()) << joined(shown.unmarked()).toStdString();
        EXPECT_TRUE(shown.translated_values().isEmpty())
            << joined(shown.translated_values()).toStdString();
        EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
    }
    // A fixed text among data: the covers' tool tips.
    const QString tip = hostile::shown(
        ui.zemlogrid->model()->index(0, 0).data(Qt::ToolTipRole).toString()); // name + state
    EXPECT_TRUE(tip.contains(kOpen) && tip.endsWith(kClose)) << tip.toStdString();
}

TEST_F(TranslatedWindowsTest, TheOtherWindowsShowTranslatedTexts) {
    Tzemlo_index_input &w = start();
    const QString issue = demo_.issues_with_pdf.last();
    w.overview()->show_issue(archive().issue_index(issue));
    w.filter_window()->show();
    PdfViewer viewer(archive());
    viewer.open_pdf(demo_.pdf_folder + pdf_file_name(issue), issue, 1);
    QCoreApplication::processEvents();
    ASSERT_GT(viewer.page_count(), 0) << "the PDF is shown";
    const std::pair<const char *, QWidget *> windows[] = {
        {"overview", w.overview()}, {"filter", w.filter_window()}, {"PDF view", &viewer}};
    for (const auto &[name, shown_window] : windows) {
        SCOPED_TRACE(name);
        ShownTexts shown;
        shown.read(shown_window);
        EXPECT_GT(shown.read_count(), 5);
        EXPECT_TRUE(shown.unmarked().isEmpty()) << joined(shown.unmarked()).toStdString();
        EXPECT_TRUE(shown.translated_values().isEmpty())
            << joined(shown.translated_values()).toStdString();
    }
    // The filter's summary before anything was added: its captions alone.
    for (const QString &line :
         w.filter_window()->findChild<QPlainTextEdit *>("Memo_filter")->toPlainText().split('\n'))
        EXPECT_TRUE(all_marked(line)) << line.toStdString();
    w.filter_window()->hide();
    w.overview()->hide();
    EXPECT_TRUE(errors.isEmpty()) << joined(errors).toStdString();
}

// What the program asks and tells in boxes and menus of its own.
TEST_F(TranslatedWindowsTest, MessagesQuestionsAndMenusShowTranslatedTexts) {
    start();
    set_error_sink({});
    set_message_sink({});
    QStringList read;
    const auto read_box = [&read] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            read << "no box";
            return;
        }
        read << box->windowTitle() << box->informativeText();
        for (QAbstractButton *button : box->buttons())
            read << button->text();
        // The default is "Doorgaan" in the error report: the test goes on.
        (box->defaultButton() ? box->defaultButton() : box->buttons().first())->click();
    };
    const std::function<void()> shown[] = {
        [] { report_error(QCoreApplication::translate("Test", "iets")); },
        [] { show_message(QCoreApplication::translate("Test", "iets")); },
        [] { ask_choice(QCoreApplication::translate("Test", "iets"), no_archive_answers()); },
    };
    for (const auto &show : shown) {
        QTimer::singleShot(0, read_box);
        show();
    }
    // The menu of a right click on an index entry.
    ui.pagina->setCurrentWidget(ui.tab_filter);
    QTimer::singleShot(0, [&read] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            read << "no menu";
            return;
        }
        for (QAction *action : menu->actions())
            read << action->text();
        menu->close();
    });
    const QPoint at = ui.data->visualRect(ui.data->model()->index(1, 4)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, ui.data->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(ui.data->viewport(), &click);

    ShownTexts texts;
    for (const QString &text : read)
        texts.add(QStringLiteral("box or menu"), text);
    EXPECT_GE(texts.read_count(), 12);
    EXPECT_TRUE(texts.unmarked().isEmpty()) << joined(texts.unmarked()).toStdString();
}

// What the pages and windows tell after a click: messages and the status bar.
TEST_F(TranslatedWindowsTest, WhatThePagesTellIsTranslated) {
    Tzemlo_index_input &w = start();
    const QString issue = demo_.issues_with_pdf.last();
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"setup saved", [&] { ui.bewaarsetup->click(); }},
        {"an empty filter tested", [&] { w.filter_window()->test_sqlClick(); }},
        {"a PDF opened", [&] { window->opener().get_pdf(issue, QStringLiteral("2")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        w.statusBar()->clearMessage();
        c.act();
        ShownTexts told;
        for (const QString &text : messages + errors)
            told.add(QStringLiteral("message"), text);
        told.add(QStringLiteral("status bar"), w.statusBar()->currentMessage());
        EXPECT_EQ(told.read_count(), 1);
        EXPECT_TRUE(told.unmarked().isEmpty()) << joined(told.unmarked()).toStdString();
    }
}

// Texts of the logic below the windows that reach the screen in messages and captions.
TEST_F(TranslatedWindowsTest, TheLogicsMessagesAreTranslated) {
    const QString missing = dir.filePath("1/2.def"); // no letters of its own
    const auto thrown = [](const std::function<void()> &throwing) {
        try {
            throwing();
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("nothing thrown");
    };
    const struct {
        const char *what;
        std::function<QString()> text;
    } cases[] = {
        {"a file error", [] { return file_error_text(QFileDevice::ReadError, {}); }},
        {"a system's file error",
         [] { return file_error_text(QFileDevice::WriteError, qt_error_string(ENOSPC)); }},
        {"a program that cannot start", [] { return process_error_text(QStringLiteral("?")); }},
        {"an incomplete settings file", [&] { return thrown([] { settings_line({}, 3); }); }},
        {"a number that is none",
         [&] { return thrown([] { settings_int(QStringLiteral("1,5"), 0); }); }},
        {"an unreadable settings file",
         [&] { return thrown([&] { read_settings_file(missing); }); }},
        {"a PDF reader that cannot start",
         [&] {
             return thrown(
                 [&] { start_pdf_reader(dir.filePath("9"), dir.filePath("1.pdf"), {}, {}, {}); });
         }},
        {"a damaged PDF", [&] { return pdf_problem_message(PdfProblem::Damaged, missing); }},
        {"the view's title", [] { return viewer_title(QStringLiteral("1"), 1, 2); }},
        {"no hits", [] { return search_status_text(0, -1); }},
        {"hits", [] { return search_status_text(3, 1); }},
        {"a damaged filter",
         [] { return filter::build_where_line(QStringLiteral("[a"), {}, {}, {}).message; }},
        {"an empty filter", [] { return filter::build_where_line({}, {}, {}, {}).message; }},
        {"the filter's summary", [] { return filter::default_summary().join(u' '); }},
        {"no archive", [] { return no_archive_text({}); }},
        {"a PDF whose text cannot be read",
         [] { return fulltext::text_problem_reason(fulltext::TextProblem::Encrypted); }},
        {"a reader that takes too long",
         [] { return fulltext::text_problem_reason(fulltext::TextProblem::TimedOut, 60000); }},
        {"nothing to search for", [] { return fulltext::fts_query(QStringLiteral("-a")).problem; }},
        {"a file that is no text index",
         [&] {
             QFile junk(dir.filePath("1.db"));
             junk.open(QIODevice::WriteOnly);
             junk.write(QByteArray(64, '9'));
             junk.close();
             return thrown([&] { fulltext::TextIndex index(junk.fileName()); });
         }},
        {"the hits counted", [] { return fulltext_count_text(1, 2, 3); }},
    };
    for (const auto &c : cases) {
        const QString text = c.text();
        EXPECT_TRUE(all_marked(text)) << c.what << ": " << text.toStdString();
    }
}

} // namespace
