#pragma once

#include "platform/Accounts.h"

#include <QString>

#include <sys/types.h>

// The folders on a path above a folder, checked as ssh checks the folders above its files: a
// folder that another account owns (root aside), or that someone else may write in without the
// sticky bit, lets someone else put another folder in the path's place. A group that holds the
// user alone (Accounts::isUsersOwnGroup) is not someone else.
namespace FoldersAbove {

enum class Fault {
    None,
    OtherAccount,      // a folder on the way is another account's
    OthersMayWrite,    // someone else may write in a folder on the way
    OtherAccountsLink, // a symbolic link on the way is another account's
};

struct Finding
{
    Fault fault = Fault::None;
    QString folder; // the first folder (or link), from the root down, that has the fault
};

// True when someone other than the user and root may write in a folder of the mode and group:
// others may, or its group may and is not the user's own. The sticky bit is not looked at.
bool othersMayWrite(mode_t mode, gid_t group, const Accounts& accounts = Accounts::system());

// Walks the absolute path from the root down as the system resolves it, following each symbolic
// link on it where it stands: every folder in which a name of the path or of a link's target is
// looked up must pass the check above, and every link must be the user's or root's. Stops,
// without a fault, at the first name that does not exist. The path's last folder is not checked
// itself.
Finding firstUnsafe(const QString& path, const Accounts& accounts = Accounts::system());

} // namespace FoldersAbove
