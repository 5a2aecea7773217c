#include "platform/InputHold.h"

#include "platform/BackInTheLoop.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QThread>
#include <QWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool isKeyInput(const QEvent* event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
           event->type() == QEvent::InputMethod;
}

QWidget* widgetOf(const QWindow* window)
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(), [window](const QWidget* widget) {
        return widget->windowHandle() == window;
    });
    return found == widgets.end() ? nullptr : *found;
}

} // namespace

InputHold::InputHold(QObject* parent) : QObject(parent) {}

InputHold::~InputHold() = default;

void InputHold::beginWait(const QList<QPointer<QWidget>>& endingWindows)
{
    Batch batch;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows)
        if (window->isVisible())
            batch.windows << window;
    batch.endingWindows = endingWindows;
    batch.loopLevel = currentLoopLevel();
    m_batches.push_back(std::move(batch));
    ++m_waitsBegun;
}

void InputHold::endWait()
{
    if (m_batches.empty() || !m_batches.back().waiting)
        return;
    const auto batch = std::prev(m_batches.end());
    batch->waiting = false;
    if (batch->held.empty()) {
        m_batches.erase(batch);
        return;
    }
    runWhenBackInTheLoop(this, [this, batch] { release(batch); });
}

std::chrono::steady_clock::time_point InputHold::inputTime() const
{
    // Input that a box opened by a kept event takes meanwhile is live.
    if (m_delivering && currentLoopLevel() == m_deliveringLoopLevel)
        return m_deliveringCame;
    return std::chrono::steady_clock::now();
}

bool InputHold::closeRequested() const
{
    return std::any_of(m_batches.begin(), m_batches.end(), [](const Batch& batch) {
        return std::any_of(batch.held.begin(), batch.held.end(),
                           [](const Held& held) { return !held.event; });
    });
}

QWindow* InputHold::inputWindow(QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // What a key resolved to, in the window that had the keyboard.
        return QGuiApplication::focusWindow();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
        // The window system hands input to the window, which passes it on to its widgets.
        return event->spontaneous() && receiver->isWindowType() ? static_cast<QWindow*>(receiver)
                                                                : nullptr;
    case QEvent::InputMethod:
        // The input method sends its text to the focus widget itself, not through the window.
        if (receiver->isWidgetType())
            return static_cast<QWidget*>(receiver)->window()->windowHandle();
        return nullptr;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Qt sends a drag over a window to the window, which passes it on to its widgets.
        return receiver->isWindowType() ? static_cast<QWindow*>(receiver) : nullptr;
    default:
        return nullptr;
    }
}

bool InputHold::isCloseRequest(const QObject* receiver, const QEvent* event)
{
    // A close() of the program's own reaches the widget as a close event it sends itself.
    return event->type() == QEvent::Close && event->spontaneous() && receiver->isWidgetType() &&
           static_cast<const QWidget*>(receiver)->isWindow();
}

bool InputHold::isDragOrDrop(const QEvent* event)
{
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
           event->type() == QEvent::Drop;
}

QWidget* InputHold::aimedAt(QWindow* window, QObject* receiver, const QEvent* event)
{
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    QPoint position;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Where the window would hand the key now.
        return qobject_cast<QWidget*>(window->focusObject());
    case QEvent::InputMethod:
        return static_cast<QWidget*>(receiver);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        position = static_cast<const QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::Wheel:
        position = static_cast<const QWheelEvent*>(event)->position().toPoint();
        break;
    case QEvent::ContextMenu:
        position = static_cast<const QContextMenuEvent*>(event)->pos();
        break;
    default:
        return nullptr;
    }
    QWidget* child = top->childAt(position);
    return child ? child : top;
}

bool InputHold::startsSomething(const QEvent* event)
{
    // A release or a wheel turn starts nothing on its own: the widget that had the press, or the
    // one under a disabled control, takes it as it would have.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

InputHold::Place InputHold::placeOf(const QEvent* event)
{
    if (!event->isSinglePointEvent())
        return {};
    const auto* point = static_cast<const QSinglePointEvent*>(event);
    return {point->position(), point->scenePosition(), point->globalPosition()};
}

// A kept event's point is the device's current one, which every later event of the device moves:
// handed on as it is, a kept click would land where the mouse went afterwards.
std::unique_ptr<QEvent> InputHold::madeAgain(const QEvent* event, const Place& place)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        auto again = std::make_unique<QMouseEvent>(
            mouse->type(), place.position, place.scenePosition, place.globalPosition,
            mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        again->setTimestamp(mouse->timestamp());
        return again;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        auto again = std::make_unique<QWheelEvent>(
            place.position, place.globalPosition, wheel->pixelDelta(), wheel->angleDelta(),
            wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
            wheel->source(), wheel->pointingDevice());
        again->setTimestamp(wheel->timestamp());
        return again;
    }
    default:
        return nullptr;
    }
}

bool InputHold::isBlocked(QWindow* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* target = widgetOf(window);
    if (!modal || !target)
        return false;
    if (modal->windowModality() == Qt::WindowModal) {
        // Only the windows it stands on.
        for (const QWidget* below = modal->parentWidget(); below; below = below->parentWidget())
            if (below->window() == target)
                return true;
        return false;
    }
    for (const QWidget* widget = target; widget; widget = widget->parentWidget())
        if (widget == modal)
            return false;
    return true;
}

bool InputHold::takesKeys(const Held& held)
{
    const QWidget* focus = held.focus;
    return focus && focus->isEnabled() && focus->isVisible() &&
           focus->window()->windowHandle() == held.window;
}

bool InputHold::stillWanted(const Held& held)
{
    // A close of a window that still exists is carried out, whatever stands in front of it.
    if (!held.event)
        return held.receiver != nullptr;
    if (!held.receiver || !held.window || isBlocked(held.window) || !held.window->isVisible())
        return false;
    if (held.toFocus && !takesKeys(held))
        return false;
    if (held.event->type() == QEvent::Shortcut) {
        // A command disabled or hidden meanwhile does not run.
        if (const auto* action = qobject_cast<const QAction*>(held.receiver.data()))
            return action->isEnabled();
        if (const auto* shortcut = qobject_cast<const QShortcut*>(held.receiver.data()))
            return shortcut->isEnabled();
    }
    return true;
}

InputHold::Batch* InputHold::batchFor(QWindow* window)
{
    if (m_batches.empty())
        return nullptr;
    Batch& newest = m_batches.back();
    if (!newest.windows.contains(window))
        return nullptr;
    // After its wait, only input of the loop the kept input goes back to waits behind it; a box
    // or loop opened meanwhile takes its input, and so does an operation that kept input started.
    const bool behind = newest.loopLevel == currentLoopLevel() && m_deliveries == 0;
    return newest.waiting || behind ? &newest : nullptr;
}

bool InputHold::keepClose(QWidget* window, QEvent* event)
{
    Batch* batch = batchFor(window->windowHandle());
    if (!batch || (batch->waiting && !batch->endingWindows.contains(window)))
        return false;
    // Not closed now: the window stays as it is until the close is handed on.
    event->ignore();
    batch->held.push_back({.receiver = window,
                           .window = window->windowHandle(),
                           .event = nullptr,
                           .focus = nullptr,
                           .toFocus = false,
                           .came = std::chrono::steady_clock::now(),
                           .place = {}});
    return true;
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event)
{
    if (event == m_delivering)
        return false;
    if (event->type() == QEvent::Show) {
        if (m_deliveries > 0 && receiver->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(receiver);
            if (widget->isWindow() && widget->windowType() != Qt::ToolTip)
                m_windowShown = true;
        }
        return false;
    }
    if (isCloseRequest(receiver, event))
        return keepClose(static_cast<QWidget*>(receiver), event);
    QWindow* window = inputWindow(receiver, event);
    if (!window)
        return false;
    return keepInput(receiver, window, event);
}

bool InputHold::keepInput(QObject* receiver, QWindow* window, QEvent* event)
{
    Batch* batch = batchFor(window);
    if (!batch)
        return false;
    if (isDragOrDrop(event)) {
        // A drag cannot wait for the operation: the window refuses it.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
    QWidget* aimed = aimedAt(window, receiver, event);
    if (aimed && !aimed->isEnabled() && startsSomething(event))
        return true;
    Held held{.receiver = receiver,
              .window = window,
              .event = std::unique_ptr<QEvent>(event->clone()),
              .focus = isKeyInput(event) ? aimed : nullptr,
              .toFocus = isKeyInput(event) && aimed,
              .came = std::chrono::steady_clock::now(),
              .place = placeOf(event)};
    batch->held.push_back(std::move(held));
    return true;
}

void InputHold::release(Batches::iterator batch)
{
    while (!batch->held.empty()) {
        Held next = std::move(batch->held.front());
        batch->held.pop_front();
        if (!stillWanted(next))
            continue;
        const bool shownBefore = std::exchange(m_windowShown, false);
        QWidget* const focusBefore = QApplication::focusWidget();
        const int waitsBefore = m_waitsBegun;
        deliver(next);
        const bool shown = std::exchange(m_windowShown, shownBefore || m_windowShown);
        if (shown) {
            // What was typed behind the window that opened is not delivered behind it; a close
            // still is.
            std::erase_if(batch->held, [](const Held& held) { return held.event != nullptr; });
        }
        // A kept Tab or click moved the focus: what was typed after it goes where it moved. A
        // focus that an operation started by the event moved is not the user's.
        QWidget* const focusAfter = QApplication::focusWidget();
        if (focusAfter && focusAfter != focusBefore && m_waitsBegun == waitsBefore)
            followFocus(*batch, focusAfter);
    }
    m_batches.erase(batch);
}

void InputHold::followFocus(Batch& batch, QWidget* focus)
{
    const QWindow* window = focus->window()->windowHandle();
    for (Held& held : batch.held)
        if (held.toFocus && held.window == window)
            held.focus = focus;
}

void InputHold::deliver(Held& held)
{
    if (held.event)
        if (std::unique_ptr<QEvent> again = madeAgain(held.event.get(), held.place))
            held.event = std::move(again);
    struct Delivering
    {
        InputHold& hold;
        const QEvent* previous;
        std::chrono::steady_clock::time_point previousCame;
        int previousLoopLevel;
        ~Delivering()
        {
            hold.m_delivering = previous;
            hold.m_deliveringCame = previousCame;
            hold.m_deliveringLoopLevel = previousLoopLevel;
            --hold.m_deliveries;
        }
    } delivering{*this, std::exchange(m_delivering, held.event.get()),
                 std::exchange(m_deliveringCame, held.came),
                 std::exchange(m_deliveringLoopLevel, currentLoopLevel())};
    ++m_deliveries;
    if (!held.event) {
        static_cast<QWidget*>(held.receiver.data())->close();
        return;
    }
    // A key goes where it was typed, not where the operation has moved the focus meanwhile; a
    // popup or grab that has the keyboard takes it through the window, as Qt routes it there.
    QObject* receiver = held.receiver;
    const bool keyboardTaken = QApplication::activePopupWidget() || QWidget::keyboardGrabber();
    if (held.toFocus && (held.event->type() == QEvent::InputMethod || !keyboardTaken))
        receiver = held.focus;
    QCoreApplication::sendEvent(receiver, held.event.get());
}
