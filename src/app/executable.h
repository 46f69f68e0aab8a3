#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace zemlo {

struct ArchiveLookup;

// The executable's full path; tests point it at a temporary program folder.
QString executable_path();
void set_executable_path(const QString &path);

// The folder for the program's settings files: par/ beside the executable when it is there, else
// the user's configuration folder.
QString settings_folder();

// What the command line asks for; --help and --version are answered and end the program.
struct StartOptions {
    QString archive_folder; // empty: none given
};
StartOptions parse_command_line(const QCoreApplication &app);
// --help or --version: answered before the program needs a screen, so in any terminal.
bool asks_for_help_or_version(int argc, char *argv[]);

// Qt's own Dutch texts (file dialogs, standard buttons, edit fields' menus); false when the
// translations are not installed, and the program then speaks Qt's English there.
bool install_dutch_translations(QCoreApplication &app);
// The program's own texts as a translator corrected them in Linguist (built in, under /i18n);
// install_dutch_translations installs it too.
bool load_program_translations(QTranslator &translator);

// The database the main window's start-up opens; the designed relative path unless set.
QString archive_database();
void set_archive_database(const QString &database);

// Finds the archive as choose_archive does. With none found it tells the user where it looked
// and lets them choose the archive folder, which is then remembered, or go on without one.
// `remembered_file` is the settings file that keeps the folder chosen last.
QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file);
// The message shown when no archive is found, and its two answers.
QString no_archive_text(const QStringList &looked_for, const QString &sqlite_message);
QStringList no_archive_answers();

} // namespace zemlo
