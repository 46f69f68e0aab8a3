/*
 * Turns an SQLite result code and error text into a Dutch message for the user. database_message
 * picks a sentence by the primary code, names the file in it, mostly adds advice that depends on
 * the DbFile, and ends with SQLite's own text through sqlite_tail. Where the code is too general,
 * the error text decides, by the same two tests with which statement_error tells a refused
 * statement from an unsuitable file. Nothing is kept between calls; the file's type and size on
 * disk are looked at for one case, a table or the like that is missing.
 */
#include "db/db_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace zemlo {

namespace {

// The file as the user finds it: a relative name says nothing about where it is.
QString shown_path(const QString &path) {
    // An empty path is returned as it is, so that it isn't resolved to some folder the user never
    // chose.
    return path.isEmpty() ? path : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// A table, column, function or collation that the file lacks: it was made by something else.
bool missing_in_file(const QString &sqlite_text) {
    // Tests the start of the text, case-sensitively: "no such table: x" matches, a text with these
    // words further on doesn't.
    return sqlite_text.startsWith(QLatin1String("no such "));
}

// Gives a capitalised phrase, article and quoted path included, because the messages put it at the
// start of a sentence. A message that names the file in the middle of one needs shown_path
// instead.
QString file_name(DbFile file, const QString &path) {
    return (file == DbFile::TextIndex
                ? QCoreApplication::translate("Database", "De tekstindex \"%1\"")
                : QCoreApplication::translate("Database", "De database \"%1\""))
        .arg(shown_path(path));
}

// What to do about a file that is damaged or not what it should be.
QString replace_advice(DbFile file) {
    return file == DbFile::TextIndex
               ? QCoreApplication::translate(
                     "Database", "Maak de index opnieuw op de pagina \"Zoek in PDF's\".")
               : QCoreApplication::translate("Database", "Vraag een nieuwe kopie van het archief.");
}

} // namespace

QString sqlite_tail(const QString &sqlite_text) {
    // The text goes in with a single arg() and nothing is substituted afterwards, so a "%1" within
    // SQLite's own text stays as it is.
    return QStringLiteral(" (SQLite: %1)").arg(sqlite_text);
}

// SQLITE_ERROR covers both bad SQL and a file that doesn't fit the SQL, so the text has to part
// them. With code 1, a syntax error gives true, but "no such column: x" and "malformed database
// schema" give false, since those are about the file.
bool statement_error(int code, const QString &sqlite_text) {
    return (code & 0xff) == SQLITE_ERROR && !missing_in_file(sqlite_text) &&
           !sqlite_text.contains(QLatin1String("malformed"));
}

// Each case builds a whole text, advice included, and the shared return adds SQLite's own words. A
// new case has to set `text` and break, or the message falls through to the next one or consists
// of the tail alone.
QString database_message(int code, const QString &path, const QString &sqlite_text, DbFile file) {
    const QString name = file_name(file, path);
    const bool archive = file == DbFile::Archive;
    QString text;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. Without the mask, extended codes would all end up in the
    // default case.
    switch (code & 0xff) {
    // Neither advice here is to replace the file, as it may be in order and simply out of reach.
    // For the archive the likely step is choosing another folder, for the index it is looking at
    // the settings folder.
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        text = QCoreApplication::translate(
                   "Database", "%1 kan niet geopend worden: het bestand of zijn map ontbreekt, "
                               "het is een map, of u mag het niet lezen.")
                   .arg(name) +
               u' ' +
               (archive ? QCoreApplication::translate(
                              "Database", "Kies de archiefmap (de map met zemlo_db), of "
                                          "controleer de rechten op het bestand.")
                        : QCoreApplication::translate(
                              "Database", "Controleer of de map met de instellingen bestaat en "
                                          "of u erin mag schrijven."));
        break;
    case SQLITE_NOTADB:
        // The path goes in by itself here: the sentence already has "Het bestand" before it, and
        // `name` would put a second noun and a second pair of quotes inside the first.
        text = (archive ? QCoreApplication::translate(
                              "Database", "Het bestand \"%1\" is geen database: het is beschadigd "
                                          "of van een ander programma.")
                        : QCoreApplication::translate(
                              "Database", "Het bestand \"%1\" is geen tekstindex van Zemlo Index: "
                                          "het is beschadigd of van een ander programma."))
                   .arg(shown_path(path)) +
               u' ' + replace_advice(file);
        break;
    case SQLITE_CORRUPT:
        text = QCoreApplication::translate("Database", "%1 is beschadigd.").arg(name) + u' ' +
               replace_advice(file);
        break;
    // SQLITE_AUTH is what a statement gets when an authorizer callback denies it, so the message
    // speaks of refused access and not of rights on the file.
    case SQLITE_AUTH:
        text = QCoreApplication::translate(
                   "Database", "%1 vraagt het programma om meer dan lezen, en dat is geweigerd: "
                               "het leest het archief alleen. Het bestand is aangepast of van een "
                               "ander programma.")
                   .arg(name) +
               u' ' + replace_advice(file);
        break;
    // This can come up on a plain read: a database in WAL mode, or one with a journal left to roll
    // back, may need files written next to it. Hence the advice to copy the archive, though the
    // program just reads it.
    case SQLITE_READONLY:
        text =
            QCoreApplication::translate(
                "Database", "%1 staat op een plaats waar niet geschreven mag worden, en SQLite "
                            "moet er iets bij schrijven (een journaal- of WAL-bestand).")
                .arg(name) +
            u' ' +
            (archive ? QCoreApplication::translate(
                           "Database", "Kopieer het archief naar een map waarin u mag schrijven.")
                     : QCoreApplication::translate(
                           "Database", "Zorg dat u in de map met de instellingen mag schrijven."));
        break;
    // Full disks, I/O errors, locks and lack of memory say nothing bad about the file's contents,
    // so these cases leave out replace_advice and ask for another try.
    case SQLITE_FULL:
        text = QCoreApplication::translate(
                   "Database", "%1 kan niet verder gelezen of geschreven worden: de schijf is vol. "
                               "Maak ruimte vrij (ook in de map voor tijdelijke bestanden) en "
                               "probeer het opnieuw.")
                   .arg(name);
        break;
    case SQLITE_IOERR:
        text =
            QCoreApplication::translate(
                "Database", "%1 kon niet gelezen of geschreven worden: de schijf, het netwerk of "
                            "de USB-stick gaf een fout. Controleer de verbinding of de schijf en "
                            "probeer het opnieuw.")
                .arg(name);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = QCoreApplication::translate(
                   "Database", "%1 is bezet door een ander programma. Wacht tot het klaar is, of "
                               "sluit het, en probeer het opnieuw.")
                   .arg(name);
        break;
    case SQLITE_NOMEM:
        text = QCoreApplication::translate(
                   "Database", "%1 kan niet gelezen worden: er is niet genoeg geheugen. Sluit "
                               "andere programma's en probeer het opnieuw.")
                   .arg(name);
        break;
    case SQLITE_INTERRUPT:
        // Only the work budget interrupts a query: no archive of this program needs that much.
        text = QCoreApplication::translate(
                   "Database", "%1 vraagt te veel werk voor deze opdracht; ze is afgebroken. "
                               "Het bestand is aangepast of beschadigd.")
                   .arg(name) +
               u' ' + replace_advice(file);
        break;
    // SQLITE_ERROR lands here with any code not listed above, and the text decides. The order
    // counts: an empty file also gives "no such table", so it is tested before the general missing
    // case, which would blame another version of the program. "malformed" comes next, and the last
    // branch takes whatever is left.
    default:
        // Opening makes a missing file, empty; that is what a missing archive looks like then.
        if (missing_in_file(sqlite_text) && QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
            text = QCoreApplication::translate(
                       "Database", "%1 is leeg: het bestand ontbrak, of is niet volledig "
                                   "gekopieerd.")
                       .arg(name) +
                   u' ' +
                   (archive ? QCoreApplication::translate(
                                  "Database", "Kies de archiefmap (de map met zemlo_db), of "
                                              "kopieer het archief opnieuw.")
                            : replace_advice(file));
        else if (missing_in_file(sqlite_text))
            text = (archive ? QCoreApplication::translate(
                                  "Database", "%1 is geen Zemlo-archief, of een van een andere "
                                              "versie: er ontbreekt een tabel of kolom. Kies de "
                                              "archiefmap (de map met zemlo_db), of vraag een "
                                              "nieuwe kopie van het archief.")
                            : QCoreApplication::translate(
                                  "Database", "%1 is van een andere versie van het programma. "
                                              "Maak de index opnieuw op de pagina \"Zoek in "
                                              "PDF's\"."))
                       .arg(name);
        else if (sqlite_text.contains(QLatin1String("malformed")))
            text = QCoreApplication::translate("Database", "%1 is beschadigd.").arg(name) + u' ' +
                   replace_advice(file);
        else
            text = QCoreApplication::translate(
                       "Database", "%1 kon deze opdracht niet uitvoeren. Gaat het opnieuw mis, "
                                   "dan is het bestand aangepast of beschadigd.")
                       .arg(name) +
                   u' ' + replace_advice(file);
    }
    // Added after all arg() calls, so that SQLite's text is never searched for place markers.
    return text + sqlite_tail(sqlite_text);
}

// For a query that ran but whose result lacks a column: there is no SQLite error then, so the
// message has no tail. Path and column go into one arg() call, which fills both markers at once;
// with two calls, a "%2" in the path would be replaced by the column.
QString missing_column_message(const QString &path, const QString &column) {
    return QCoreApplication::translate(
               "Database", "%1 is geen Zemlo-archief, of een van een andere versie: de kolom "
                           "\"%2\" ontbreekt. Kies de archiefmap (de map met zemlo_db), of vraag "
                           "een nieuwe kopie van het archief.")
        .arg(file_name(DbFile::Archive, path), column);
}

} // namespace zemlo
