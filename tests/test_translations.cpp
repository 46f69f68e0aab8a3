#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include "app/translations.h"
#include "gui_main.h"
#include "translation_file.h"

using namespace zemlo;

namespace {

using TextKey = std::pair<QString, QString>; // context, source text

QSet<TextKey> texts_of(const QList<TsMessage> &messages) {
    QSet<TextKey> texts;
    for (const TsMessage &m : messages)
        if (!m.gone) texts.insert({m.context, m.source});
    return texts;
}

QString listed(QList<TextKey> keys) {
    std::sort(keys.begin(), keys.end());
    QString text;
    for (const auto &[context, source] : keys)
        text += QStringLiteral("\n  %1: \"%2\"").arg(context, source);
    return text;
}

// What lupdate finds in a source folder, with the options the update target uses, written into a
// temporary .ts (never into the tree).
QSet<TextKey> texts_in_code(const QString &source_folder) {
    QTemporaryDir out;
    EXPECT_TRUE(out.isValid());
    const QString ts = out.filePath(QStringLiteral("zemlo_index_nl.ts"));
    QStringList arguments = QStringLiteral(ZEMLO_LUPDATE_OPTIONS).split(u'|', Qt::SkipEmptyParts);
    arguments << QStringLiteral("-silent") << QStringLiteral("-I") << source_folder << source_folder
              << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZEMLO_LUPDATE), arguments);
    EXPECT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QString error;
    const QSet<TextKey> texts = texts_of(read_ts_file(ts, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return texts;
}

QSet<TextKey> committed_texts() {
    QString error;
    const QSet<TextKey> texts = texts_of(read_ts_file(QStringLiteral(ZEMLO_TS_FILE), &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return texts;
}

// Which texts the code has that the .ts lacks, and which the .ts keeps that the code dropped.
std::pair<QSet<TextKey>, QSet<TextKey>> differences(const QSet<TextKey> &code,
                                                    const QSet<TextKey> &ts) {
    return {QSet<TextKey>(code).subtract(ts), QSet<TextKey>(ts).subtract(code)};
}

// A translator corrects the texts the code has: a text added or changed in the code without
// the .ts refreshed (`cmake --build BUILD --target update_translations`) is missing there.
TEST(TranslationFile, HoldsEveryTextOfTheCodeAndNoOther) {
    const QSet<TextKey> code = texts_in_code(QStringLiteral(ZEMLO_SOURCE_DIR "/src"));
    ASSERT_FALSE(code.isEmpty());
    const auto [missing, stale] = differences(code, committed_texts());
    EXPECT_TRUE(missing.isEmpty()) << "not in the .ts:" << listed(missing.values()).toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "no longer in the code:"
                                 << listed(stale.values()).toStdString();
}

// The comparison above, between the sources and a copy of them that gained and lost a text.
TEST(TranslationFile, NoticesATextAddedOrRemovedInTheCode) {
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const QDir source(QStringLiteral(ZEMLO_SOURCE_DIR "/src"));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = copy.filePath(source.relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(path, target));
    }
    QFile added(copy.filePath(QStringLiteral("app/added.cpp")));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.write("#include <QCoreApplication>\n"
                "QString added() { return QCoreApplication::translate(\"Added\", \"Nieuw\"); }\n");
    added.close();
    ASSERT_TRUE(QFile::remove(copy.filePath(QStringLiteral("platform/error_report.h"))));

    const auto [missing, stale] =
        differences(texts_in_code(copy.path()), texts_in_code(source.path()));
    EXPECT_EQ(missing, QSet<TextKey>({{"Added", "Nieuw"}}));
    EXPECT_EQ(stale, QSet<TextKey>({{"ErrorReport", "Onbekende fout"}}));
}

// The translations are built in, and load as the program loads them: every text a translator
// finished, none that is still unfinished (a text changed in the code keeps its old translation
// unfinished until it is looked at).
TEST(ProgramTranslations, LoadFromTheProgramItselfWithEveryFinishedTranslation) {
    QTranslator translator;
    ASSERT_TRUE(load_program_translations(translator));
    EXPECT_FALSE(translator.isEmpty());
    EXPECT_EQ(translator.language(), QStringLiteral("nl"));
    QString error;
    const QList<TsMessage> messages = read_ts_file(QStringLiteral(ZEMLO_TS_FILE), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    int finished = 0;
    for (const TsMessage &m : messages) {
        if (m.gone) continue;
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(m.context, m.source).toStdString());
        const QString loaded =
            translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
        if (m.finished && !m.translation.isEmpty()) {
            ++finished;
            EXPECT_EQ(loaded, m.translation);
        } else {
            EXPECT_TRUE(loaded.isEmpty()) << "an unfinished translation was built in";
        }
    }
    EXPECT_GT(finished, 0);
}

} // namespace
