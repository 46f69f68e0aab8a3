#pragma once
#include <QWidget>

// The index overview window: the index of one issue, shown from a cover click.
class TIndex_overzicht : public QWidget {
    Q_OBJECT
  public:
    explicit TIndex_overzicht(QWidget *parent = nullptr);
    void FormCreate();
};
