#include "platform/Accounts.h"

#include <QMutex>
#include <QSet>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a lookup of the _r kind, giving it a larger buffer while it answers ERANGE (up to 1 MiB,
// beyond which the lookup counts as failed). Returns the lookup's answer.
template <typename Lookup> int withGrowingBuffer(std::vector<char>& buffer, const Lookup& lookup)
{
    if (buffer.empty())
        buffer.resize(16384);
    int error;
    while ((error = lookup(buffer.data(), buffer.size())) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return error;
}

class SystemAccounts : public Accounts
{
public:
    QString userName() const override
    {
        std::vector<char> buffer;
        struct passwd entry;
        struct passwd* found = nullptr;
        const int error = withGrowingBuffer(buffer, [&](char* data, size_t size) {
            return ::getpwuid_r(::geteuid(), &entry, data, size, &found);
        });
        return error == 0 && found ? QString::fromLocal8Bit(found->pw_name) : QString();
    }

    std::optional<Group> group(gid_t id) const override
    {
        std::vector<char> buffer;
        struct group entry;
        struct group* found = nullptr;
        const int error = withGrowingBuffer(buffer, [&](char* data, size_t size) {
            return ::getgrgid_r(id, &entry, data, size, &found);
        });
        if (error != 0 || !found)
            return std::nullopt;
        Group members;
        for (char** name = found->gr_mem; name && *name; ++name)
            members.listed << QString::fromLocal8Bit(*name);
        if (!addPrimaryMembers(id, &members.primaryOf))
            return std::nullopt;
        return members;
    }

private:
    // Goes through every account, as ssh does, for those whose primary group is the group. The
    // walk's position is shared by the whole process, so one walk runs at a time. False when the
    // walk broke off.
    static bool addPrimaryMembers(gid_t id, QStringList* names)
    {
        static QMutex walk;
        const QMutexLocker lock(&walk);
        std::vector<char> buffer;
        struct passwd entry;
        struct passwd* found = nullptr;
        // After ERANGE the same entry comes again, into the larger buffer.
        const auto next = [&](char* data, size_t size) {
            return ::getpwent_r(&entry, data, size, &found);
        };
        int error;
        ::setpwent();
        while ((error = withGrowingBuffer(buffer, next)) == 0 && found)
            if (found->pw_gid == id)
                *names << QString::fromLocal8Bit(found->pw_name);
        ::endpwent();
        return error == 0 || error == ENOENT;
    }
};

} // namespace

bool Accounts::isUsersOwnGroup(gid_t id) const
{
    const QString user = userName();
    const std::optional<Group> members = group(id);
    if (user.isEmpty() || !members)
        return false;
    QSet<QString> names(members->primaryOf.begin(), members->primaryOf.end());
    for (const QString& name : members->listed)
        names.insert(name);
    return names == QSet<QString>{user};
}

const Accounts& Accounts::system()
{
    static const SystemAccounts accounts;
    return accounts;
}
