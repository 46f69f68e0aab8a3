#pragma once
#include <QWidget>
#include <memory>

#include "db/db.h"

class CoverGrid;
class QLabel;
class QTimer;
namespace Ui {
class cover_page;
}
namespace zemlo {
class Archive;
class PdfOpener;
} // namespace zemlo

// The cover gallery page: every issue's cover, newest first; a click opens the issue's PDF or
// asks for its index.
class CoverPage : public QWidget {
    Q_OBJECT
  public:
    CoverPage(zemlo::Archive &archive, zemlo::PdfOpener &opener, QWidget *parent = nullptr);
    ~CoverPage() override;

    zemlo::DbQuery index_Query;
    int selected_cover = 0; // index in the Issue list of the cover clicked last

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
    // The Issue list changed: the caption and the covers follow.
    void show_issues();

    std::unique_ptr<Ui::cover_page> ui_;
    zemlo::Archive &archive_;
    zemlo::PdfOpener &opener_;
    QString caption_; // the caption as designed, "#" standing for the newest issue's number
    CoverGrid *zemlogrid = nullptr;
    QLabel *index_info = nullptr;
    // The covers drawn since the last look ahead, by Issue list index; the screen after them is
    // decoded once the painting is done.
    QTimer *ahead_ = nullptr;
    int drawn_first_ = -1, drawn_last_ = -1;
};
