#pragma once
#include <QTableWidget>

// A forum or shooting-day list: a title row and one row per mention.
class ForumList : public QTableWidget {
    Q_OBJECT
  public:
    explicit ForumList(QWidget *parent = nullptr) : QTableWidget(parent) {}
};
