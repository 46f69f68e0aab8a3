#pragma once
#include <QWidget>

class QPushButton;

// What a page shows while the program runs without an archive: that none is open, and the
// button that chooses one.
class NoArchivePanel : public QWidget {
    Q_OBJECT
  public:
    explicit NoArchivePanel(QWidget *parent = nullptr);
    QPushButton *choose_button() const { return choose_; }

  signals:
    void archiveFolderWanted();

  private:
    QPushButton *choose_ = nullptr;
};
