// zemlo_demo FOLDER [--issues N] [--specials K] [--entries M] [--no-pdfs] [--pdf-pages P] [--seed
// S]
//            [--settings DIR --program-name NAME [--replace-settings]]
#include "demo_data.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

// Returns the exit status, so main can end with `return usage_error(...)`. Status 2 means the
// command line was refused, 1 that writing failed, and 0 success or help.
int usage_error(const QCommandLineParser &parser, const QString &message) {
    std::fprintf(stderr, "zemlo_demo: %s\n\n%s", qPrintable(message),
                 qPrintable(parser.helpText()));
    return 2;
}

// A whole decimal number in [low, high], or nothing.
std::optional<qint64> parse_number(const QString &text, qint64 low, qint64 high) {
    bool ok = false;
    // One `ok` flag covers empty text, trailing letters and numbers too large for 64 bits. The
    // explicit base 10 reads "010" as ten and refuses "0x10".
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char *argv[]) {
    // Covers and PDFs are painted with fonts, which need a GUI application but never a screen;
    // offscreen also keeps the output the same with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it. The object must also exist before write_demo paints anything.
    QGuiApplication app(argc, argv);

    namespace demo = zemlo::demo;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes a deterministic Zemlo Index demo: FOLDER/zemlo_db/zemlo_db.db, FOLDER/pdf/ and an "
        "empty FOLDER/par/.");
    parser.addHelpOption();
    parser.addPositionalArgument("FOLDER", "Folder to write the demo into.");
    const QCommandLineOption issues("issues", "Regular issues (default 120).", "N");
    const QCommandLineOption specials("specials", "Special issues (default 3).", "K");
    const QCommandLineOption entries(
        "entries", "Index entries in all, spread over the issues (default 15 to 35 per issue).",
        "M");
    const QCommandLineOption no_pdfs("no-pdfs", "Write no PDF files.");
    const QCommandLineOption pdf_pages("pdf-pages", "The most pages a PDF has (default 60).", "P");
    const QCommandLineOption seed("seed", "Seed of the generator (default 25).", "S");
    const QCommandLineOption settings(
        "settings", "Also write the setup file into DIR; an existing one is kept.", "DIR");
    const QCommandLineOption replace_settings("replace-settings",
                                              "With --settings: replace an existing setup file.");
    const QCommandLineOption program_name(
        "program-name", "Program name that prefixes the setup file name.", "NAME");
    parser.addOptions({issues, specials, entries, no_pdfs, pdf_pages, seed, settings,
                       replace_settings, program_name});

    // parse() only records errors and leaves the exit to this function, where process() would
    // print and quit by itself. That is why help is handled by hand below; an unknown option
    // beside --help still counts as an error.
    if (!parser.parse(app.arguments())) return usage_error(parser, parser.errorText());
    if (parser.isSet("help")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usage_error(parser, positional.isEmpty() ? "FOLDER is missing."
                                                        : "Only one FOLDER may be given.");

    demo::DemoOptions options;
    // Ties an option to its range and to the field it fills. Both are held by reference or
    // pointer, so the option objects and `options` must outlive the table.
    struct NumberOption {
        const QCommandLineOption &option;
        qint64 low, high;
        int *target;
    };
    // Every upper bound fits an int, so the narrowing in the loop loses nothing. Zero is allowed
    // for entries because it selects the 15 to 35 per issue.
    const NumberOption numbers[] = {
        {issues, 1, demo::kMaxIssues, &options.issues},
        {specials, 0, demo::kMaxSpecials, &options.specials},
        {entries, 0, demo::kMaxEntries, &options.entries},
        {pdf_pages, 1, demo::kMaxPdfPages, &options.pdf_pages},
    };
    for (const NumberOption &n : numbers) {
        // An option that is not given leaves the default from DemoOptions in place.
        if (!parser.isSet(n.option)) continue;
        const QString text = parser.value(n.option);
        const auto value = parse_number(text, n.low, n.high);
        // With --pdf-pages 61 the value exceeds 60, so nothing is stored and the run ends with
        // status 2. The user's text is the last arg(), so a "%1" inside it is not taken for a
        // placeholder.
        if (!value)
            return usage_error(parser,
                               QString("--%1 needs a whole number from %2 to %3, not \"%4\".")
                                   .arg(n.option.names().first())
                                   .arg(n.low)
                                   .arg(n.high)
                                   .arg(text));
        *n.target = int(*value);
    }
    // Kept out of the table because its target is a quint32: seeds above 2147483647 would not fit
    // through an int pointer.
    if (parser.isSet(seed)) {
        const auto value = parse_number(parser.value(seed), 0, 0xFFFFFFFFLL);
        if (!value)
            return usage_error(
                parser, QString("--seed needs a whole number from 0 to 4294967295, not \"%1\".")
                            .arg(parser.value(seed)));
        options.seed = quint32(*value);
    }
    options.pdfs = !parser.isSet(no_pdfs);
    // True when exactly one of the two is given. These checks come before write_demo, so a refused
    // command line writes no files.
    if (parser.isSet(settings) != parser.isSet(program_name))
        return usage_error(parser, "--settings and --program-name go together.");
    if (parser.isSet(replace_settings) && !parser.isSet(settings))
        return usage_error(parser, "--replace-settings needs --settings.");

    try {
        QElapsedTimer timer;
        timer.start();
        // Runs first because the setup file needs the resulting PDF folder. If the setup file then
        // fails, for instance because one exists and --replace-settings is absent, the demo stays
        // on disk but the status is 1 and no summary is printed.
        const demo::DemoResult result = demo::write_demo(positional.first(), options);
        if (parser.isSet(settings))
            demo::write_setup_file(parser.value(settings), parser.value(program_name),
                                   result.pdf_folder, parser.isSet(replace_settings));
        // The list size is cast because %d expects an int. The time is in milliseconds, so 2500
        // prints as 2.5 s, and it includes writing the setup file.
        std::printf("zemlo_demo: %d issues, %d entries, %d with PDF, seed %u -> %s (%.1f s)\n",
                    result.issue_count, result.entry_count, int(result.issues_with_pdf.size()),
                    options.seed, qPrintable(QDir::toNativeSeparators(result.database_path)),
                    double(timer.elapsed()) / 1000.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zemlo_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
