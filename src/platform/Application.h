#pragma once

#include <QApplication>

// The application object. An exception thrown from an event handler is shown to the user and
// the event loop goes on, so no exception crosses Qt code. Every one-line input keeps what the user
// puts in on one line (OneLineInputs).
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
