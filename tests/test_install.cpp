/*
 * Checks how the program picks its archive, where its settings and indexes live, which Dutch texts
 * it shows and how it answers a command line. The archive and settings tests share a fixture that
 * builds real folders in a temporary directory; two fixtures on top of it swap process-wide state
 * (answer hooks, an error sink, environment variables) in SetUp and put it back in TearDown. The
 * dialog tests install the Dutch translations into the running application, where they stay, so
 * their order matters. The last tests start the built program as a child process or call its
 * argument reader directly, and compare the manual page with the help text.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <memory>

#include "app/archive_lookup.h"
#include "app/command_line.h"
#include "app/translations.h"
#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "file_size_limit.h"
#include "fulltext/text_search.h"
#include "gui_main.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "search/archive_search.h"

using namespace zemlo;

namespace {

// Folders that may or may not hold an archive (zemlo_db/zemlo_db.db).
class Folders : public testing::Test {
  protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a directory
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Makes the zemlo_db subfolder in both cases, so a folder without an archive differs from one
    // with it by the database file alone. Returns the outer folder, which is what a user would
    // name.
    QString folder(const QString &name, bool archive) {
        const QString path = dir.path() + '/' + name; // filePath() refuses names like ":x"
        EXPECT_TRUE(QDir().mkpath(path + "/zemlo_db"));
        if (archive) {
            // Opening for writing creates a file of zero bytes, and that is enough for these
            // tests: the lookup goes by the file being there, not by its contents.
            QFile db(path + "/zemlo_db/zemlo_db.db");
            EXPECT_TRUE(db.open(QIODevice::WriteOnly));
        }
        return path;
    }
    // Builds the path without touching the disk, so it can also name a database that is expected
    // to be absent.
    QString database(const QString &name) {
        return dir.path() + '/' + name + "/zemlo_db/zemlo_db.db";
    }
    QTemporaryDir dir;
};

using Source = ArchiveChoice::Source;

TEST_F(Folders, TheArchiveIsTheFirstFolderThatHoldsItsDatabase) {
    // The three flags say which of the folders gets a database. Row two has none in the working
    // folder but one in both others, so the argument must win over the remembered folder.
    struct Case {
        bool here, argument, remembered;
        Source source;
        QString database; // empty: the designed relative path
    };
    const Case cases[] = {
        {true, true, true, Source::WorkingFolder, ""},
        {false, true, true, Source::Argument, "arg"},
        {false, false, true, Source::Remembered, "kept"},
        {true, false, false, Source::WorkingFolder, ""},
        {false, false, false, Source::None, ""},
    };
    for (const Case &c : cases) {
        // The flags in order, as in "011" for row two, to tell which row failed.
        const QString tag = QStringLiteral("%1%2%3").arg(c.here).arg(c.argument).arg(c.remembered);
        // folder() adds files and never removes them. Without this wipe the database made in
        // "here" for the first row would still be found in the second. mkpath() then makes the
        // removed directory again.
        QDir(dir.path()).removeRecursively();
        const ArchiveLookup lookup{folder("here", c.here), folder("arg", c.argument),
                                   folder("kept", c.remembered)};
        const ArchiveChoice choice = choose_archive(lookup);
        EXPECT_EQ(choice.source, c.source) << tag.toStdString();
        // A working folder is answered with the relative path, the others with an absolute one.
        // When nothing is found the relative path is still filled in, so callers must go by the
        // source and not by an empty database.
        EXPECT_EQ(choice.database,
                  c.database.isEmpty() ? "zemlo_db/zemlo_db.db" : database(c.database))
            << tag.toStdString();
        // The places tried are listed in order of precedence.
        if (c.source == Source::None) {
            EXPECT_EQ(choice.looked_for,
                      QStringList({database("here"), database("arg"), database("kept")}));
        }
    }
    // A folder not given is not looked at.
    const ArchiveChoice none = choose_archive({folder("leeg", false), {}, {}});
    // One entry for three fields: the two empty ones add no path of their own.
    EXPECT_EQ(none.looked_for, QStringList({database("leeg")}));
}

TEST_F(Folders, AFolderFromOutsideIsOnlyEverAPath) {
    const QString old_cwd = QDir::currentPath();
    // The names below are passed as relative ones, so the current directory decides where they
    // point.
    QDir::setCurrent(dir.path());
    // Names SQLite would read as a URI or an in-memory database are folders like any other.
    for (const QString &name : {QStringLiteral("file:zemlo?mode=memory"),
                                QStringLiteral(":memory:"), QStringLiteral("a b/../c")}) {
        // The folder is made under its cleaned name: "a b/../c" becomes "c", and no folder "a b"
        // exists. The lookup still gets the raw name and has to arrive at the same place.
        folder(QDir::cleanPath(name), true);
        const ArchiveChoice choice = choose_archive({folder("here", false), name, {}});
        EXPECT_EQ(choice.source, Source::Argument) << name.toStdString();
        EXPECT_EQ(choice.database, database(QDir::cleanPath(name))) << name.toStdString();
        // An absolute path starts at the root, so it can begin with neither "file:" nor
        // ":memory:", the forms SQLite gives a special meaning.
        EXPECT_TRUE(QDir::isAbsolutePath(choice.database)) << choice.database.toStdString();
    }
    // The current directory belongs to the whole process, and this one is deleted when the fixture
    // goes.
    QDir::setCurrent(old_cwd);
}

// The start-up's question when no archive is found, answered through the test seams.
class ArchivePrompt : public Folders {
  protected:
    void SetUp() override {
        Folders::SetUp();
        // Each question takes the next queued answer, the index of a button: 0 chooses a folder, 1
        // goes on without. An empty queue gives -1, which is neither button.
        set_choice_answer([this](const QString &text, const QStringList &buttons) {
            asked << text;
            EXPECT_EQ(buttons, QStringList({"Kies archiefmap…", "Doorgaan"}));
            return answers.isEmpty() ? -1 : answers.takeFirst();
        });
        // Takes the next queued folder. An empty queue returns an empty list, while a queued ""
        // returns a list holding one empty string.
        set_file_dialog_answer([this](const FileDialogRequest &request) {
            EXPECT_TRUE(request.folders);
            return folders.isEmpty() ? QStringList() : QStringList{folders.takeFirst()};
        });
        set_error_sink([this](const QString &m) { errors << m; });
        // The folder par is made but the file is not, so each test starts with nothing remembered
        // and can still write its choice.
        remembered = dir.filePath("par/zemlo_index_archief.def");
        QDir().mkpath(dir.filePath("par"));
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        set_choice_answer({});
        set_file_dialog_answer({});
        set_error_sink({});
    }
    QStringList asked, folders, errors;
    QList<int> answers;
    QString remembered;
};

// Going on without an archive is an answer of its own: the window opens with none, rather than
// trying the missing file again and reporting it a second time.
TEST_F(ArchivePrompt, NoneFoundTellsWhereItLookedInDutchAndGoesOnWithoutOne) {
    const ArchiveLookup lookup{folder("here", false), {}, {}};
    answers = {1}; // Doorgaan
    EXPECT_EQ(find_archive_database(lookup, remembered), QString());
    // Fatal, because the next lines read asked[0].
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Geen Zemlo-archief gevonden.")) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(database("here"))) << asked[0].toStdString();
    // Words from the database library's own English messages, which must not reach the user.
    for (const char *english : {"SQLite", "unable", "database file"})
        EXPECT_FALSE(asked[0].contains(english)) << asked[0].toStdString();
    // Going on without an archive is not remembered as a choice.
    EXPECT_FALSE(QFile::exists(remembered));
    EXPECT_FALSE(QFile::exists(database("here"))) << "looking creates nothing";
}

TEST_F(ArchivePrompt, TheChosenFolderIsUsedAndRememberedForTheNextStart) {
    // Two folders without a database: the first question has to name the argument's folder too.
    const ArchiveLookup lookup{folder("here", false), folder("arg", false), {}};
    const QString good = folder("archief", true);
    // Three times the button that opens the folder dialog, one for each folder queued below.
    answers = {0, 0, 0};
    // The first round picks "fout", which holds no database, so the second question names it. The
    // second round yields no folder and leads to a third question, and the third round finds
    // "archief". That makes three questions.
    folders = {folder("fout", false), "", good}; // no archive there; cancelled; the archive
    EXPECT_EQ(find_archive_database(lookup, remembered), database("archief"));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].contains(database("arg")));
    EXPECT_TRUE(asked[1].contains(database("fout"))) << "asked again, naming the folder tried";
    // What is stored is the folder, not the path of the database in it.
    EXPECT_EQ(read_remembered_archive(remembered), good);

    asked.clear();
    // The same lookup as before with its remembered field still empty: the folder now comes from
    // the file. Both answer queues are used up, so a question here would show in asked.
    EXPECT_EQ(find_archive_database(lookup, remembered), database("archief"));
    EXPECT_TRUE(asked.isEmpty()) << "remembered: not asked again";
    // Started in an archive, that one counts, as designed.
    EXPECT_EQ(find_archive_database({good, {}, {}}, remembered), "zemlo_db/zemlo_db.db");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ArchivePrompt, AChoiceThatCannotBeRememberedIsReportedAndStillUsed) {
    const QString good = folder("archief", true);
    answers = {0};
    folders = {good};
    // The folder geen_map is not made, so writing the choice fails while the choice itself is
    // good.
    const QString nowhere = dir.filePath("geen_map/zemlo_index_archief.def");
    EXPECT_EQ(find_archive_database({folder("here", false), {}, {}}, nowhere), database("archief"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Kan " + nowhere + " niet schrijven: "))
        << errors[0].toStdString();
}

// The user's configuration folder of these tests, under a HOME of their own.
class SettingsPlace : public Folders {
  protected:
    void SetUp() override {
        Folders::SetUp();
        // Kept for TearDown, as the environment is shared by all tests in this process.
        old_config = qgetenv("XDG_CONFIG_HOME");
        old_cache = qgetenv("XDG_CACHE_HOME");
        // encodeName() gives the bytes the file system uses, which is what an environment variable
        // must hold for a path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        set_error_sink([this](const QString &m) { errors << m; });
    }
    void TearDown() override {
        // A variable that was unset comes back as an empty one, which the XDG rules treat the same
        // way.
        qputenv("XDG_CONFIG_HOME", old_config);
        qputenv("XDG_CACHE_HOME", old_cache);
        set_error_sink({});
    }
    // The closing slash is part of the expected value: folders are joined to file names by plain
    // concatenation.
    QString config() { return dir.filePath("config/zemlo_test/"); }
    QString cache() { return dir.filePath("cache/zemlo_test/"); }
    QByteArray old_config, old_cache;
    QStringList errors;
};

TEST_F(SettingsPlace, BesideTheExecutableWhenParIsThereElseTheUsersFolder) {
    EXPECT_EQ(user_config_folder(), config());
    // Two programs that differ in one thing, a folder par beside the executable. The executables
    // themselves are not created, so the choice rests on their paths and on par.
    QDir().mkpath(dir.filePath("portable/par"));
    QDir().mkpath(dir.filePath("installed"));
    struct Case {
        QString executable, folder;
    };
    const Case cases[] = {
        {dir.filePath("portable/zemlo_index"), dir.filePath("portable/par/")},
        {dir.filePath("installed/zemlo_index"), config()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(program_paths(c.executable).settings_folder, c.folder)
            << c.executable.toStdString();
        // The same answer must come from the separate steps as from program_paths(), which guards
        // against the two drifting apart.
        EXPECT_EQ(settings_folder_for(derive_paths(c.executable), user_config_folder()), c.folder);
    }
}

// The text index can always be made again: an installed program keeps it with the user's cache,
// a portable one in par/. One kept with the settings before is moved there, not made again.
TEST_F(SettingsPlace, TheTextIndexIsKeptWithTheCacheAndAnEarlierOneMovesThere) {
    QDir().mkpath(dir.filePath("portable/par"));
    QDir().mkpath(dir.filePath("installed"));
    EXPECT_EQ(program_paths(dir.filePath("portable/zemlo_index")).cache_folder,
              dir.filePath("portable/par/"));
    const ProgramPaths installed = program_paths(dir.filePath("installed/zemlo_index"));
    EXPECT_EQ(installed.cache_folder, cache());

    // An index as left in the settings folder. One line of plain text will do, since the test
    // recognises the file by its contents and does not search in it.
    write_settings_file(config() + "zemlo_index_pdftekst.db", {"de index van eerder"});
    // No database is created at this path; the test is about where the indexes go.
    Archive archive(installed, dir.filePath("zemlo_db/zemlo_db.db"));
    TextSearch text(archive, TextSearch::helper_beside_program());
    EXPECT_EQ(text.index_path(), cache() + "zemlo_index_pdftekst.db");
    EXPECT_EQ(read_settings_file(text.index_path()), QStringList({"de index van eerder"}));
    EXPECT_FALSE(QFile::exists(config() + "zemlo_index_pdftekst.db")) << "moved, not copied";
    ArchiveSearch search(archive, text);
    // absolutePath() leaves out the closing slash that cache() has.
    EXPECT_EQ(QFileInfo(search.entry_index_path()).absolutePath() + '/', cache());
}

TEST_F(SettingsPlace, TheUsersFolderIsMadeWhenFirstWrittenButParNeverIs) {
    EXPECT_FALSE(QDir(config()).exists()) << "nothing made before it is needed";
    // The user's folder does not exist yet, so this write has to create it first.
    write_settings_file(config() + "zemlo_index_win.def", {"1"});
    EXPECT_EQ(read_settings_file(config() + "zemlo_index_win.def"), QStringList({"1"}));
    // A folder par beside the executable is what makes a program portable. If a write created it,
    // the next start would look for its settings there instead of in the user's folder.
    const QString par = dir.filePath("bin/par/zemlo_index_win.def");
    EXPECT_THROW(write_settings_file(par, {"1"}), SettingsError);
    EXPECT_FALSE(QDir(dir.filePath("bin/par")).exists());
}

TEST_F(SettingsPlace, ALayoutThatCannotBeWrittenWaitsToBeReported) {
    // Drops errors left by earlier tests, since the waiting list outlives a single test.
    take_settings_write_errors();
    const QString blocked = dir.filePath("bestand");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder that is a file: the system says so, the user reads it in Dutch.
    EXPECT_FALSE(write_settings_file_or_skip(blocked + "/x_win.def", {"1"}));
    // A write that succeeds adds nothing, so two messages are expected from three calls.
    EXPECT_TRUE(write_settings_file_or_skip(dir.filePath("y_win.def"), {"1"}));
    // The folder "weg" is missing and is not created, unlike the user's configuration folder.
    EXPECT_FALSE(write_settings_file_or_skip(dir.filePath("weg/z_win.def"), {"1"}));
    // The messages come out in the order in which the writes failed.
    const QStringList reported = take_settings_write_errors();
    EXPECT_EQ(reported, QStringList({"Kan " + blocked +
                                         "/x_win.def niet schrijven: een deel van het pad "
                                         "is geen map",
                                     "Kan " + dir.filePath("weg/z_win.def") +
                                         " niet schrijven: het bestand of de map bestaat niet"}));
    EXPECT_TRUE(take_settings_write_errors().isEmpty()) << "each error is told once";
}

TEST(FileErrors, TheSystemsTextBecomesDutch) {
    struct Case {
        QFileDevice::FileError error;
        QString system_text, dutch;
    };
    // The system's text goes before the error code: three rows share OpenError, and those with a
    // known text each get their own Dutch one. With an unknown or empty text the code decides, so
    // "Something odd" becomes a different sentence for WriteError than for UnspecifiedError.
    const Case cases[] = {
        {QFileDevice::ResourceError, qt_error_string(ENOSPC),
         "er is geen ruimte meer op de schijf"},
        {QFileDevice::OpenError, qt_error_string(EACCES), "toegang geweigerd"},
        {QFileDevice::OpenError, qt_error_string(EROFS), "het bestandssysteem is alleen-lezen"},
        {QFileDevice::WriteError, qt_error_string(EFBIG),
         "het bestand wordt groter dan toegestaan"},
        // a text the table does not know: what the code says
        {QFileDevice::WriteError, "Something odd", "fout bij het schrijven"},
        {QFileDevice::OpenError, "", "het bestand kan niet worden geopend"},
        {QFileDevice::UnspecifiedError, "Something odd", "onbekende fout"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(file_error_text(c.error, c.system_text), c.dutch) << c.system_text.toStdString();
}

TEST(FileErrors, AFullDiskIsToldInDutch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zemlo_indexzemlo_parameters.def");
    // A limit of 0 bytes stands in for a full disk. The system then reports a file that grows too
    // large, not a lack of space, which is why the message below is the EFBIG one from the table
    // above.
    FileSizeLimit full(0);
    try {
        write_settings_file(path, {"Setup-data PDF-zemlo-bestanden"});
        // Reached when nothing was thrown, so a write that silently succeeds also fails the test.
        ADD_FAILURE() << "written on a full disk";
    } catch (const SettingsError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Kan " + path + " niet schrijven: het bestand wordt groter dan toegestaan");
    }
}

// Loaded as the program loads it; installed once for the rest of this test binary.
TEST(DutchTexts, QtsOwnDialogsSpeakDutch) {
    {
        // Has to run before any test in this process installs the translations, as nothing here
        // takes them out again. A test that needs the English texts belongs above this one.
        QMessageBox box(QMessageBox::Question, "t", "v", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes") << "English before";
    }
    ASSERT_TRUE(install_dutch_translations(*QCoreApplication::instance()));
    // A new box, built after the translations are in place.
    QMessageBox box(QMessageBox::Question, "t", "v",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Open);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Nee");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Annuleren");
    EXPECT_EQ(box.button(QMessageBox::Open)->text(), "Openen");
    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu() returns.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // An action's text may carry its shortcut after a tab, as in "Kni&ppen\tCtrl+X". Keeping the
    // part before the tab makes the list independent of the platform's shortcuts.
    for (QAction *action : menu->actions())
        if (!action->isSeparator()) items << action->text().section('\t', 0, 0);
    EXPECT_EQ(items, QStringList({"&Ongedaan maken", "Opnie&uw", "Kni&ppen", "&Kopiëren",
                                  "P&lakken", "Verwijderen", "Alles selecteren"}));
}

// The folder dialog (the archive folder, the PDF folder) shows folders and says so in its type
// box, rather than an empty one.
TEST(DutchTexts, TheFolderDialogSaysItShowsFolders) {
    // Asked for again so that this test also works when run alone; a repeated install must still
    // report success.
    ASSERT_TRUE(install_dutch_translations(*QCoreApplication::instance()));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("archief"));
    FileDialogRequest request;
    request.caption = "Kies archiefmap";
    request.folder = dir.path();
    request.folders = true;
    // Without a prepared answer the real dialog opens.
    set_file_dialog_answer({});
    QStringList types;
    bool seen = false;
    // open_files_dialog() does not return while its dialog is open, so the dialog is inspected
    // from a timer that fires inside its event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Not open yet: the next tick looks again.
        if (!dialog) return;
        seen = true;
        // The object name Qt gives the type box in its own, non-native file dialog.
        if (auto *box = dialog->findChild<QComboBox *>("fileTypeCombo"))
            for (int i = 0; i < box->count(); ++i)
                types << box->itemText(i);
        // Ends the dialog's event loop. Without it the call below would wait forever.
        dialog->reject();
    });
    poll.start(20);
    EXPECT_TRUE(open_files_dialog(nullptr, request).isEmpty());
    // An empty result alone does not prove that a dialog was shown.
    ASSERT_TRUE(seen);
    EXPECT_EQ(types, QStringList({"Mappen"}));
}

// The built program, as a user starts it from a terminal; one without a screen (over ssh, say)
// gets its answer too.
QString run_program(const QStringList &arguments, int &exit_code, const QString &platform = "xcb") {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both variables gone the default platform xcb has no display to connect to. A program
    // that set up its windows before answering would end in an error, so this shows that the
    // answer comes first.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", platform);
    program.setProcessEnvironment(environment);
    program.start(ZEMLO_INDEX_EXE, arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    // The exit code means something only after a normal exit, not after a crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << arguments.join(' ').toStdString();
    exit_code = program.exitCode();
    // All standard output comes first and then all error output, whatever order they were written
    // in.
    return QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
}

TEST(CommandLine, VersionAndHelpAnswerAndEnd) {
    // A value the program is not expected to return, so the checks on 0 depend on run_program()
    // filling it in.
    int code = -1;
    EXPECT_EQ(run_program({"--version"}, code), "zemlo_index " ZEMLO_VERSION "\n");
    EXPECT_EQ(code, 0);
    // Qt's own options may come first, as in a desktop file or a script.
    EXPECT_EQ(run_program({"-platform", "offscreen", "--version"}, code),
              "zemlo_index " ZEMLO_VERSION "\n");
    EXPECT_EQ(code, 0);
    const QString help = run_program({"--help"}, code);
    EXPECT_EQ(code, 0);
    for (const char *part :
         {"Gebruik: ", "[archiefmap]", "Bladert door de index", "Toont deze hulp",
          "Toont de versie", "De map met zemlo_db/zemlo_db.db"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part << " in\n"
                                                            << help.toStdString();
    // Anything else needs the screen the program opens anyway.
    const QString wrong = run_program({"--onbekend"}, code, "offscreen");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(wrong.contains("Onbekende optie: 'onbekend'")) << wrong.toStdString();
}

// What a command line asks for, read without ending the program.
TEST(CommandLine, ReadAsActionsWithQtsOwnOptionsLeftToIt) {
    using A = CommandLine::Action;
    // with_windows decides who handles Qt's own options. When false they are passed over, so
    // "-platform offscreen --version" is still Version; when true "-platform offscreen" is an
    // error like any unknown option.
    struct Case {
        QStringList arguments;
        bool with_windows;
        A action;
        QString folder;
    };
    const Case cases[] = {
        {{"zemlo_index"}, true, A::Run, ""},
        {{"zemlo_index", "/archief"}, true, A::Run, "/archief"},
        {{"zemlo_index", "--help"}, true, A::Help, ""},
        {{"zemlo_index", "-v"}, true, A::Version, ""},
        {{"zemlo_index", "-platform", "offscreen", "--version"}, false, A::Version, ""},
        {{"zemlo_index", "-style=fusion", "/archief"}, false, A::Run, "/archief"},
        {{"zemlo_index", "-platform", "offscreen"}, true, A::Error, ""},
        {{"zemlo_index", "--onbekend"}, true, A::Error, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = read_command_line(c.arguments, c.with_windows);
        // Compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(line.action), int(c.action)) << line.text.toStdString();
        EXPECT_EQ(line.options.archive_folder, c.folder);
        // Help, Version and Error bring a text to show; Run brings none.
        EXPECT_EQ(line.text.isEmpty(), c.action == A::Run);
    }
}

} // namespace

namespace {

// The manual page (Dutch) names every option that --help lists, written as troff writes them.
TEST(ManualPage, NamesEveryOptionOfTheCommandLine) {
    QFile page(QStringLiteral(ZEMLO_SOURCE_DIR "/data/zemlo_index.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "data/zemlo_index.1";
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(".SH NAAM")) << "in Dutch";
    const QString help = read_command_line({"zemlo_index", "--help"}, false).text;
    // An option counts at the start of the text or after a space or comma, and group 1 leaves that
    // separator out. The hyphen inside "--some-name" therefore does not start a second option.
    const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z][a-z-]*)"));
    QStringList options;
    for (const QString &line : help.split(u'\n')) {
        // Lines that list options begin with two spaces and a dash; usage and continued
        // descriptions do not.
        if (!line.startsWith(QStringLiteral("  -"))) continue;
        // Splitting at double spaces gives an empty field 0 for the indent and the option names in
        // field 1. From "  -h, --help  Toont" that is "-h, --help", so a dash in the description
        // is not taken for an option.
        for (auto it = option.globalMatch(line.section(QStringLiteral("  "), 1, 1)); it.hasNext();)
            options << it.next().captured(1);
    }
    // Without a minimum, a change in the layout of the help could leave the list empty and the
    // loop below would pass without checking anything.
    ASSERT_GE(options.size(), 6) << help.toStdString();
    // troff writes a literal hyphen as "\-", so "--help" is looked up as "\-\-help". replace()
    // changes the string in place, hence the copy.
    for (const QString &o : options)
        EXPECT_TRUE(text.contains(QString(o).replace(u'-', QStringLiteral("\\-"))))
            << o.toStdString();
}

} // namespace
