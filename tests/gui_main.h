#pragma once
#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "qt_print.h"

// The test screen: a desktop's size, unless a test binary defines another before this.
#ifndef ZEMLO_TEST_SCREEN
#define ZEMLO_TEST_SCREEN R"("width": 1920, "height": 1080, "dpr": 1)"
#endif

// One QApplication for the whole test binary, headless.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform.isEmpty() || platform == "offscreen") {
            // A screen as large as a desktop's, so the designed windows fit on it as they do
            // for users; the headless default is 800 pixels wide.
            screen_.open();
            // ZEMLO_TEST_SCREEN in the environment runs one binary on several screens.
            const QByteArray wanted = qgetenv("ZEMLO_TEST_SCREEN");
            screen_.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, )" +
                          (wanted.isEmpty() ? QByteArray(ZEMLO_TEST_SCREEN) : wanted) +
                          R"(, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
            screen_.flush();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen_.fileName().toLocal8Bit());
        }
        static int argc = 1;
        static char name[] = "zemlo_test";
        static char *argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

  private:
    QApplication *app_ = nullptr;
    QTemporaryFile screen_;
};

inline testing::Environment *const qt_environment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);
