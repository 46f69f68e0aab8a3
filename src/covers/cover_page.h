#pragma once
#include <QWidget>
#include <memory>

#include "db/db.h"

class CoverGrid;
class QLabel;
namespace Ui {
class cover_page;
}
namespace zemlo {
class Archive;
}

// The cover gallery page: every issue's cover, newest first; a click opens the issue's PDF or
// asks for its index.
class CoverPage : public QWidget {
    Q_OBJECT
  public:
    CoverPage(zemlo::Archive &archive, QWidget *parent = nullptr);
    ~CoverPage() override;

    zemlo::DbQuery cover_Query, auteur_query, tag_Query, index_Query;
    int selected_cover = 0; // index in the Issue list of the cover clicked last
    // What all covers together may take: a cover is read at most 110 x 150 (66 kB), so this holds
    // some 4,000 of them, many more than an archive has.
    qint64 CoverMemoryBudget = 256 * 1024 * 1024;

    // Loads the Issue list (names, covers, PDF availability) and the author and keyword lists.
    void init_coverlist();
    void calc_fotogrid();
    void zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter);
    void zemlogridMouseMove(int col, int row);
    void zemlogridClick();

    // What a cover click does: 0 opens the PDF, 1 shows the index.
    int open_cover_type_index() const;
    void set_open_cover_type_index(int index);
    void set_pdf_choice_visible(bool visible);

  signals:
    // A cover whose issue has index entries was clicked in "Toon index " mode.
    void indexRequested(int issue);

  private:
    std::unique_ptr<Ui::cover_page> ui_;
    zemlo::Archive &archive_;
    CoverGrid *zemlogrid = nullptr;
    QLabel *index_info = nullptr;
};
