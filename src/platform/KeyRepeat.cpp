/*
 * Tells auto-repeated key presses from the user's own and drops the repeats of activation keys.
 * One filter on the application, made on first use, notes each key's last release time; isRepeat()
 * compares a press with those times, and the per-widget filter asks isRepeat() to decide which
 * presses to swallow.
 */
#include "platform/KeyRepeat.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace KeyRepeat {

namespace {

std::pair<int, quint32> keyOf(const QKeyEvent& event)
{
    return {event.key(), event.nativeScanCode()};
}

// Notes every key release that reaches any object of the application.
class ReleaseFilter : public QObject
{
public:
    using QObject::QObject;
    ReleaseTimes times;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            times.noteRelease(*static_cast<QKeyEvent*>(event));
        return false;
    }
};

ReleaseFilter* releaseFilter()
{
    // A QPointer, so a new filter is made on a later application once the old one, its parent, is
    // gone.
    static QPointer<ReleaseFilter> filter;
    if (!filter) {
        QCoreApplication* app = QCoreApplication::instance();
        filter = new ReleaseFilter(app);
        app->installEventFilter(filter);
    }
    return filter;
}

// Drops the repeated presses of the keys that set a widget off.
class RepeatedActivationFilter : public QObject
{
public:
    RepeatedActivationFilter(QObject* parent, QList<int> keys)
        : QObject(parent), m_keys(std::move(keys))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<const QKeyEvent*>(event);
        // Returning true swallows the press, so a held key sets the widget off only once.
        return m_keys.contains(press->key()) && isRepeat(*press);
    }

private:
    QList<int> m_keys;
};

} // namespace

void ReleaseTimes::noteRelease(const QKeyEvent& release)
{
    // A time of 0 is an event made without one, not the window system's.
    if (release.timestamp() != 0)
        m_releasedAt.insert(keyOf(release), release.timestamp());
}

bool ReleaseTimes::isRepeat(const QKeyEvent& press) const
{
    if (press.isAutoRepeat())
        return true;
    const auto released = m_releasedAt.constFind(keyOf(press));
    // An unstamped press never matches, even when some release has no recorded time.
    return press.timestamp() != 0 && released != m_releasedAt.constEnd() &&
           released.value() == press.timestamp();
}

bool isRepeat(const QKeyEvent& press)
{
    return releaseFilter()->times.isRepeat(press);
}

void ignoreRepeatedActivation(QWidget* widget)
{
    // Made here so releases are noted from now on, before any press reaches the widget's filter.
    releaseFilter();
    QList<int> keys = {Qt::Key_Return, Qt::Key_Enter};
    if (qobject_cast<QAbstractButton*>(widget))
        keys << Qt::Key_Space << Qt::Key_Select;
    widget->installEventFilter(new RepeatedActivationFilter(widget, keys));
}

} // namespace KeyRepeat
