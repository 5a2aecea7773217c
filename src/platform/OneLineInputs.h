#pragma once

#include <QObject>

class QLineEdit;

// The one rule of every one-line input of the program (every QLineEdit, those of editable combo
// boxes and those made later included): text the user puts in (a paste by key, menu or the mouse's
// middle button, a drop, an input method's commit, typing) is kept on one line, as
// SingleLineText::keptOfEdit() says; what the program itself sets (setText, an item chosen from a
// combo box's list, an undo) stays as it is, so stored values are shown as they were stored.
//
// Installed on the application, it gives an input the rule when the input is first polished and
// again whenever input reaches it, which also covers a validator set on it afterwards: the rule
// runs first and hands what it keeps to the input's own validator.
class OneLineInputs : public QObject
{
public:
    using QObject::QObject;

    // Declares an input that takes digits only (it refuses a typed non-digit): it refuses a paste,
    // drop or commit that holds anything but digits as a whole.
    static void takeDigitsOnly(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
