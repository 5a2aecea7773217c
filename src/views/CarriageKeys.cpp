/*
 * Sorts each character typed into the carriage box into write (Enter, 13), keep (Backspace, 8, or
 * a digit) or discard. It also strips the non-digits from an input-method commit that is a single
 * line.
 */
#include "views/CarriageKeys.h"

#include "common/CommonRoutines.h"

namespace CarriageKeys {

Typed carriageTyped(QChar typed)
{
    if (typed.unicode() == 13)
        return Typed::Write;
    if (typed.unicode() == 8 || isDigitChar(typed))
        return Typed::Keep;
    return Typed::Discard;
}

QString carriageCommitted(const QString& committed)
{
    if (committed.contains(u'\r') || committed.contains(u'\n'))
        return committed;
    QString kept;
    for (QChar c : committed)
        if (isDigitChar(c))
            kept.append(c);
    return kept;
}

} // namespace CarriageKeys
