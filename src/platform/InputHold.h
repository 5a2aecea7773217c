#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <chrono>
#include <deque>
#include <list>
#include <memory>

class QEvent;
class QWidget;
class QWindow;

// Keeps the user input that the window system hands to the program's windows while the GUI
// thread waits, and hands it on once the code that waited has returned to the event loop it was
// called from: mouse, wheel, keys, touch and tablet events, window enter and leave, context-menu
// requests, the shortcuts the keys resolved to and the text an input method commits.
//
// A click or key aimed at a control that is disabled when it comes (the greyed button of the
// operation that waits) is dropped. A key or input-method text goes to the widget that had the
// focus when it came, while that widget still takes keys, wherever the operation has moved the
// focus meanwhile; a kept Tab or click that moves the focus takes the keys typed after it along.
// A kept click lands where it was made, wherever the mouse went after it, and a release is handed
// on to the widget that had the press. A drag from another program onto a window whose input is
// kept is refused: it cannot wait.
//
// Only what reaches a window that was shown when the wait began is kept. A box or window that
// opens during the wait (a timer's, a queued hand-over's, an error box) takes its input at once,
// under Qt's modality, so it can be answered and the wait can return.
//
// A desktop close of one of the wait's ending windows (the main window, the window the waiting
// operation belongs to) is kept as well, in its place among the input, and closeRequested() tells
// the wait to end; it is handed on as a close() of the window. The close of any other window is
// carried out at once and the wait goes on.
//
// Kept input is handed on in the order it came, as live input would be: nothing goes to a window
// that a modal dialog blocks, that is hidden or gone, and no shortcut runs a command that is
// disabled or hidden by then. When a handed-on event opens a window (the find dialog of a held
// Ctrl+F), the input kept behind it is dropped: it was meant for the window the user saw, not
// for the one that now stands in front. A kept close is never dropped: the window closes behind
// whatever opened. Input that comes in the same event loop while older input is still kept waits
// behind it, unless it comes while an operation that kept input started runs.
//
// Installed as an event filter on the application; only what the window system sends is kept,
// events a program or a test sends to a widget itself pass.
class InputHold : public QObject
{
public:
    explicit InputHold(QObject* parent);
    ~InputHold() override;

    // A wait begins: from now on the input of the windows shown now is kept, and so are desktop
    // closes of endingWindows.
    void beginWait(const QList<QPointer<QWidget>>& endingWindows);
    // The wait has ended: what it kept is handed on once control is back in the event loop that
    // was running when it began (Qt's rule for deferred deletes: not inside a box the operation
    // opens next, nor inside an event the operation processes itself).
    void endWait();

    // A kept close ends every wait until it has been handed on.
    bool closeRequested() const;

    // When the input being handled now came: the time it was kept, while kept input is handed
    // on; now, otherwise.
    std::chrono::steady_clock::time_point inputTime() const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // Where a pointer event was made: in its window, its scene and on the screen.
    struct Place
    {
        QPointF position;
        QPointF scenePosition;
        QPointF globalPosition;
    };
    struct Held
    {
        QPointer<QObject> receiver;
        QPointer<QWindow> window;      // the window it was meant for
        std::unique_ptr<QEvent> event; // none: a close request of the receiver
        // A key's or input-method text's widget: the one that had the focus when it came.
        QPointer<QWidget> focus;
        bool toFocus = false;
        std::chrono::steady_clock::time_point came;
        // Where a mouse or wheel event was made: the event's own point moves with the device.
        Place place;
    };
    // The input of one wait, with the windows it keeps input for.
    struct Batch
    {
        QList<QPointer<QWindow>> windows;
        QList<QPointer<QWidget>> endingWindows;
        std::deque<Held> held;
        int loopLevel = 0;
        bool waiting = true;
    };
    using Batches = std::list<Batch>;

    static QWindow* inputWindow(QObject* receiver, const QEvent* event);
    static bool isCloseRequest(const QObject* receiver, const QEvent* event);
    static bool isDragOrDrop(const QEvent* event);
    // A press, key or text that sets a control off; dropped when aimed at a disabled one.
    static bool startsSomething(const QEvent* event);
    static bool isBlocked(QWindow* window);
    static Place placeOf(const QEvent* event);
    // A mouse or wheel event made again at place, or none for other events.
    static std::unique_ptr<QEvent> madeAgain(const QEvent* event, const Place& place);
    static bool takesKeys(const Held& held);
    static bool stillWanted(const Held& held);
    // The widget a click or key in window aims at, or none.
    static QWidget* aimedAt(QWindow* window, QObject* receiver, const QEvent* event);

    // The batch that input reaching window at this moment belongs in, or none.
    Batch* batchFor(QWindow* window);
    bool keepClose(QWidget* window, QEvent* event);
    bool keepInput(QObject* receiver, QWindow* window, QEvent* event);
    void release(Batches::iterator batch);
    // The keys still kept for focus's window go to focus, where the user's own input moved it.
    static void followFocus(Batch& batch, QWidget* focus);
    void deliver(Held& held);

    Batches m_batches; // oldest first
    // The event being handed on, which passes the filter, and when it came.
    const QEvent* m_delivering = nullptr;
    std::chrono::steady_clock::time_point m_deliveringCame;
    int m_deliveringLoopLevel = 0;
    int m_deliveries = 0;
    int m_waitsBegun = 0; // waits begun so far, to tell one begun by a handed-on event
    // A window was shown while an event was handed on.
    bool m_windowShown = false;
};
