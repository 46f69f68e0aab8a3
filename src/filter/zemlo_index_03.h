#pragma once
#include <QList>
#include <QWidget>
#include <memory>

#include "db/db.h"
#include "ui_zemlo_index_03.h"

class QListWidget;
class QPlainTextEdit;

// The filter window: word parts, keywords and authors joined by OF / EN, turned into the WHERE
// line of the main window's index query.
class Tfilterform : public QWidget, public Ui::zemlo_index_03 {
    Q_OBJECT
  public:
    explicit Tfilterform(QWidget *parent = nullptr);
    ~Tfilterform() override;

    // The trial query, on the main window's connection.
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

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void wire();
    void add_to_group(QPlainTextEdit *memo, const QString &item, bool with_en);
    zemlo::DbQuery &trial_query();
    zemlo::DbConnection *trial_connection_ = nullptr;
};
