#include "platform/OneLineInputs.h"

#include "platform/SingleLineText.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

const char digitsOnlyProperty[] = "tessalyDigitsOnly";

// The rule as the input's validator, which sees every change of its text, a paste included.
// It holds the input's own validator, if any, and hands it what the rule keeps.
class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit)
    {
        m_before = edit->text();
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_before = text; });
        // Where the next change will be made: the selection it replaces, or the caret.
        noteWhereAChangeGoes();
        connect(edit, &QLineEdit::cursorPositionChanged, this,
                &OneLineValidator::noteWhereAChangeGoes);
        connect(edit, &QLineEdit::selectionChanged, this, &OneLineValidator::noteWhereAChangeGoes);
    }

    void setOwn(const QValidator* own) { m_own = own; }

    State validate(QString& input, int& position) const override
    {
        // setText() clears the modified mark before its text is checked, and an undo leaves
        // steps to redo: the program's own text and text restored by an undo are left alone.
        // A masked input's text holds the mask's blanks and is kept by the mask itself.
        if (m_edit->isModified() && !m_edit->isRedoAvailable() && m_edit->inputMask().isEmpty()) {
            const bool digitsOnly = m_edit->property(digitsOnlyProperty).toBool();
            const std::optional<SingleLineText::Edited> kept =
                SingleLineText::keptOfEdit(m_before, m_changedAt, input, position, digitsOnly);
            // Invalid makes the input undo the whole change.
            if (!kept)
                return Invalid;
            input = kept->text;
            position = kept->cursor;
        }
        return m_own ? m_own->validate(input, position) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    void noteWhereAChangeGoes()
    {
        m_changedAt =
            m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    }

    QLineEdit* m_edit;
    QPointer<const QValidator> m_own;
    QString m_before;     // the input's text before the change being checked
    int m_changedAt = -1; // where that change was made
};

// The one-line input an event reaches: a line edit, or the line edit of an editable combo box
// (the combo box takes the focus and the keys and hands them to its line edit). A spin box's line
// edit is left to the spin box, whose validator takes nothing but its number.
QLineEdit* inputOf(QObject* watched)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            edit = combo->lineEdit();
    if (!edit || qobject_cast<QAbstractSpinBox*>(edit->parent()))
        return nullptr;
    return edit;
}

// Puts the rule in front of the input's validator, unless it is there already.
void keepOnOneLine(QLineEdit* edit)
{
    const QValidator* current = edit->validator();
    if (dynamic_cast<const OneLineValidator*>(current))
        return;
    // The rule an input had before a validator of its own replaced it is used again.
    OneLineValidator* rule = nullptr;
    for (QObject* child : edit->children())
        if ((rule = dynamic_cast<OneLineValidator*>(child)))
            break;
    if (!rule)
        rule = new OneLineValidator(edit);
    rule->setOwn(current);
    edit->setValidator(rule);
}

} // namespace

void OneLineInputs::takeDigitsOnly(QLineEdit* edit)
{
    edit->setProperty(digitsOnlyProperty, true);
}

bool OneLineInputs::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
        if (QLineEdit* edit = inputOf(watched))
            keepOnOneLine(edit);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
