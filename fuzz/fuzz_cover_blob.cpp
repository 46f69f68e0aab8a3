// Any bytes as a stored cover: a picture no larger than a cover, or none; never a crash.
#include <QGuiApplication>

#include "archive/cover_blob.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Pictures decode through Qt's image plugins, which a GUI application loads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QImage image =
        zemlo::decode_cover_blob(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(image.isNull() || (image.width() <= zemlo::kCoverBoxWidth &&
                                  image.height() <= zemlo::kCoverBoxHeight));
    return 0;
}
