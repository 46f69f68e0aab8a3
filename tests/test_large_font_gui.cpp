// A larger system font (12 pt, where the design assumed 9): no text is cut off or runs into its
// neighbour, on any page or window.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include "demo_data.h"
#include "filter/zemlo_index_03.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"

namespace {

// Sets the font for the whole application, so it has to be restored or later tests would measure
// with it as well.
class LargeFontTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        saved = QApplication::font();
        QFont large = saved;
        // Set before a test calls start(), so the main window is built with the large font instead
        // of being changed afterwards.
        large.setPointSize(12);
        QApplication::setFont(large);
    }
    void TearDown() override {
        // The base class cleans up first, so the old font returns in the reverse order of SetUp.
        MainWindowTest::TearDown();
        QApplication::setFont(saved);
    }
    QFont saved;
};

// Falls back to the class name, such as "QLabel", for widgets without a name.
QString name_of(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className())
                                     : w->objectName();
}

// Texts shown narrower than they need, and texts that overlap another control of their parent.
QStringList cut_or_overlapping(QWidget *root) {
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show if root did, so hidden controls drop
        // out. The second test drops children that are windows of their own.
        if (!w->isVisibleTo(root) || w->window() != root->window()) continue;
        QString text;
        // A label that wraps may rightly be narrower than its hint, and one with a picture has no
        // text to cut.
        if (auto *label = qobject_cast<QLabel *>(w);
            label && !label->wordWrap() && label->pixmap().isNull())
            text = label->text();
        // Buttons that sit directly in a tab bar are left out; the test checks the tab row
        // separately.
        if (auto *button = qobject_cast<QAbstractButton *>(w);
            button && !qobject_cast<QTabBar *>(w->parentWidget()))
            text = button->text();
        if (text.trimmed().isEmpty() || text.contains(u'\n')) continue;
        // A label 80 wide whose hint is 95 is reported as "cut (80 of 95)". A text that is too low
        // is reported too, with the same two widths.
        if (w->width() < w->sizeHint().width() || w->height() < w->minimumSizeHint().height())
            out << QStringLiteral("%1 cut (%2 of %3): %4")
                       .arg(name_of(w))
                       .arg(w->width())
                       .arg(w->sizeHint().width())
                       .arg(text);
        // What the text needs, from the control's left edge.
        const QRect needs(w->geometry().topLeft(),
                          QSize(qMin(w->width(), w->sizeHint().width()), w->height()));
        // Siblings share their parent's coordinates, so their rectangles compare directly. A label
        // stretched to 200 with a hint of 60 counts as 60 wide, so its empty part may touch a
        // neighbour.
        for (QWidget *other :
             w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisibleTo(root) || other->isWindow()) continue;
            // A group box that fully encloses the control is a frame around it, not a neighbour.
            if (qobject_cast<QGroupBox *>(other) && other->geometry().contains(w->geometry()))
                continue;
            if (needs.intersects(other->geometry()) && name_of(w) < name_of(other))
                out << name_of(w) + " runs into " + name_of(other);
        }
    }
    return out;
}

TEST_F(LargeFontTest, NoTextIsCutOrRunsIntoAnotherAtTwelvePoints) {
    demo::DemoOptions options;
    options.issues = 118;
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    // The demo archive and the setup file pointing to its PDF folder must be on disk before
    // start().
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo.pdf_folder, true);
    Tzemlo_index_input &w = start();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    for (int i = 0; i < ui.pagina->count(); ++i) {
        ui.pagina->setCurrentIndex(i);
        // Lets the page that was just selected finish its layout; sizes read earlier could be
        // stale.
        QCoreApplication::processEvents();
        SCOPED_TRACE(ui.pagina->tabText(i).toStdString());
        const QStringList faults = cut_or_overlapping(ui.pagina->currentWidget());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        // Every tab shows whole, without scrolling the tab row.
        QTabBar *tabs = ui.pagina->tabBar();
        // The hint is the width all tabs need together; a narrower bar would have to scroll.
        EXPECT_LE(tabs->sizeHint().width(), tabs->width());
        // The issue list shows each name whole.
        if (ui.pagina->currentWidget() == ui.tab_index) {
            auto *list = ui.tab_index->findChild<QListWidget *>();
            // Fatal, because the list is used right below.
            ASSERT_NE(list, nullptr);
            const QFontMetrics metrics(list->font());
            // Keeps 4 pixels spare: in a viewport 200 wide a name may take 196.
            for (int row = 0; row < list->count(); ++row)
                EXPECT_LE(metrics.horizontalAdvance(list->item(row)->text()),
                          list->viewport()->width() - 4)
                    << list->item(row)->text().toStdString();
        }
    }
    for (QWidget *window :
         {static_cast<QWidget *>(w.filter_window()), static_cast<QWidget *>(w.overview())}) {
        // Shown for real, so that the layout gives the controls their final sizes before they are
        // measured.
        window->show();
        QCoreApplication::processEvents();
        const QStringList faults = cut_or_overlapping(window);
        EXPECT_TRUE(faults.isEmpty()) << name_of(window).toStdString() << ":\n"
                                      << faults.join("\n").toStdString();
        window->hide();
    }
}

} // namespace
