/*
 * Keeps two forms of the PDF settings in step: the values as typed, and the values for use with
 * folder and reader resolved. Each setter builds a complete new pair and hands it to take(), which
 * stores both and emits updated only when something differs. Set_setup resolves the paths itself,
 * while set_folder and set_reader use the resolved path their caller supplies.
 */
#include "archive/settings.h"

#include <QFileInfo>

#include "archive/setup_paths.h"

namespace zemlo {

namespace {

PdfSettings resolved(const QString &program_folder, const SetupValues &setup) {
    PdfSettings pdf;
    pdf.pdf_folder = resolve_pdf_folder(program_folder, setup.folder);
    pdf.pdf_reader_path = resolve_reader(program_folder, setup.reader);
    pdf.without_page = setup.without_page;
    pdf.with_page = setup.with_page;
    pdf.pdf_ok = setup.pdf_available;
    pdf.builtin_view = setup.builtin_view;
    return pdf;
}

bool same_setup(const SetupValues &a, const SetupValues &b) {
    return a.folder == b.folder && a.reader == b.reader && a.without_page == b.without_page &&
           a.with_page == b.with_page && a.pdf_available == b.pdf_available &&
           a.builtin_view == b.builtin_view;
}

} // namespace

Settings::Settings(const QString &program_folder, QObject *parent)
    : QObject(parent), program_folder_(program_folder) {}

void Settings::take(const SetupValues &setup, const PdfSettings &pdf) {
    if (same_setup(setup, setup_) && pdf == pdf_) return;
    // Compared before pdf_ is overwritten; afterwards the two folders would be equal and no change
    // would show. The signal comes last, so slots that read setup() or pdf() see the new values.
    const bool folder_changed = pdf.pdf_folder != pdf_.pdf_folder;
    setup_ = setup;
    pdf_ = pdf;
    emit updated(folder_changed);
}

void Settings::set_setup(const SetupValues &values) {
    take(values, resolved(program_folder_, values));
}

void Settings::set_folder(const QString &text, const QString &resolved_folder) {
    SetupValues setup = setup_;
    setup.folder = text;
    PdfSettings pdf = pdf_;
    pdf.pdf_folder = resolved_folder;
    take(setup, pdf);
}

void Settings::set_reader(const QString &text, const QString &resolved_reader) {
    SetupValues setup = setup_;
    setup.reader = text;
    PdfSettings pdf = pdf_;
    pdf.pdf_reader_path = resolved_reader;
    take(setup, pdf);
}

// Both templates go through one take(), so changing the two together gives one signal.
void Settings::set_templates(const QString &without_page, const QString &with_page) {
    SetupValues setup = setup_;
    setup.without_page = without_page;
    setup.with_page = with_page;
    PdfSettings pdf = pdf_;
    pdf.without_page = without_page;
    pdf.with_page = with_page;
    take(setup, pdf);
}

void Settings::set_pdf_ok(bool available) {
    SetupValues setup = setup_;
    setup.pdf_available = available;
    PdfSettings pdf = pdf_;
    pdf.pdf_ok = available;
    take(setup, pdf);
}

void Settings::set_builtin_view(bool builtin) {
    SetupValues setup = setup_;
    setup.builtin_view = builtin;
    PdfSettings pdf = pdf_;
    pdf.builtin_view = builtin;
    take(setup, pdf);
}

void Settings::reset() {
    take(SetupValues{}, PdfSettings{});
}

void Settings::apply_setup_lines(const QStringList &lines) {
    // Starts from the current values, so whatever a damaged file does not reach keeps its present
    // setting.
    SetupValues values = setup_;
    // Each value is read from its own line; a damaged one stops the reading there.
    try {
        values.folder = setup_folder(lines);
        values.reader = setup_reader(lines);
        values.without_page = setup_without_page(lines);
        values.with_page = setup_with_page(lines);
        values.pdf_available = setup_pdf_available(lines);
        values.builtin_view = setup_builtin_view(lines);
    } catch (const SettingsError &) {
        // The values read before the damaged line are applied, and listeners told, before the
        // error goes on to the caller.
        set_setup(values);
        throw;
    }
    set_setup(values);
}

void Settings::apply_setup_file(const QString &path) {
    // A missing file is no error: the current settings stay and no signal is sent.
    if (!QFileInfo::exists(path)) return;
    read_settings(path, [this](const QStringList &lines) { apply_setup_lines(lines); });
}

} // namespace zemlo
