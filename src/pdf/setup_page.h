#pragma once
#include <QWidget>
#include <memory>

#include "archive/settings_format.h"

class DblClickLineEdit;
class QLineEdit;
class QProgressBar;
class QRadioButton;
namespace Ui {
class setup_page;
}
namespace zemlo {
class Archive;
class PdfOpener;
} // namespace zemlo

// The page "Setup": whether the PDFs are available, where they lie, which reader opens them and
// how. It shows the archive's PDF settings and follows them, changes them as the user chooses,
// writes the setup file and copies PDFs into the PDF folder.
class SetupPage : public QWidget {
    Q_OBJECT
  public:
    SetupPage(zemlo::Archive &archive, zemlo::PdfOpener &opener, QWidget *parent = nullptr);
    ~SetupPage() override;

    // Shows the settings as they are now.
    void applySettings();

    void bewaarsetupClick();
    void pdf_okClick();
    void pdf_templatesChange();
    void waarplaats();
    void lezerDblClick();
    void Edit1DblClick();
    void Edit2DblClick();
    void Edit3DblClick();
    void Edit4DblClick();
    void Edit5DblClick();
    void Edit6DblClick();
    void Edit7DblClick();
    void Edit8DblClick();
    void test_pdf_readerClick();
    void test_pdf_reader_paginaClick();
    void aanpasClick();

  signals:
    // "Kies archiefmap…": the program's shell chooses and opens the archive.
    void archiveFolderWanted();

  private:
    std::unique_ptr<Ui::setup_page> ui_;
    zemlo::Archive &archive_;
    zemlo::PdfOpener &opener_;
    DblClickLineEdit *pdfplaats = nullptr, *lezer = nullptr;
    QLineEdit *pdf_zonder_pagina = nullptr, *pdf_met_pagina = nullptr;
    QRadioButton *pdf_ok = nullptr, *pdf_nok = nullptr;
    QRadioButton *pdf_ingebouwd = nullptr, *pdf_extern = nullptr;
    QProgressBar *verloop = nullptr;
    zemlo::SetupValues shown_; // the settings as the fields last took them
};
