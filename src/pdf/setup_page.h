#pragma once
#include <QWidget>
#include <memory>

class DblClickLineEdit;
class QLineEdit;
class QProgressBar;
class QRadioButton;
namespace Ui {
class setup_page;
}
namespace zemlo {
class Archive;
}

// The page "Setup": whether the PDFs are available, where they lie, which reader opens them and
// how; it keeps the archive's PDF settings up to date, writes the setup file and copies PDFs into
// the PDF folder.
class SetupPage : public QWidget {
    Q_OBJECT
  public:
    SetupPage(zemlo::Archive &archive, QWidget *parent = nullptr);
    ~SetupPage() override;

    // Reads the setup file when it exists; a damaged line throws, what came before stays.
    void apply_setup_file();
    void apply_setup_lines(const QStringList &lines);
    bool pdf_choice_available() const;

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
    void pdfChoiceChanged(bool available);

  private:
    std::unique_ptr<Ui::setup_page> ui_;
    zemlo::Archive &archive_;
    DblClickLineEdit *pdfplaats = nullptr, *lezer = nullptr;
    QLineEdit *pdf_zonder_pagina = nullptr, *pdf_met_pagina = nullptr;
    QRadioButton *pdf_ok = nullptr, *pdf_nok = nullptr;
    QRadioButton *pdf_ingebouwd = nullptr, *pdf_extern = nullptr;
    QProgressBar *verloop = nullptr;
};
