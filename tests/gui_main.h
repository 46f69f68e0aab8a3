#pragma once
#include <QApplication>
#include <gtest/gtest.h>

#include "qt_print.h"

// One QApplication for the whole test binary, headless.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
};

inline testing::Environment *const qt_environment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);
