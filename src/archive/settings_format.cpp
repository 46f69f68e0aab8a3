/*
 * Reads and writes the settings files as lists of text lines. Bytes are decoded and split by
 * read_settings_file, after which the field readers pick values by line index and character
 * position; the line builders produce the same layout for write_settings_file. The two sides must
 * therefore change together: a label of another length or a line in another place makes the values
 * unreadable. A damaged value throws SettingsError at once, so what was read before it stays with
 * the caller. The error text functions word system and Qt failures in Dutch for these messages.
 */
#include "archive/settings_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <utility>

#include "archive/paths.h"
#include "archive/setup_paths.h"

namespace zemlo {

SettingsError::SettingsError(const QString &message) : std::runtime_error(message.toStdString()) {}

// Keeps `what` apart from the full message, so that in_file can later build the message again with
// the path in it.
SettingsError SettingsError::damaged(const QString &what) {
    SettingsError error(QCoreApplication::translate("SettingsFormat", "Instellingenbestand") +
                        what);
    error.damage_ = what;
    return error;
}

// Without damage_ there is nothing to rebuild, so the error comes back as it is. This holds for
// read and write failures, whose message has the path already, and for an error named here before:
// the new one carries no damage_, so naming it twice changes nothing.
SettingsError SettingsError::in_file(const QString &path) const {
    if (damage_.isEmpty()) return *this;
    return SettingsError(
        QCoreApplication::translate("SettingsFormat", "Instellingenbestand \"%1\"").arg(path) +
        damage_);
}

// The index counts from 0 but the message from 1: a missing index 5 is reported as "regel 6".
QString settings_line(const QStringList &lines, int index) {
    if (index < 0 || index >= lines.size())
        throw SettingsError::damaged(
            QCoreApplication::translate("SettingsFormat", " is onvolledig: regel %1 ontbreekt")
                .arg(index + 1));
    return lines[index];
}

// Position 7 with length 5 takes the characters at indexes 6 to 10. A line that ends sooner gives
// a shorter or empty field without an error; only a missing line throws.
QString settings_field(const QStringList &lines, int index, int position, int length) {
    QString field = settings_line(lines, index).mid(position - 1, length);
    // Positions count characters as the file's format has them: half of a character of two code
    // units at either end is no character at all, and could not be written back.
    if (!field.isEmpty() && field.front().isLowSurrogate()) field.remove(0, 1);
    // Tested again for empty, as removing the first half may have taken the only character.
    if (!field.isEmpty() && field.back().isHighSurrogate()) field.chop(1);
    return field;
}

namespace {

// The start of a damaged line, enough to find it by: a whole line of megabytes would take the
// error report minutes to lay out.
QString quoted_start(const QString &text) {
    constexpr qsizetype kQuoted = 40;
    if (text.size() <= kQuoted) return text;
    QString start = text.left(kQuoted);
    if (start.back().isHighSurrogate()) start.chop(1); // never half a character
    return start + u'\u2026';
}

} // namespace

// Empty text, other characters and numbers too large for an int all throw. The index serves only
// to name the line in the message.
int settings_int(const QString &text, int index) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw SettingsError::damaged(
            QCoreApplication::translate("SettingsFormat", ", regel %1: \"%2\" is geen geheel getal")
                .arg(index + 1)
                .arg(quoted_start(text)));
    return value;
}

int settings_int_line(const QStringList &lines, int index) {
    return settings_int(settings_line(lines, index).trimmed(), index);
}

// In "col 3:120" the width starts at position 7, just after the colon. That position fits column
// numbers of one digit, as column_width_line writes them for columns 0 to 9.
int settings_width(const QStringList &lines, int index) {
    return settings_int(settings_field(lines, index, 7, 5).trimmed(), index);
}

// A width below the column's threshold is replaced, and not always by the threshold itself: in
// column 3 a width of 40 becomes 150, while 50 stays 50. Columns outside 0 to 7 keep any width.
int index_grid_min_width(int column, int width) {
    static const int threshold[] = {80, 50, 45, 50, 50, 50, 50, 50};
    static const int replacement[] = {80, 50, 45, 150, 150, 150, 50, 50};
    if (column < 0 || column > 7 || width >= threshold[column]) return width;
    return replacement[column];
}

// The line order and label lengths are what the readers below count on. "plaats 1:" has 9
// characters, so setup_folder reads from position 10; "pdf-lezer:" has 10 and its value starts at
// 11; "parameter 1:" has 12, giving 13; "pdf_ok:" has 7, giving 8.
QStringList setup_file_lines(const SetupValues &values) {
    return {QStringLiteral("Setup-data PDF-zemlo-bestanden"),
            QStringLiteral("plaats 1:") + values.folder,
            QStringLiteral("pdf-lezer:") + values.reader,
            QStringLiteral("parameter 1:") + values.without_page,
            QStringLiteral("parameter 2:") + values.with_page,
            values.pdf_available ? QStringLiteral("pdf_ok:on") : QStringLiteral("pdf_ok:off"),
            values.builtin_view ? QStringLiteral("pdf_weergave:ingebouwd")
                                : QStringLiteral("pdf_weergave:extern")};
}

// At most 250 characters are read back, so the rest of a longer path is dropped. The same limit
// holds for the reader.
QString setup_folder(const QStringList &lines) {
    return native_separators(settings_field(lines, 1, 10, 250).trimmed());
}

QString setup_reader(const QStringList &lines) {
    return native_separators(settings_field(lines, 2, 11, 250).trimmed());
}

// Not trimmed, unlike the folder and the reader: spaces in a template are kept. Reading stops
// after 50 characters.
QString setup_without_page(const QStringList &lines) {
    return settings_field(lines, 3, 13, 50);
}
QString setup_with_page(const QStringList &lines) {
    return settings_field(lines, 4, 13, 50);
}
// The field must be exactly "on"; anything else, even "on" with a space after it, counts as off. A
// missing line throws.
bool setup_pdf_available(const QStringList &lines) {
    return settings_field(lines, 5, 8, 5) == QStringLiteral("on");
}

// The size is tested here instead of through settings_line, so that a file of six lines gives
// false and does not throw.
bool setup_builtin_view(const QStringList &lines) {
    return lines.size() > 6 && lines[6].trimmed() == QStringLiteral("pdf_weergave:ingebouwd");
}

QString native_separators(const QString &path) {
    QString result = path;
#ifdef Q_OS_WIN
    result.replace(u'/', u'\\');
#else
    result.replace(u'\\', u'/');
#endif
    return result;
}

QString normalise_folder_text(const QString &text) {
    QString folder = text.trimmed();
    // Must come before the separator is added: empty text would otherwise become a lone separator,
    // which names the root folder.
    if (folder.isEmpty()) return folder;
    folder = native_separators(folder);
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}

QString normalise_reader_text(const QString &text, const QString &program_folder) {
    QString reader = native_separators(text.trimmed());
    if (reader.isEmpty()) return reader;
    // Both paths get native separators first, so a difference in slashes alone cannot hide that
    // the reader lies in the program folder.
    return strip_program_folder(native_separators(program_folder), reader);
}

QString column_width_line(int column, int width) {
    return QStringLiteral("col %1:%2").arg(column).arg(width);
}

// Six fixed lines at indexes 0 to 5, then the widths of the four lists one after another. The
// files do not store how long each list is, so read_main_layout must walk the lists in this same
// order and with the same sizes.
QStringList main_layout_lines(const MainLayout &layout) {
    QStringList lines = {QString::number(layout.top),
                         QString::number(layout.left),
                         QString::number(layout.width),
                         QString::number(layout.height),
                         QString::number(layout.cover_type),
                         QStringLiteral("fontsize:") + QString::number(layout.font_size)};
    for (const QVector<int> *widths :
         {&layout.data_widths, &layout.data1_widths, &layout.data3_widths, &layout.data4_widths})
        for (int col = 0; col < widths->size(); ++col)
            lines << column_width_line(col, (*widths)[col]);
    return lines;
}

// Each value is parsed before it is assigned and counted, so a damaged line leaves its own value
// and those after it as they were.
void read_main_layout(const QStringList &lines, MainLayout &layout, int &read) {
    read = 0;
    for (int *value :
         {&layout.top, &layout.left, &layout.width, &layout.height, &layout.cover_type}) {
        *value = settings_int_line(lines, read);
        ++read;
    }
    // "fontsize:" has 9 characters, so the size starts at position 10. The text is stored and
    // counted before it is parsed: when it is no number, `read` stands at 6 and font_text is new,
    // while font_size keeps its old value.
    layout.font_text = settings_field(lines, 5, 10, 5);
    ++read;
    layout.font_size = settings_int(layout.font_text.trimmed(), 5);
    ++read;
    // Runs separately from `read`, which is already 7 here because the font line counted for two
    // values.
    int line = 6;
    for (QVector<int> *widths :
         {&layout.data_widths, &layout.data1_widths, &layout.data3_widths, &layout.data4_widths})
        for (int &width : *widths) {
            width = settings_width(lines, line++);
            ++read;
        }
}

void read_info_layout(const QStringList &lines, QVector<int> &table) {
    // Only a table of the wrong size is replaced by zeros; one of the right size keeps its entries
    // wherever the file does not reach.
    if (table.size() != kInfoLayoutSize) table = QVector<int>(kInfoLayoutSize, 0);
    const int n = settings_int_line(lines, 0);
    table[0] = n;
    for (int i = 1; i <= 4; ++i)
        table[i] = settings_int_line(lines, i);
    for (int j = 0; j < n; ++j) {
        const int width = settings_int(settings_line(lines, 5 + j), 5 + j);
        // Every width is still parsed, so damage beyond the table is noticed too, but only indexes
        // below 21 are stored.
        if (5 + j < kInfoLayoutSize) table[5 + j] = width;
    }
    // A negative n counts as no widths: the font line is then index 5, which must still be a
    // number but is not stored.
    const int font_line = 5 + qMax(n, 0);
    const int font = settings_int(settings_line(lines, font_line), font_line);
    if (n >= 0 && font_line < kInfoLayoutSize) table[font_line] = font;
}

bool info_layout_fits_file(const QVector<int> &table) {
    // The size goes first, so that table[0] is not touched in an empty table. The largest n that
    // fits is 15: widths at 5 to 19 and the font at 20, the last entry.
    return table.size() == kInfoLayoutSize && table[0] < kInfoLayoutSize - 5;
}

QStringList int_lines(const QList<int> &values) {
    QStringList lines;
    for (int value : values)
        lines << QString::number(value);
    return lines;
}

void read_int_lines(const QStringList &lines, QList<int> &values, int &read) {
    // `read` is itself the loop counter, so when a line throws it holds that line's index, which
    // equals the number of values already replaced.
    for (read = 0; read < values.size(); ++read)
        values[read] = settings_int_line(lines, read);
}

int on_screen_position(int value) {
    return value < 0 ? 10 : value;
}

QString decode_settings_text(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The error state is known only after the conversion to QString above has run. One invalid
    // sequence makes the whole file be decoded again byte by byte, valid parts included.
    if (!utf8.hasError()) return text;
    // 0x80 to 0x9F; the five unused codes keep their Latin-1 meaning.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 becomes the euro sign U+20AC through the table; bytes outside 0x80 to 0x9F are
        // their own code point, such as 0xE9 for U+00E9.
        result[i] = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return result;
}

QStringList settings_lines(const QByteArray &bytes) {
    QString text = decode_settings_text(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // Only one empty last line goes, so blank lines before it still count in the indexes. An empty
    // file gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) // the line break that ends the last line
        lines.removeLast();
    return lines;
}

QStringList read_settings_file(const QString &path) {
    // Opening a FIFO waits for a writer and a device may never end: only a plain file is read.
    const QFileInfo info(path);
    // A missing path and a folder pass this test on purpose of the message: opening them fails
    // below, and the error then says what the system reports.
    if (info.exists() && !info.isFile() && !info.isDir())
        throw SettingsError::damaged(
            QCoreApplication::translate("SettingsFormat", " is geen gewoon bestand"))
            .in_file(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QCoreApplication::translate("SettingsFormat", "Kan %1 niet lezen: %2")
                                .arg(path, file_error_text(file.error(), file.errorString())));
    if (file.isSequential()) // replaced by a device since the look above
        throw SettingsError::damaged(
            QCoreApplication::translate("SettingsFormat", " is geen gewoon bestand"))
            .in_file(path);
    return settings_lines(file.readAll());
}

static SettingsError write_error(const QString &path, const QFileDevice &file) {
    return SettingsError(QCoreApplication::translate("SettingsFormat", "Kan %1 niet schrijven: %2")
                             .arg(path, file_error_text(file.error(), file.errorString())));
}

void write_settings_file(const QString &path, const QStringList &lines) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString config = user_config_folder();
    // The result of mkpath is not looked at: if the folder still is not there, opening the file
    // fails and that error is thrown.
    if (!config.isEmpty() && QDir(folder) == QDir(config)) QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit(). Any
    // throw before that drops the temporary file and leaves the old one as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw write_error(path, file);
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (line + eol).toUtf8();
    // A full disk shows only when the buffered text is written out, and commit() does not say
    // so: flush and check first, so the old file stays whole.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit())
        throw write_error(path, file);
}

// The one list that write_settings_file_or_skip adds to and take_settings_write_errors empties,
// created at first use.
static QStringList &settings_write_errors() {
    static QStringList errors;
    return errors;
}

bool write_settings_file_or_skip(const QString &path, const QStringList &lines) {
    try {
        write_settings_file(path, lines);
        return true;
    } catch (const SettingsError &e) {
        // The constructor stored the message as UTF-8, so it is read back as UTF-8.
        settings_write_errors() << QString::fromUtf8(e.what());
        return false;
    }
}

QStringList take_settings_write_errors() {
    // Hands over the list and leaves an empty one, so each failure is reported once.
    return std::exchange(settings_write_errors(), {});
}

namespace {

// Qt words the system's errors as the system does: those texts say most, in Dutch.
QString dutch_system_error(const QString &system_text) {
    // Only the text of an error is at hand here, not its number, so the number is found by
    // comparing texts. The macro merely marks the strings for translation; the lookup itself
    // happens on return.
    static const std::pair<int, const char *> system_errors[] = {
        {ENOSPC, QT_TRANSLATE_NOOP("SettingsFormat", "er is geen ruimte meer op de schijf")},
        {EDQUOT, QT_TRANSLATE_NOOP("SettingsFormat", "de schijfruimte die u toekomt is op")},
        {EFBIG, QT_TRANSLATE_NOOP("SettingsFormat", "het bestand wordt groter dan toegestaan")},
        {EACCES, QT_TRANSLATE_NOOP("SettingsFormat", "toegang geweigerd")},
        {EPERM, QT_TRANSLATE_NOOP("SettingsFormat", "de bewerking is niet toegestaan")},
        {EROFS, QT_TRANSLATE_NOOP("SettingsFormat", "het bestandssysteem is alleen-lezen")},
        {ENOENT, QT_TRANSLATE_NOOP("SettingsFormat", "het bestand of de map bestaat niet")},
        {ENOTDIR, QT_TRANSLATE_NOOP("SettingsFormat", "een deel van het pad is geen map")},
        {EISDIR, QT_TRANSLATE_NOOP("SettingsFormat", "het is een map")},
        {ENAMETOOLONG, QT_TRANSLATE_NOOP("SettingsFormat", "de naam is te lang")},
        {EIO, QT_TRANSLATE_NOOP("SettingsFormat", "invoer-/uitvoerfout van het apparaat")},
        {EMFILE, QT_TRANSLATE_NOOP("SettingsFormat", "er zijn te veel bestanden open")},
        {ENFILE, QT_TRANSLATE_NOOP("SettingsFormat", "er zijn te veel bestanden open")},
        {EBUSY, QT_TRANSLATE_NOOP("SettingsFormat", "het apparaat of bestand is bezet")},
        {ETXTBSY, QT_TRANSLATE_NOOP("SettingsFormat", "het bestand is in gebruik")},
        {ELOOP, QT_TRANSLATE_NOOP("SettingsFormat", "te veel symbolische koppelingen")},
    };
    // The system's own wording for each code is searched for within the text, so words around it
    // do no harm. The first match wins.
    for (const auto &[code, text] : system_errors)
        if (system_text.contains(qt_error_string(code), Qt::CaseInsensitive))
            return QCoreApplication::translate("SettingsFormat", text);
    // Empty means not recognised; both callers then choose a text of their own.
    return {};
}

} // namespace

QString process_error_text(const QString &system_text) {
    const QString known = dutch_system_error(system_text);
    return known.isEmpty()
               ? QCoreApplication::translate("SettingsFormat", "het programma kan niet starten")
               : known;
}

QString file_error_text(QFileDevice::FileError error, const QString &system_text) {
    const QString known = dutch_system_error(system_text);
    // The system's reason goes first because it is more precise: an OpenError may mean a missing
    // file or denied access.
    if (!known.isEmpty()) return known;
    switch (error) {
    // Qt reports no error category here, so the system text is passed on untranslated.
    case QFileDevice::NoError:
        return system_text;
    case QFileDevice::ReadError:
        return QCoreApplication::translate("SettingsFormat", "fout bij het lezen");
    case QFileDevice::WriteError:
        return QCoreApplication::translate("SettingsFormat", "fout bij het schrijven");
    case QFileDevice::FatalError:
        return QCoreApplication::translate("SettingsFormat", "onherstelbare fout");
    case QFileDevice::ResourceError:
        return QCoreApplication::translate("SettingsFormat", "onvoldoende ruimte of geheugen");
    case QFileDevice::OpenError:
        return QCoreApplication::translate("SettingsFormat", "het bestand kan niet worden geopend");
    case QFileDevice::AbortError:
        return QCoreApplication::translate("SettingsFormat", "de bewerking is afgebroken");
    case QFileDevice::TimeOutError:
        return QCoreApplication::translate("SettingsFormat", "de tijd is verstreken");
    case QFileDevice::RemoveError:
        return QCoreApplication::translate("SettingsFormat",
                                           "het bestand kan niet worden verwijderd");
    case QFileDevice::RenameError:
        return QCoreApplication::translate("SettingsFormat",
                                           "het bestand kan niet worden hernoemd");
    case QFileDevice::PositionError:
        return QCoreApplication::translate("SettingsFormat",
                                           "de positie in het bestand kan niet worden gezet");
    case QFileDevice::ResizeError:
        return QCoreApplication::translate("SettingsFormat",
                                           "de grootte van het bestand kan niet worden gewijzigd");
    case QFileDevice::PermissionsError:
        return QCoreApplication::translate(
            "SettingsFormat", "de rechten van het bestand kunnen niet worden gewijzigd");
    case QFileDevice::CopyError:
        return QCoreApplication::translate("SettingsFormat",
                                           "het bestand kan niet worden gekopieerd");
    // Leaves the switch for the general text below, where a value without a case of its own ends
    // up as well.
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QCoreApplication::translate("SettingsFormat", "onbekende fout");
}

} // namespace zemlo
