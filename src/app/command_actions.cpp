#include "app/command_actions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

#include "app/archive_lookup.h"
#include "app/command_line.h"
#include "archive/archive.h"
#include "archive/paths.h"
#include "fulltext/text_search.h"
#include "platform/error_report.h"
#include "search/archive_search.h"

namespace zemlo {

namespace {

// UTF-8 whatever the terminal's code page, so a script reads the same bytes everywhere.
void write_to(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void tell(const QString &line) {
    write_to(stderr, line + u'\n');
}

// A tab and a line break separate the fields and the rows, so none may stand inside one.
QString field(QString text) {
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return text;
}

QString pdf_count(int count) {
    return count == 1 ? QCoreApplication::translate("CommandActions", "1 PDF")
                      : QCoreApplication::translate("CommandActions", "%1 PDF's").arg(count);
}

// The archive the program would open; empty, with where it looked on standard error, when there
// is none, for where the program would ask there is no one to answer.
QString archive_database(const CommandLine &line, const ProgramPaths &paths) {
    ArchiveLookup lookup;
    lookup.working_folder = QDir::currentPath();
    lookup.argument = line.options.archive_folder;
    const ArchiveChoice choice =
        find_archive_without_asking(lookup, remembered_archive_file(paths));
    if (choice.source != ArchiveChoice::Source::None) return choice.database;
    tell(no_archive_found_text(choice.looked_for) + u'\n' +
         QCoreApplication::translate("CommandActions",
                                     "Geef de archiefmap (de map met zemlo_db) na de opdracht, "
                                     "of start het programma in die map."));
    return {};
}

// The archive and its searches as the main window makes them, with the settings its start-up
// reads.
struct Services {
    Archive archive;
    TextSearch text;
    ArchiveSearch search{archive, text};

    Services(const ProgramPaths &paths, const QString &database)
        : archive(paths, database), text(archive, TextSearch::helper_beside_program()) {
        // As in the window, a damaged setup file costs only the values from its damaged line on.
        try {
            read_setup_file(archive);
        } catch (const std::exception &error) {
            tell(error_report_text(QString::fromUtf8(error.what())));
        }
    }
};

int search(const CommandLine &line, const ProgramPaths &paths) {
    // Nothing to search for is told before any archive is looked for.
    const QString problem = fulltext::fts_query(line.query).problem;
    if (!problem.isEmpty()) {
        tell(problem);
        return kActionFailed;
    }
    const QString database = archive_database(line, paths);
    if (database.isEmpty()) return kActionFailed;
    Services services(paths, database);
    try {
        services.archive.init_coverlist();
    } catch (const std::exception &error) {
        tell(error_report_text(QString::fromUtf8(error.what())));
        return kActionFailed;
    }
    QString entries_problem;
    try {
        services.search.prepare_now();
    } catch (const std::exception &error) {
        entries_problem = QString::fromUtf8(error.what());
    }
    // An index of an earlier version is started over here, which the note tells.
    QObject::connect(&services.text, &TextSearch::note, [](const QString &text) { tell(text); });
    const TextIndexState state = services.text.state();

    ArchiveResult result = services.search.search(line.query);
    if (!result.problem.isEmpty()) {
        tell(result.problem);
        return kActionFailed;
    }
    if (!entries_problem.isEmpty()) result.entry_problem = entries_problem;
    if (services.text.building())
        result.text_problem = QCoreApplication::translate(
            "CommandActions", "de index van de PDF-tekst wordt opnieuw gemaakt: werk "
                              "hem bij met --werk-tekstindex-bij");
    else if (state.kind == TextIndexState::Kind::Missing && !result.text_problem.isEmpty())
        result.text_problem = QCoreApplication::translate(
            "CommandActions", "de tekst van de PDF's is nog niet geïndexeerd: maak de "
                              "index met --werk-tekstindex-bij");
    else if (state.kind == TextIndexState::Kind::Unfinished)
        tell(QCoreApplication::translate(
            "CommandActions",
            "De index van de PDF-tekst is nog niet af: wat nog niet gelezen is, is "
            "niet doorzocht (werk hem bij met --werk-tekstindex-bij)."));
    if (!result.entry_problem.isEmpty())
        tell(QCoreApplication::translate("CommandActions", "De artikels zijn niet doorzocht: %1")
                 .arg(result.entry_problem));
    if (!result.text_problem.isEmpty())
        tell(QCoreApplication::translate("CommandActions",
                                         "De tekst van de PDF's is niet doorzocht: %1")
                 .arg(result.text_problem));

    services.search.add_texts(result, 0, int(result.rows.size()));
    QString out;
    for (const ArchiveRow &row : result.rows)
        out += field(row_reference(row)) + u'\t' +
               field(row_matched_text(row, result.query.expression)) + u'\n';
    write_to(stdout, out);
    // Neither the articles nor the text searched: "nothing found" would not be true.
    if (!result.entry_problem.isEmpty() && !result.text_problem.isEmpty()) return kActionFailed;
    return result.rows.isEmpty() ? kNothingFound : kActionDone;
}

int update_text_index(QCoreApplication &app, const CommandLine &line, const ProgramPaths &paths) {
    const QString database = archive_database(line, paths);
    if (database.isEmpty()) return kActionFailed;
    Services services(paths, database);
    TextSearch &text = services.text;
    const QString pdfs = text.pdf_problem();
    if (!pdfs.isEmpty()) {
        tell(pdfs);
        return kActionFailed;
    }

    // A line at most every second, and the last, so a long build shows it goes on.
    QElapsedTimer since_told;
    int read = 0;
    QObject::connect(&text, &TextSearch::progress, [&](int done, int total) {
        read = done;
        if (done == 0) {
            if (total > 0)
                tell(QCoreApplication::translate("CommandActions", "%1 te lezen.")
                         .arg(pdf_count(total)));
            since_told.start();
            return;
        }
        if (done < total && since_told.isValid() && since_told.elapsed() < 1000) return;
        tell(total == 1
                 ? QCoreApplication::translate("CommandActions", "%1 van 1 PDF gelezen").arg(done)
                 : QCoreApplication::translate("CommandActions", "%1 van %2 PDF's gelezen")
                       .arg(done)
                       .arg(total));
        since_told.start();
    });
    QObject::connect(
        &text, &TextSearch::buildEnded,
        [&](bool cancelled, const QVector<fulltext::FailedFile> &failed) {
            if (cancelled) {
                tell(QCoreApplication::translate("CommandActions",
                                                 "Het lezen van de PDF-tekst is gestopt; wat al "
                                                 "gelezen was, blijft in de index."));
                app.exit(kActionFailed);
                return;
            }
            const QString in_index = pdf_count(text.state().files);
            tell(read == 0 ? QCoreApplication::translate("CommandActions",
                                                         "De index van de PDF-tekst was al bij: %1 "
                                                         "in de index.")
                                 .arg(in_index)
                           : QCoreApplication::translate("CommandActions",
                                                         "De index van de PDF-tekst is bijgewerkt: "
                                                         "%1 in de index.")
                                 .arg(in_index));
            if (!failed.isEmpty())
                tell(failed.size() == 1
                         ? QCoreApplication::translate("CommandActions",
                                                       "Eén PDF kon niet gelezen worden:")
                         : QCoreApplication::translate("CommandActions",
                                                       "%1 PDF's konden niet gelezen worden:")
                               .arg(failed.size()));
            for (const fulltext::FailedFile &file : failed)
                tell(QStringLiteral("  %1: %2").arg(file.name, file.reason));
            app.exit(kActionDone);
        });
    QObject::connect(&text, &TextSearch::buildFailed, [&](const QString &message) {
        tell(error_report_text(message));
        app.exit(kActionFailed);
    });

    // Looking at the index first, as the page does before it offers the button: an index of an
    // earlier version is started over then (its note says why), a damaged one is made again.
    {
        const QMetaObject::Connection notes =
            QObject::connect(&text, &TextSearch::note, [](const QString &note) { tell(note); });
        const TextIndexState state = text.state();
        QObject::disconnect(notes); // the build's closing note speaks of the window's page
        if (state.kind == TextIndexState::Kind::Damaged)
            tell(state.problem + u'\n' +
                 QCoreApplication::translate("CommandActions", "De index wordt opnieuw gemaakt."));
    }
    try {
        text.make_index();
    } catch (const std::exception &error) {
        tell(error_report_text(QString::fromUtf8(error.what())));
        return kActionFailed;
    }
    return app.exec();
}

} // namespace

int run_command_action(QCoreApplication &app) {
    // What the shared code would show in a box is told on standard error; nothing is asked.
    set_error_sink([](const QString &message) { tell(message); });
    set_message_sink([](const QString &message) { tell(message); });
    set_choice_answer([](const QString &question, const QStringList &) {
        tell(question);
        return -1;
    });
    const CommandLine line = read_command_line(app.arguments(), false);
    const ProgramPaths paths = program_paths(QCoreApplication::applicationFilePath());
    switch (line.action) {
    case CommandLine::Action::Search:
        return search(line, paths);
    case CommandLine::Action::UpdateTextIndex:
        return update_text_index(app, line, paths);
    case CommandLine::Action::Error:
        write_to(stderr, line.text);
        return kActionFailed;
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        write_to(stdout, line.text);
        return 0;
    case CommandLine::Action::Run:
        break;
    }
    // Only asked for when the line names an action; anything else is the window's to answer.
    write_to(stderr, line.text);
    return kActionFailed;
}

} // namespace zemlo
