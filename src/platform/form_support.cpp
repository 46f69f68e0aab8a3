#include "platform/form_support.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zemlo {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

QFont narrow_font(int pixel_size, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QRect fit_on_screen(const QRect &wanted, const QRect &available, const QSize &minimum) {
    // In 64 bits: the corners of a rectangle read from a file may lie an int's width apart.
    const auto extent = [](int first, int last) { return qint64(last) - first + 1; };
    const qint64 width = qMax<qint64>(
        minimum.width(), qMin(extent(wanted.left(), wanted.right()), qint64(available.width())));
    const qint64 height = qMax<qint64>(
        minimum.height(), qMin(extent(wanted.top(), wanted.bottom()), qint64(available.height())));
    // Wholly on the screen where it fits there; else its top left corner at the screen's.
    const qint64 left = qMax<qint64>(
        available.left(), qMin<qint64>(wanted.left(), qint64(available.right()) + 1 - width));
    const qint64 top = qMax<qint64>(
        available.top(), qMin<qint64>(wanted.top(), qint64(available.bottom()) + 1 - height));
    return QRect(int(left), int(top), int(width), int(height));
}

// Far more than any desktop, and far from where an int runs out.
constexpr qint64 kFar = 1 << 20;

QRect layout_rect(qint64 left, qint64 top, qint64 width, qint64 height) {
    const auto place = [](qint64 v) { return int(qBound(-kFar, v, kFar)); };
    const auto size = [](qint64 v) { return int(qBound(qint64(0), v, kFar)); };
    return QRect(place(left), place(top), size(width), size(height));
}

namespace {

QMargins frame_of(const QWidget *window) {
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

// The frame the window system draws around a window: its own once shown; before, that of
// another window already shown, as a fair guess.
QMargins expected_frame(const QWidget *window) {
    if (window->isVisible()) return frame_of(window);
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !frame_of(other).isNull())
            return frame_of(other);
    return {};
}

QScreen *screen_for(const QWidget *window, const QPoint &at) {
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen;
}

// Fits the frame, not only the inside, to the screen's free area.
QRect fitted_inside(const QWidget *window, const QRect &wanted, const QMargins &frame) {
    QScreen *screen = screen_for(window, wanted.center());
    if (!screen) return wanted;
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QRect outer(wanted.topLeft(), wanted.size().grownBy(frame));
    const QRect fitted =
        fit_on_screen(outer, screen->availableGeometry(), least.grownBy(frame).expandedTo({0, 0}));
    return QRect(fitted.topLeft(), fitted.size().shrunkBy(frame));
}

// Keeps a window's place as it was while shown: some window systems forget the frame of a hidden
// window, whose place read then is off by the frame's size, and drifts from session to session.
// Once shown, the window's real frame is fitted to the screen once more.
class PlaceKeeper : public QObject {
  public:
    explicit PlaceKeeper(QWidget *window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }
    QPoint shown_at;  // the frame's top left, while last shown or as last restored
    QPoint hidden_at; // what the window said then; a move made while hidden changes it
    bool known = false;

    void keep() {
        shown_at = hidden_at = window_->pos();
        known = true;
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Move && window_->isVisible()) keep();
        if (event->type() == QEvent::Hide && known) hidden_at = window_->pos();
        if (event->type() == QEvent::Show) {
            refit();
            // A window manager tells the frame a moment after the window is mapped, or much
            // later (one that starts after the window, or a slow one): the window is fitted
            // again whenever its frame changes while it is shown.
            QTimer::singleShot(150, this, [this] { refit(); });
            framed_ = frame_of(window_);
        }
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            window_->isVisible() && frame_of(window_) != framed_) {
            framed_ = frame_of(window_);
            QTimer::singleShot(0, this, [this] { refit(); });
        }
        return false;
    }

  private:
    QMargins framed_; // the frame when last fitted
    void refit() {
        QScreen *screen = screen_for(window_, window_->frameGeometry().center());
        if (!window_->isVisible() || !screen || window_->isMaximized() || window_->isFullScreen())
            return;
        if (screen->availableGeometry().contains(window_->frameGeometry())) return;
        const QSize room = screen->availableGeometry().size().shrunkBy(frame_of(window_));
        if (!room.isEmpty()) window_->setMinimumSize(window_->minimumSize().boundedTo(room));
        const QRect fitted =
            fitted_inside(window_, QRect(window_->pos(), window_->size()), frame_of(window_));
        window_->move(fitted.topLeft());
        window_->resize(fitted.size());
    }
    QWidget *window_;
};

PlaceKeeper *keeper_of(const QWidget *window) {
    for (QObject *child : window->children())
        if (auto *keeper = dynamic_cast<PlaceKeeper *>(child)) return keeper;
    return nullptr;
}

} // namespace

void restore_geometry(QWidget *window, const QRect &wanted) {
    const QMargins frame = expected_frame(window);
    // A designed least size gives way to a smaller screen; the contents scroll instead.
    if (QScreen *screen = screen_for(window, wanted.center())) {
        const QSize room = screen->availableGeometry().size().shrunkBy(frame);
        if (!room.isEmpty()) window->setMinimumSize(window->minimumSize().boundedTo(room));
    }
    const QRect fitted = fitted_inside(window, wanted, frame);
    window->move(fitted.topLeft());
    window->resize(fitted.size());
    PlaceKeeper *keeper = keeper_of(window);
    if (!keeper) keeper = new PlaceKeeper(window);
    keeper->keep();
}

QRect centred_over(const QWidget *window, const QSize &size, const QWidget *over) {
    QRect outer(QPoint(0, 0), size.grownBy(expected_frame(window)));
    outer.moveCenter(over->frameGeometry().center());
    return QRect(outer.topLeft(), size);
}

static bool is_plain_container(const QWidget *w) {
    // A view, a tab widget or a splitter places its parts itself.
    const QMetaObject *kind = w->metaObject();
    return (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject ||
            kind == &QGroupBox::staticMetaObject) &&
           !w->layout();
}

// The size that reaches the far edges of a container's shown children, with the margin they
// keep from its left and (up to 8 pixels) its top; empty without children.
static QSize children_reach(const QWidget *container) {
    QRect extent;
    for (const QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden()) extent = extent.united(child->geometry());
    if (!extent.isValid()) return {};
    return QSize(extent.right() + 1 + qMax(0, extent.left()),
                 extent.bottom() + 1 + qMax(0, qMin(extent.top(), 8)));
}

// A container whose children are placed by hand holds them all: its least size reaches their far
// edges, so a page that scrolls scrolls to every one of them.
static void hold_placed_children(QWidget *root) {
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!is_plain_container(w) || w->isWindow()) continue;
        const QSize reach = children_reach(w);
        if (reach.isValid()) w->setMinimumSize(w->minimumSize().expandedTo(reach));
    }
}

// What a placed text control needs to show its text whole in the font it has.
static QSize text_need(const QWidget *w) {
    if (w->property("zemlo_elided").toBool()) return w->size();
    const auto *label = qobject_cast<const QLabel *>(w);
    const bool text = (label && !label->wordWrap() && label->pixmap().isNull()) ||
                      qobject_cast<const QAbstractButton *>(w);
    if (!text) return w->size();
    return QSize(qMax(w->width(), w->sizeHint().width()),
                 qMax(w->height(), w->minimumSizeHint().height()));
}

// Grows `w` to `size` inside its placed parent, moving what stands to its right or below it
// along, so that nothing it grows over is covered.
static void grow_placed(QWidget *w, const QSize &size) {
    const QRect was = w->geometry();
    const int dx = size.width() - was.width(), dy = size.height() - was.height();
    if (dx <= 0 && dy <= 0) return;
    w->resize(was.size().expandedTo(size));
    for (QWidget *other : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == w || other->isWindow()) continue;
        const QRect g = other->geometry();
        // A group box around the control grows with it rather than moving away.
        if (g.contains(was)) continue;
        const bool beside = g.top() < was.bottom() && g.bottom() > was.top();
        const bool under = g.left() < was.right() && g.right() > was.left();
        if (dx > 0 && beside && g.left() >= was.right() - 2) other->move(g.x() + dx, g.y());
        if (dy > 0 && under && g.top() >= was.bottom() - 2) other->move(other->x(), g.y() + dy);
    }
}

void fit_placed_texts(QWidget *root) {
    QList<QWidget *> containers;
    if (is_plain_container(root)) containers << root;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (is_plain_container(w)) containers << w;
    // The innermost first, so that a container grown for its texts is then fitted in its own.
    std::reverse(containers.begin(), containers.end());
    for (QWidget *container : containers) {
        QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        std::sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
            return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
        });
        for (QWidget *child : children)
            if (!child->isWindow()) grow_placed(child, text_need(child));
        // A placed container holds what it holds, with its own margin kept.
        if (container->parentWidget() && is_plain_container(container->parentWidget()) &&
            !container->isWindow()) {
            if (const QSize reach = children_reach(container); reach.isValid())
                grow_placed(container, container->size().expandedTo(reach));
        }
    }
}

QScrollArea *allow_scrolling(QWidget *container) {
    QLayout *content = container->layout();
    if (!content) return nullptr;
    auto *inner = new QWidget;
    inner->setObjectName(container->objectName() + QStringLiteral("_inhoud"));
    inner->setLayout(content); // takes the layout and its widgets over from the container
    fit_placed_texts(inner);
    hold_placed_children(inner);
    auto *area = new QScrollArea(container);
    area->setObjectName(container->objectName() + QStringLiteral("_schuif"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(container);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    return area;
}

QRect kept_place(const QWidget *window) {
    const PlaceKeeper *keeper = keeper_of(window);
    const QRect now(window->pos(), window->size());
    if (window->isVisible() || !keeper || !keeper->known) return now;
    // Not moved since it was hidden, it stands where it was shown, whatever the system says.
    return window->pos() == keeper->hidden_at ? QRect(keeper->shown_at, window->size()) : now;
}

namespace {

QString plain_caption(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.replace(QStringLiteral("&&"), QStringLiteral("&")).remove(u':').simplified();
}

// A label of the same parent that stands just left of the control on its line, or just above it.
QString nearby_label(const QWidget *control) {
    const QWidget *parent = control->parentWidget();
    if (!parent) return {};
    const QRect box = control->geometry();
    const QLabel *best = nullptr;
    int best_gap = 0;
    for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QRect at = label->geometry();
        int gap = -1;
        if (at.right() <= box.left() && at.bottom() >= box.top() && at.top() <= box.bottom())
            gap = box.left() - at.right();
        else if (at.bottom() <= box.top() && at.left() < box.right() && at.right() > box.left())
            gap = box.top() - at.bottom() + 20; // a label on the line wins over one above
        if (gap < 0 || gap > 80) continue;
        if (!best || gap < best_gap) best = label, best_gap = gap;
    }
    return best ? plain_caption(best->text()) : QString();
}

QString derived_name(const QWidget *control) {
    if (!control->toolTip().isEmpty()) return plain_caption(control->toolTip());
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        if (!box->title().isEmpty()) return plain_caption(box->title());
    const QWidget *window = control->window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == control && !label->text().isEmpty())
            return plain_caption(label->text());
    QString name = nearby_label(control);
    if (name.isEmpty())
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            name = edit->placeholderText();
    if (name.isEmpty()) name = control->objectName();
    return name;
}

} // namespace

bool is_control(const QWidget *widget) {
    // The parts of composite controls are named by the control they belong to.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up) ||
            qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QLineEdit *>(up))
            return false;
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QHeaderView *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QProgressBar *>(widget) ||
           qobject_cast<const QTabBar *>(widget);
}

void name_controls(QWidget *window) {
    // Labels are found by where they stand, so the layouts must have placed them.
    // Every widget's layout places its own children; parents come before their children.
    if (window->layout()) window->layout()->activate();
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->layout()) widget->layout()->activate();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!is_control(widget) || !widget->accessibleName().isEmpty()) continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A button says its own text; a field says only what is typed in it, so it is named.
        const bool names_itself = qobject_cast<QAbstractButton *>(widget) && face &&
                                  !face->text(QAccessible::Name).trimmed().isEmpty();
        if (names_itself) continue;
        const QString name = derived_name(widget);
        if (!name.isEmpty()) widget->setAccessibleName(name);
    }
}

} // namespace zemlo

void DblClickLineEdit::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
