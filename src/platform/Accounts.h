#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// The accounts of the machine as the folder checks need them: the user's own name and who
// belongs to a group. The checks take it as a parameter so that tests can give their own.
class Accounts
{
public:
    struct Group
    {
        QStringList primaryOf; // the accounts whose primary group it is
        QStringList listed;    // the members the group lists
    };

    virtual ~Accounts() = default;
    // The name of the account the program runs as; empty when it cannot be looked up.
    virtual QString userName() const = 0;
    // Who belongs to the group; nothing when the group cannot be looked up.
    virtual std::optional<Group> group(gid_t id) const = 0;

    // True when the group holds the user and no one else, as the private group that Debian and
    // Ubuntu give each user: the accounts whose primary group it is and its listed members are,
    // once each, the user alone. False when the group or the user cannot be looked up.
    bool isUsersOwnGroup(gid_t id) const;

    // The system's accounts (the passwd and group databases). Safe to use from any thread.
    static const Accounts& system();
};
