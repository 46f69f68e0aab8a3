// Any bytes as a window's layout file, applied by the real filter window (offscreen, on three
// screens, one left of and above the first): a damaged file is reported naming it, and the window
// ends up with its frame's corner on a screen, no larger than that screen unless it cannot be
// made smaller, and wholly on it when it fits. The same bytes as the numbers every window hands to
// fit_on_screen: the place it gives is within the screen's free area, as large as wanted but no
// larger than that area nor smaller than the least size.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "filter/zemlo_index_03.h"
#include "fuzz_input.h"
#include "platform/error_report.h"
#include "platform/form_support.h"

using namespace zemlo;

namespace {

struct Windows {
    QTemporaryDir folder;
    std::unique_ptr<Archive> archive;
    std::unique_ptr<Tfilterform> filter;
    QRect filter_designed;
};

Windows *windows = nullptr;

// A window is placed by its frame's corner and sized by what lies inside the frame, as the
// layout files hold them.
void check_on_screen(const QWidget *window) {
    const QRect at(window->frameGeometry().topLeft(), window->size());
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QScreen *screen = nullptr;
    for (const QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().contains(at.topLeft())) screen = s;
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const bool fits = least.width() <= available.width() && least.height() <= available.height();
    const bool placed = screen && at.width() <= qMax(available.width(), least.width()) &&
                        at.height() <= qMax(available.height(), least.height()) &&
                        (!fits || available.contains(at));
    if (!placed) // where it is, for the log of the finding
        std::fprintf(stderr, "window %d,%d %dx%d, least %dx%d\n", at.x(), at.y(), at.width(),
                     at.height(), least.width(), least.height());
    FUZZ_CHECK(placed);
}

void check_filter(const QString &path) {
    Tfilterform &filter = *windows->filter;
    filter.move(windows->filter_designed.topLeft());
    filter.resize(windows->filter_designed.size());
    try {
        filter.apply_layout_file();
    } catch (const SettingsError &error) {
        FUZZ_CHECK(QString::fromUtf8(error.what()).contains(path));
    }
    check_on_screen(&filter);
}

// The wanted place as its corners, so that any rectangle can be asked for.
void check_fit(const QRect &wanted, const QRect &available, const QSize &minimum) {
    const QRect fitted = fit_on_screen(wanted, available, minimum);
    FUZZ_CHECK(fitted.width() >= minimum.width() && fitted.height() >= minimum.height());
    FUZZ_CHECK(fitted.width() <= qMax(available.width(), minimum.width()));
    FUZZ_CHECK(fitted.height() <= qMax(available.height(), minimum.height()));
    const qint64 wanted_width = qint64(wanted.right()) - wanted.left() + 1;
    const qint64 wanted_height = qint64(wanted.bottom()) - wanted.top() + 1;
    if (wanted_width >= minimum.width() && wanted_width <= available.width())
        FUZZ_CHECK(fitted.width() == wanted_width);
    if (wanted_height >= minimum.height() && wanted_height <= available.height())
        FUZZ_CHECK(fitted.height() == wanted_height);
    FUZZ_CHECK(available.contains(fitted.topLeft()));
    if (fitted.width() <= available.width() && fitted.height() <= available.height())
        FUZZ_CHECK(available.contains(fitted));
    // A place on the screen already is kept.
    if (wanted.left() >= available.left() && wanted.top() >= available.top() &&
        qint64(wanted.left()) + fitted.width() <= qint64(available.right()) + 1 &&
        qint64(wanted.top()) + fitted.height() <= qint64(available.bottom()) + 1)
        FUZZ_CHECK(fitted.topLeft() == wanted.topLeft());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    static QTemporaryFile screens;
    FUZZ_CHECK(screens.open());
    screens.write(R"({"screens": [
        {"name": "a", "x": 0, "y": 0, "width": 1920, "height": 1080},
        {"name": "b", "x": 1920, "y": 200, "width": 800, "height": 600},
        {"name": "c", "x": -1280, "y": -300, "width": 1280, "height": 1024}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    static int argc = 1;
    static char name[] = "zemlo_index";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // Messages go nowhere: no dialog may wait for a click.
    set_error_sink([](const QString &) {});
    set_message_sink([](const QString &) {});
    set_choice_answer([](const QString &, const QStringList &) { return -1; });

    windows = new Windows;
    FUZZ_CHECK(windows->folder.isValid());
    QDir(windows->folder.path()).mkpath(QStringLiteral("bin/par"));
    // No archive: the layout is read all the same.
    windows->archive = std::make_unique<Archive>(
        program_paths(windows->folder.filePath(QStringLiteral("bin/zemlo_index"))),
        windows->folder.filePath(QStringLiteral("zemlo_db/zemlo_db.db")));
    windows->filter = std::make_unique<Tfilterform>(*windows->archive, nullptr);
    // Shown once, so the window knows the least size its layout needs.
    windows->filter->show();
    QCoreApplication::processEvents();
    windows->filter->hide();
    windows->filter_designed = windows->filter->geometry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = windows->archive->settings_file(kFilterLayoutEnding);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    check_filter(path);

    // Ten numbers: the wanted corners, a screen's free area (as large as screens come) and the
    // least size a window's layout needs (a pixel at least, as for any window).
    if (size < 32) return 0;
    const auto number = [data](int i) { return qFromLittleEndian<qint32>(data + 4 * i); };
    const auto screen_number = [data](int i) {
        return int(qFromLittleEndian<qint16>(data + 24 + 2 * i));
    };
    const QRect wanted(QPoint(number(0), number(1)), QPoint(number(2), number(3)));
    const QRect available(screen_number(0), screen_number(1), 1 + (number(4) & 0x3FFF),
                          1 + (number(5) & 0x3FFF));
    const QSize minimum(1 + (screen_number(2) & 0x1FFF), 1 + (screen_number(3) & 0x1FFF));
    check_fit(wanted, available, minimum);
    return 0;
}
