#pragma once

#include <QString>

// Why a posting browser could not have its page, as the seller reads it in the failure box.
namespace PageFailure {

// A load that failed: with the HTTP status when the server answered with an error status
// (httpStatus), else with the network's error text, or its code when it gives none.
QString loadFailed(bool httpStatus, int code, const QString& errorText);
// A page still loading when the wait for it ended after waitedMs.
QString notLoaded(int waitedMs);

} // namespace PageFailure
