#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QProcess>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

// A private X server (Xvfb) for a program started by a test, or for the test's own windows, and
// what a window manager does to those windows: the close request of a window's close button.
class X11Desktop
{
public:
    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Starts the server and connects to it; false when it did not come up.
    bool start();
    // The DISPLAY value of the server.
    QString display() const { return m_display; }

    // The shown top-level window of the process, 0 while there is none.
    std::uint32_t shownWindowOf(qint64 pid);
    // Every shown top-level window of the process: the main window and the boxes over it.
    QList<std::uint32_t> shownWindowsOf(qint64 pid);
    // Sends the window the close request (WM_DELETE_WINDOW) a window manager sends.
    void requestClose(std::uint32_t window);

    // The keycode of an X keysym (0xff0d is Return) on the server's keyboard, 0 when it has none.
    std::uint8_t keycode(std::uint32_t keysym);
    // Presses or releases a key as the keyboard does (XTest): the window with the input focus
    // gets it, and a key held down repeats as the server's auto-repeat makes it, which the first
    // press turns on if it is off.
    void pressKey(std::uint8_t keycode);
    void releaseKey(std::uint8_t keycode);

private:
    std::uint32_t atom(const char* name);
    void turnOnAutoRepeat();

    QProcess m_server;
    QString m_display;
    xcb_connection_t* m_connection = nullptr;
};

// Counts the presses of a key that the X server hands to this program, as they come in, before
// Qt or any filter of the program has seen them. Counts while it exists.
class ArrivingKeyPresses : public QAbstractNativeEventFilter
{
public:
    explicit ArrivingKeyPresses(std::uint8_t keycode);
    ~ArrivingKeyPresses() override;
    ArrivingKeyPresses(const ArrivingKeyPresses&) = delete;
    ArrivingKeyPresses& operator=(const ArrivingKeyPresses&) = delete;

    int count() const { return m_count; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint8_t m_keycode;
    int m_count = 0;
};
