#pragma once
#include <QFont>
#include <QLineEdit>

class QScrollArea;

namespace zemlo {

// Restores the cursor however the work it covers ends.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Arial Narrow where it exists; Liberation Sans Narrow has the same metrics.
QFont narrow_font(int pixel_size, bool bold = false);

// A window restored from a layout file: no larger than the screen's free area (and no smaller than
// its least size), and placed so that the whole of it can be reached.
QRect fit_on_screen(const QRect &wanted, const QRect &available, const QSize &minimum);
// A window's place and size as a layout file gives them, whatever their numbers: far beyond any
// screen they stop there, and a size is never below 0.
QRect layout_rect(qint64 left, qint64 top, qint64 width, qint64 height);
// Puts a window where a layout file says (`wanted`: the frame's top left, the inside's size),
// fitted with its frame to the screen it is shown on, then and once it is shown.
void restore_geometry(QWidget *window, const QRect &wanted);
// What restore_geometry takes to stand a window of inside size `size` with its frame, title bar
// and all, over the middle of the frame of `over`.
QRect centred_over(const QWidget *window, const QSize &size, const QWidget *over);
// Controls placed by hand (no layout) grow to show their texts whole in the font they have (a
// system font larger than the design's), moving their neighbours to the right and below along.
// A control with the property "zemlo_elided" set shortens its own text instead.
void fit_placed_texts(QWidget *root);
// Lets the contents of `container` (its layout and what it lays out) scroll inside it, so that a
// window on a screen smaller than its design gets smaller and keeps every control within reach;
// at the designed size nothing moves. Null when the container has no layout.
QScrollArea *allow_scrolling(QWidget *container);
// A window's place as restore_geometry takes it, as it was while last shown; what a layout file
// keeps, so that a window opened and closed without a move is written back as it was read.
QRect kept_place(const QWidget *window);

// Whether a screen reader should be able to name a widget: what a user reaches and works.
bool is_control(const QWidget *widget);
// Gives every control of a window that the platform cannot name from its own text a name: its
// tool tip, the label that is its buddy or stands just left of or above it, its placeholder, or
// else its object name. Names set before are kept.
void name_controls(QWidget *window);

} // namespace zemlo

// An edit field that reports double clicks, as the setup page's fields need.
class DblClickLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
