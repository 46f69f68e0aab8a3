#pragma once

class QCoreApplication;
class QTranslator;

namespace zemlo {

// Qt's own Dutch texts (file dialogs, standard buttons, edit fields' menus); false when the
// translations are not installed, and the program then speaks Qt's English there.
bool install_dutch_translations(QCoreApplication &app);
// The program's own texts as a translator corrected them in Linguist (built in, under /i18n);
// install_dutch_translations installs it too.
bool load_program_translations(QTranslator &translator);

} // namespace zemlo
