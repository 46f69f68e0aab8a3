#pragma once
#include <QList>
#include <QWidget>
#include <memory>

#include "db/db.h"

class QListWidget;
class QPlainTextEdit;
namespace Ui {
class zemlo_index_03;
}
namespace zemlo {
class Archive;
}

// The filter window: word parts, keywords and authors joined by OF / EN, turned into the WHERE
// line of the index query. While it is shown its owner (the main window) is disabled.
class Tfilterform : public QWidget {
    Q_OBJECT
  public:
    Tfilterform(zemlo::Archive &archive, QWidget *owner);
    ~Tfilterform() override;

    // The trial query, on the archive's connection.
    std::unique_ptr<zemlo::DbQuery> test_Query;
    // The WHERE line being built; after a successful test it holds the line to apply.
    QString filter_sql;

    void FormCreate();
    void FormShow();

    void ListBox1DblClick();
    void ListBox2DblClick();
    void voegwoordtoeClick();
    void memo_woordDblClick();
    void memo_tagDblClick();
    void memo_auteurDblClick();
    void memo_woordChange();
    void wis_filterClick();
    void sluit_filterClick();
    void test_sqlClick();
    void uitvoer_filterClick();

    void update_samenvatting();
    int calc_listwidth(QListWidget *list, int margin);
    bool test_filter(bool quiet);

    // The layout file's values: top, left, width, height.
    void apply_layout_values(const QList<int> &values);
    QList<int> layout_values() const;
    void apply_layout_file();
    void write_layout_file();

  signals:
    // A filter that finds entries: its WHERE line, for the index page to apply.
    void filterApplied(const QString &where_line);
    // The filter is cleared or the window closed: the index page's next fill shows covers again.
    void filterCleared();

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void wire();
    void add_to_group(QPlainTextEdit *memo, const QString &item, bool with_en);
    zemlo::DbQuery &trial_query();
    void enable_owner();
    std::unique_ptr<Ui::zemlo_index_03> ui;
    zemlo::Archive &archive_;
    QWidget *owner_;
};
