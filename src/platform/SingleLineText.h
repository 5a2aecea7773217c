#pragma once

#include <QString>

#include <optional>

// Text kept on one line: what a one-line input takes of the text put into it, and what
// setting.ini stores as one value. A line break in a value of setting.ini starts a new line that
// may read as a key or a section of its own.
namespace SingleLineText {

// The text with every CR and LF dropped.
QString withoutLineBreaks(QString text);

// Pasted text as a one-line input takes it: each line break (CR LF, CR or LF) becomes one blank,
// and those at either end are dropped.
QString onOneLine(const QString& pasted);

// A one-line input's text and caret after a change the user made.
struct Edited
{
    QString text;
    int cursor = 0;
};

// What a one-line input keeps of a change the user made (a paste, a drop, a typed or committed
// text): `before` is the input's text before the change and `changedAt` where the change was made
// (the start of the selection it replaced, or the caret; -1 when not known), `after` and `cursor`
// its text and caret as the change left them. What the change put in is taken as onOneLine() gives
// it; an input that takes digits only refuses the whole change (nothing) when that holds anything
// but digits. Text that was there before is kept as it stands.
std::optional<Edited> keptOfEdit(const QString& before, int changedAt, const QString& after,
                                 int cursor, bool digitsOnly);

} // namespace SingleLineText
