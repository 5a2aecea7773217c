/*
 * Sends every event through the OneLineInputs filter, and turns an exception thrown while an event
 * is delivered into an error box over the active window, showing the exception's text or a fixed
 * message.
 */
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/OneLineInputs.h"

#include <QWidget>

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new OneLineInputs(this));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Dialogs::showError(activeWindow(), applicationDisplayName(),
                           QString::fromUtf8(error.what()));
    } catch (...) {
        Dialogs::showError(activeWindow(), applicationDisplayName(),
                           QStringLiteral("予期しないエラーが発生しました。"));
    }
    // An event whose handler threw counts as not handled.
    return false;
}
