#pragma once
#include <QFont>
#include <QWidget>
#include <functional>
#include <memory>

#include "db/db.h"

class ForumList;
class QLabel;
namespace Ui {
class forum_page;
}
namespace zemlo {
class Archive;
class CharAdvances;
class PdfOpener;
} // namespace zemlo

// The page "Tramvelde": forum members mentioned in issues and shooting-day participants, each
// list on its own tab; a click on an issue's button opens its PDF at the page.
class ForumPage : public QWidget {
    Q_OBJECT
  public:
    ForumPage(zemlo::Archive &archive, zemlo::PdfOpener &opener, QWidget *parent = nullptr);
    ~ForumPage() override;

    zemlo::DbQuery forum_query, day_query;

    ForumList *forum_list() const { return data3; }
    ForumList *day_list() const { return data4; }
    void set_list_font(const QFont &font);
    // The font the lists' wrapped texts are measured in: the index grids'.
    void set_wrap_font(const QFont &font) { wrap_font_ = font; }
    void clear();

    void pagina_digitalChange();
    void init_forum();
    void init_day();
    void calc_list_row_height(ForumList *grid, int row);
    int list_cell_text_height(ForumList *grid, int col, int row);
    void data3ButtonClick(ForumList *sender, int col, int row);

  private:
    void fill_forum_list(
        ForumList *grid, zemlo::DbQuery &query, QLabel *legend, const QString &empty_message,
        const std::function<void(ForumList *, int row, const zemlo::CharAdvances &)> &cells);

    std::unique_ptr<Ui::forum_page> ui_;
    zemlo::Archive &archive_;
    zemlo::PdfOpener &opener_;
    ForumList *data3 = nullptr;
    ForumList *data4 = nullptr;
    QFont wrap_font_;
};
