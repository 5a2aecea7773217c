#pragma once

#include <QHash>

#include <utility>

class QKeyEvent;
class QWidget;

// Tells the presses that a held key's auto-repeat makes from the ones the user makes. Qt marks a
// repeat (QKeyEvent::isAutoRepeat()), but on X11 only when the repeat's press is already queued as
// the release before it is read: on a busy machine some repeats come unmarked. The X server stamps
// a repeat's release and press with the same time, so a press stamped with the time of the same
// key's last release is a repeat too.
namespace KeyRepeat {

// The time of each key's last release.
class ReleaseTimes
{
public:
    // Notes a release; noting the same one again changes nothing.
    void noteRelease(const QKeyEvent& release);
    // The press is marked as a repeat or has the time of the same key's last noted release.
    bool isRepeat(const QKeyEvent& press) const;

private:
    // A key by its code and the keyboard's scan code; the time in milliseconds.
    QHash<std::pair<int, quint32>, quint64> m_releasedAt;
};

// The press is a repeat by what the application has seen: the releases are noted by a filter on
// the application, made once, which sees a release however it is delivered (to the window or to a
// widget, when it comes or handed on later).
bool isRepeat(const QKeyEvent& press);

// The widget ignores the repeated presses of the keys that set it off: Return and Enter in a line
// edit or an editable combo box (filtered on the combo box, which hands keys to its line edit
// directly), Space too on a button. A held key sets it off once.
void ignoreRepeatedActivation(QWidget* widget);

} // namespace KeyRepeat
