#pragma once

class QNetworkReply;

// A compressed body that Qt cannot decode, for the clients that read answers themselves (the
// network thread, the file download). Qt reports the fault as soon as it meets it, but finishes
// the reply only when the transfer ends, which a sender with more to send puts off until the
// time-out.
namespace UndecodableBody {

// Whether the reply's error is a body it cannot decode. Qt reports that as UnknownContentError,
// the error it also gives a 4xx status that it has no closer error for (a 429 page is an answer
// like any other). Below 400 the error can only be the body's; from 400 on Qt's message tells the
// two apart.
bool isIn(const QNetworkReply* reply);
// Ends the reply at once when Qt reports a body it cannot decode: the reply finishes with that
// error, and nothing more of the sender's is waited for.
void endReplyOnIt(QNetworkReply* reply);

} // namespace UndecodableBody
