// What a screen reader hears: every control has a name, and the grids' cells say their text.
#include <QAccessible>
#include <QApplication>

#include "demo_data.h"
#include "filter/zemlo_index_03.h"
#include "hostile_texts.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "viewer/pdf_viewer.h"

namespace {

// Gives the name Qt hands to assistive technology. A widget without an accessible interface yields
// an empty string, so it counts as unnamed, just like one whose name is only spaces.
QString spoken_name(QWidget *widget) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Searches all descendants at any depth; the window itself is not among them. Each entry holds
// object name and class, so a failed comparison with the empty list prints which controls lack a
// name.
QStringList unnamed_controls(QWidget *window) {
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>())
        // A control hidden on purpose is out of reach; one on another page is not.
        if (is_control(widget) && !widget->isHidden() && spoken_name(widget).isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                     widget->metaObject()->className());
    return unnamed;
}

TEST_F(MainWindowTest, EveryControlOfEveryWindowHasAName) {
    demo::DemoOptions options;
    options.pdfs = false;
    demo::write_demo(dir.path(), options);
    Tzemlo_index_input &w = start();
    // Every page once, so that what a page makes when first shown is there.
    for (int page = 0; page < ui.pagina->count(); ++page) {
        ui.pagina->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(unnamed_controls(&w), QStringList());
    EXPECT_EQ(unnamed_controls(w.overview()), QStringList());
    EXPECT_EQ(unnamed_controls(w.filter_window()), QStringList());
    // The viewer works on the archive owned by the fixture's window. As a local it is destroyed
    // before TearDown resets that window.
    PdfViewer viewer(archive());
    EXPECT_EQ(unnamed_controls(&viewer), QStringList());

    // Fields are named by the label beside or above them, buttons by their text.
    QLineEdit *word = w.filter_window()->findChild<QLineEdit *>(QStringLiteral("woord"));
    ASSERT_TRUE(word);
    struct Case {
        QWidget *control;
        const char *name;
    };
    for (const Case &c :
         {Case{ui.pdfplaats, "Opslagplaats van Zemlo-pdf"}, Case{ui.lezer, "PDF-lezer"},
          Case{ui.edit_font, "Fontgrootte"}, Case{word, "Titel en/of kortbeschrijving bevatten"},
          Case{ui.bewaarsetup, "Bewaar Setup"}, Case{ui.zemlogrid, "Covers"},
          Case{ui.data, "Index van alle artikels"}})
        EXPECT_EQ(spoken_name(c.control), QString::fromUtf8(c.name))
            << c.control->objectName().toStdString();
}

TEST_F(MainWindowTest, GridCellsSayTheirTextAndCoversTheirIssueAndPdf) {
    demo::DemoOptions options;
    options.pdf_pages = 2; // only whether a PDF is there counts
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    // Has to be written before start(), so that the window opens with the PDF folder already set.
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo.pdf_folder, true);
    start();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QAbstractItemModel *covers = ui.zemlogrid->model();
    // Both counts must end above zero; otherwise one of the two tooltip wordings would never have
    // been compared.
    int with_pdf = 0, without_pdf = 0;
    for (int i = 0; i < archive().cover_count(); ++i) {
        const int cols = ui.zemlogrid->colCount();
        // Covers fill the grid row by row: with 7 columns, cover 9 is at row 1, column 2.
        const QModelIndex cell = covers->index(i / cols, i % cols);
        const QString name = archive().issue_name(i);
        ASSERT_EQ(covers->data(cell, Qt::DisplayRole).toString(), name);
        const QString tip = hostile::shown(covers->data(cell, Qt::ToolTipRole).toString());
        const bool has_pdf = demo.issues_with_pdf.contains(name);
        EXPECT_EQ(tip, name + (has_pdf ? QStringLiteral(" \u2013 PDF beschikbaar")
                                       : QStringLiteral(" \u2013 geen PDF beschikbaar")));
        (has_pdf ? with_pdf : without_pdf)++;
    }
    EXPECT_GT(with_pdf, 0);
    EXPECT_GT(without_pdf, 0);
    // Cells after the last cover say nothing.
    const int cols = ui.zemlogrid->colCount();
    const int last = archive().cover_count();
    // When the last row is exactly full there is no blank cell beside the last cover to ask. With
    // 120 covers in 7 columns, 120 % 7 = 1, so row 17, column 1 is the first blank one.
    if (last % cols != 0) {
        EXPECT_FALSE(covers->data(covers->index(last / cols, last % cols)).isValid());
    }

    ui.pagina->setCurrentWidget(ui.tab_filter);
    QCoreApplication::processEvents();
    QAbstractItemModel *index = ui.data->model();
    int tips = 0;
    // Model row r is cell row r + 1, because cell row 0 holds the captions. Starting at 1 also
    // passes over the row of "-" below them, and column 0 is left out.
    for (int row = 1; row < std::min(index->rowCount(), 40); ++row)
        for (int col = 1; col < index->columnCount(); ++col) {
            const QString text = ui.data->cell(col, row + 1);
            EXPECT_EQ(index->data(index->index(row, col), Qt::DisplayRole).toString(), text);
            const QVariant tip = index->data(index->index(row, col), Qt::ToolTipRole);
            EXPECT_EQ(tip.isValid(), !text.trimmed().isEmpty()) << row << "," << col;
            if (tip.isValid()) {
                EXPECT_EQ(hostile::shown(tip.toString()), text);
                ++tips;
            }
        }
    // Blank cells rightly have no tooltip, so a grid of blanks would pass the loop; this minimum
    // makes sure that real texts were compared.
    EXPECT_GT(tips, 100);
}

} // namespace
