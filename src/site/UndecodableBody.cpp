#include "site/UndecodableBody.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace UndecodableBody {

bool isIn(const QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::UnknownContentError ||
        !reply->hasRawHeader("Content-Encoding"))
        return false;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400 ||
           reply->errorString().startsWith(QLatin1String("Decompression failed"));
}

void endReplyOnIt(QNetworkReply* reply)
{
    // Queued: the abort does not run inside Qt's own report of the error. The reply keeps the
    // error it reported first.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [reply] {
        if (isIn(reply))
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
}

} // namespace UndecodableBody
