#pragma once
#include <QWidget>

// The filter window: word parts, keywords and authors joined by OF / EN.
class Tfilterform : public QWidget {
    Q_OBJECT
  public:
    explicit Tfilterform(QWidget *parent = nullptr);
    void FormCreate();
};
