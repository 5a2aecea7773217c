#include "platform/SingleLineText.h"

namespace SingleLineText {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

QString onOneLine(const QString& pasted)
{
    qsizetype first = 0;
    qsizetype end = pasted.size();
    while (first < end && isLineBreak(pasted.at(first)))
        ++first;
    while (end > first && isLineBreak(pasted.at(end - 1)))
        --end;
    QString line;
    line.reserve(end - first);
    for (qsizetype i = first; i < end; ++i) {
        const QChar c = pasted.at(i);
        if (!isLineBreak(c))
            line += c;
        else if (c == u'\n' || i + 1 == end || pasted.at(i + 1) != u'\n')
            line += u' '; // a CR followed by LF is one break, the LF makes the blank
    }
    return line;
}

std::optional<Edited> keptOfEdit(const QString& before, int changedAt, const QString& after,
                                 int cursor, bool digitsOnly)
{
    // What the change put in lies between what the two texts share at their start and at their
    // end; a change that only removed text put nothing in. Where the text put in begins like
    // the text it replaced or ends like the text after it, the shared parts alone would reach
    // into it: the change begins no later than where it was made, and ends at the caret.
    const qsizetype shortest = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    if (changedAt >= 0 && changedAt < head)
        head = changedAt;
    qsizetype tail = 0;
    while (tail < shortest - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (cursor >= head && cursor <= after.size())
        tail = qMin(tail, after.size() - cursor);
    const QString put = after.mid(head, after.size() - head - tail);
    const QString kept = onOneLine(put);
    if (digitsOnly && !allDigits(kept))
        return std::nullopt;
    if (kept == put)
        return Edited{after, cursor};

    Edited edited{after.left(head) + kept + after.right(tail), cursor};
    if (cursor >= head + put.size())
        edited.cursor = int(cursor - put.size() + kept.size());
    else if (cursor > head)
        edited.cursor = int(head + qMin(kept.size(), onOneLine(put.left(cursor - head)).size()));
    return edited;
}

} // namespace SingleLineText
