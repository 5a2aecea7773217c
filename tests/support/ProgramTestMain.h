#pragma once

#include "platform/Application.h"

#include <QTest>

// A test program's main() as QTEST_MAIN makes it, on the program's own application object, so the
// rules it sets for every window (one-line inputs, an exception shown in a box) hold in the test.
#define TESSALY_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
