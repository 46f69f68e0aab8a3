#pragma once
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

// Line formats of the settings files: the setup file and the three window-layout files.
// Readers take values from fixed character positions, as the files have always been read.
namespace zemlo {

// A settings file that cannot be read or written, or a damaged one: a line missing or not a
// number where one is expected.
class SettingsError : public std::runtime_error {
  public:
    explicit SettingsError(const QString &message);
    // A damaged line; `what` follows the words naming the file.
    static SettingsError damaged(const QString &what);
    // The same error with the damaged file named, so the user knows which of the four it is.
    SettingsError in_file(const QString &path) const;

  private:
    QString damage_;
};

inline const QString kSetupFileEnding = QStringLiteral("zemlo_parameters.def");
inline const QString kMainLayoutEnding = QStringLiteral("_win.def");
inline const QString kInfoLayoutEnding = QStringLiteral("_win_info.def");
inline const QString kFilterLayoutEnding = QStringLiteral("_win_filter.def");

// Line `index` of a file, or SettingsError naming the line when the file is too short.
QString settings_line(const QStringList &lines, int index);
// The characters from 1-based `position`, at most `length` of them.
QString settings_field(const QStringList &lines, int index, int position, int length);
// A whole number; SettingsError when the text is not one.
int settings_int(const QString &text, int index);
// Line `index` trimmed, as a whole number.
int settings_int_line(const QStringList &lines, int index);
// A column width line "col N:W": the width from position 7, at most 5 characters, trimmed.
int settings_width(const QStringList &lines, int index);

// The index grids refuse to come back narrower than readable.
int index_grid_min_width(int column, int width);

struct SetupValues {
    QString folder;       // as typed in the folder field
    QString reader;       // as typed in the reader field
    QString without_page; // template without page
    QString with_page;    // template with page
    bool pdf_available = true;
    bool builtin_view = true; // the program's own PDF view opens the PDFs, else the reader
};
// Six lines, then the view choice on a line of its own, which programs reading six ignore.
QStringList setup_file_lines(const SetupValues &values);
// Reads line by line; `apply` of each value happens in the caller, so a bad line stops there.
QString setup_folder(const QStringList &lines);
QString setup_reader(const QStringList &lines);
QString setup_without_page(const QStringList &lines);
QString setup_with_page(const QStringList &lines);
bool setup_pdf_available(const QStringList &lines);
// A file without the line was written before the built-in view existed: its reader stays.
bool setup_builtin_view(const QStringList &lines);

// Stored paths use the native separator; both separators are accepted when read or stored, so a
// file written on one platform reads on the other.
QString native_separators(const QString &path);
// "Bewaar Setup": folder trimmed, ending with a separator, native separators; empty stays empty.
QString normalise_folder_text(const QString &text);
// Reader trimmed, native separators, a leading program folder removed (compared as the platform
// compares file names) so a reader inside it is stored relative to it.
QString normalise_reader_text(const QString &text, const QString &program_folder);

struct MainLayout {
    int top = 0, left = 0, width = 0, height = 0;
    int cover_type = 0;
    int font_size = 8;
    QString font_text; // as read: the pages' font fields show it, not the number
    QVector<int> data_widths, data1_widths, data3_widths, data4_widths;
};
QStringList main_layout_lines(const MainLayout &layout);
// Reads the main layout in file order into `layout`, whose width lists keep their sizes (the
// columns there are). A damaged line throws; `read` then counts the values before it, in order:
// top, left, width, height, cover type, font text, font size, then each width.
void read_main_layout(const QStringList &lines, MainLayout &layout, int &read);

// The overview's layout table: n at 0, the window at 1 to 4, n widths from 5, then the font.
inline constexpr int kInfoLayoutSize = 21;
// Fills `table` (kInfoLayoutSize entries) as far as the lines go; a damaged line throws, what
// came before it stays. Widths beyond the table are read past and the font is then not stored.
void read_info_layout(const QStringList &lines, QVector<int> &table);
// The file holds the table as it is; one that claims more widths than it has room for would not
// read back, so the window writes its own layout instead.
bool info_layout_fits_file(const QVector<int> &table);
// Whole numbers one per line, as the overview and filter layout files hold them.
QStringList int_lines(const QList<int> &values);
// Reads values.size() numbers, one per line, into `values` in order; `read` counts those before a
// damaged line.
void read_int_lines(const QStringList &lines, QList<int> &values, int &read);
QString column_width_line(int column, int width);

// Negative positions come back at 10, so a window never reopens off screen.
int on_screen_position(int value);

QStringList read_settings_file(const QString &path);

// Reads the file and hands its lines to `apply`; a damaged line is reported with the file's name.
template <class Apply> void read_settings(const QString &path, Apply &&apply) {
    try {
        apply(read_settings_file(path));
    } catch (const SettingsError &e) {
        throw e.in_file(path);
    }
}
// UTF-8, or else Windows-1252, as older installations wrote their files.
QString decode_settings_text(const QByteArray &bytes);
// A settings file's bytes as its lines, with either line end.
QStringList settings_lines(const QByteArray &bytes);

// Replaces the file only once the new one is complete; throws SettingsError when it cannot.
// The user's configuration folder is made when a file is first written into it; par/ never is.
void write_settings_file(const QString &path, const QStringList &lines);
// The same for a layout file written at the end of a run: one that cannot be written leaves the
// old file whole and does not keep the other layouts from being written; false then, and its
// error waits in take_settings_write_errors() for the shell to tell the user.
bool write_settings_file_or_skip(const QString &path, const QStringList &lines);
QStringList take_settings_write_errors();

// What went wrong with a file, in Dutch: the system's own text is English.
QString file_error_text(QFileDevice::FileError error, const QString &system_text);
// Why a program could not be started, in Dutch.
QString process_error_text(const QString &system_text);

} // namespace zemlo
