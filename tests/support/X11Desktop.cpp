/*
 * Runs a private Xvfb server and talks to it over one xcb connection: it finds a process's mapped
 * top-level windows by their _NET_WM_PID, sends them the close request a window manager sends, and
 * injects key presses and releases through XTest. start() opens the connection that every other
 * method uses, so it must succeed first. Every xcb reply is wrapped by owned() so it is freed with
 * std::free on each return path. ArrivingKeyPresses is a separate native event filter that counts
 * key-press events for one keycode as they reach this program.
 */
#include "X11Desktop.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands out replies that the caller frees.
template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    // Pairs the reply with std::free as its deleter, which accepts a null reply from a failed
    // request.
    return {reply, &std::free};
}

} // namespace

X11Desktop::X11Desktop() = default;

X11Desktop::~X11Desktop()
{
    // The connection is closed before the server stops, so the client never outlives its server.
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        // A server that ignores terminate for 5 seconds is killed, and the second wait lets the
        // process be reaped before QProcess is destroyed.
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool X11Desktop::start()
{
    // The server picks a free display and writes its number once it takes connections.
    m_server.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1200x24"});
    if (!m_server.waitForStarted(10000))
        return false;
    QByteArray number;
    // With -displayfd 1 the server writes its display number and a newline to standard output,
    // possibly in pieces; "7\n" becomes ":7".
    while (!number.endsWith('\n')) {
        if (!m_server.waitForReadyRead(10000))
            return false;
        number += m_server.readAllStandardOutput();
    }
    m_display = ':' + QString::fromLatin1(number.trimmed());
    m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    // xcb_connect returns a connection object even on failure, so success is read from the error
    // flag.
    return !xcb_connection_has_error(m_connection);
}

std::uint32_t X11Desktop::atom(const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    // A failed request leaves the reply null and yields XCB_ATOM_NONE.
    return reply ? reply->atom : XCB_ATOM_NONE;
}

std::uint32_t X11Desktop::shownWindowOf(qint64 pid)
{
    const QList<std::uint32_t> windows = shownWindowsOf(pid);
    return windows.isEmpty() ? 0 : windows.first();
}

QList<std::uint32_t> X11Desktop::shownWindowsOf(qint64 pid)
{
    QList<std::uint32_t> shown;
    // Only the first screen's root is searched.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Only direct children of the root are examined, which makes every match a top-level window.
    const auto tree =
        owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
    if (!tree)
        return shown;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        // Unmapped windows, and windows whose attributes could not be read, are skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const auto property = owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        // The value must be exactly one 32-bit CARDINAL; the pid is compared truncated to 32 bits.
        if (property && xcb_get_property_value_length(property.get()) == 4 &&
            *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) ==
                std::uint32_t(pid))
            shown << children[i];
    }
    return shown;
}

void X11Desktop::requestClose(std::uint32_t window)
{
    // Zeroing the event leaves the unused data words and the sequence number at 0.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent straight to the window with no event mask and no propagation, as the client protocol
    // expects for WM_DELETE_WINDOW.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

std::uint8_t X11Desktop::keycode(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const std::uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    // The keysyms come perKeycode to a keycode, so the index divided by that count gives the
    // keycode offset: with 4 per keycode, index 37 is min_keycode + 9.
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping.get()); ++i)
        if (keysyms[i] == keysym)
            return std::uint8_t(setup->min_keycode + i / perKeycode);
    return 0;
}

void X11Desktop::turnOnAutoRepeat()
{
    const auto control = owned(xcb_get_keyboard_control_reply(
        m_connection, xcb_get_keyboard_control(m_connection), nullptr));
    // Auto-repeat is switched on only when it is off, or when its state could not be read.
    if (control && control->global_auto_repeat == XCB_AUTO_REPEAT_MODE_ON)
        return;
    const std::uint32_t on = XCB_AUTO_REPEAT_MODE_ON;
    xcb_change_keyboard_control(m_connection, XCB_KB_AUTO_REPEAT_MODE, &on);
}

void X11Desktop::pressKey(std::uint8_t keycode)
{
    turnOnAutoRepeat();
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void X11Desktop::releaseKey(std::uint8_t keycode)
{
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                        0);
    xcb_flush(m_connection);
}

ArrivingKeyPresses::ArrivingKeyPresses(std::uint8_t keycode) : m_keycode(keycode)
{
    // The filter stays installed for the object's lifetime, so counting starts at construction.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ArrivingKeyPresses::~ArrivingKeyPresses()
{
    // The application may already be gone when this is destroyed, so removal is skipped then.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool ArrivingKeyPresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by SendEvent; masking it counts those presses as well as real
    // ones.
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
        static_cast<const xcb_key_press_event_t*>(message)->detail == m_keycode)
        ++m_count;
    // Returning false lets every event carry on to Qt unchanged.
    return false;
}
