/*
 * Builds failure-box texts: a failed load gives its HTTP status, else the network's text, else its
 * code; a timed-out wait gives its limit in seconds.
 */
#include "compose/PageFailure.h"

namespace PageFailure {

QString loadFailed(bool httpStatus, int code, const QString& errorText)
{
    QString why;
    if (httpStatus)
        why = QStringLiteral("サーバの応答：HTTP %1").arg(code);
    else if (!errorText.isEmpty())
        why = errorText;
    else
        why = QStringLiteral("エラー %1").arg(code);
    return QStringLiteral("ページを開けませんでした（%1）").arg(why);
}

QString notLoaded(int waitedMs)
{
    // Rounds up: 60000 ms gives 60, 60001 gives 61.
    return QStringLiteral("ページが%1秒以内に開きませんでした").arg((waitedMs + 999) / 1000);
}

} // namespace PageFailure
