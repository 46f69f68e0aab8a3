#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zemlo {

bool load_program_translations(QTranslator &translator) {
    return translator.load(QStringLiteral("zemlo_index_nl"), QStringLiteral(":/i18n"));
}

bool install_dutch_translations(QCoreApplication &app) {
    // The program's own texts are built in, so a translator's corrections hold wherever it runs.
    auto *program = new QTranslator(&app);
    if (load_program_translations(*program))
        QCoreApplication::installTranslator(program);
    else
        delete program;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_nl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zemlo
