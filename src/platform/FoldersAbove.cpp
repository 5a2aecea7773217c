#include "platform/FoldersAbove.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace FoldersAbove {
namespace {

// As the system, at most 40 links on one path.
constexpr int maxLinks = 40;

bool isUsersOrRoots(uid_t owner)
{
    return owner == 0 || owner == ::geteuid();
}

bool statLink(const QString& path, struct stat* info)
{
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

QString linkTarget(const QString& link)
{
    const QByteArray native = QFile::encodeName(link);
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
    return length > 0 && length < target.size() ? QFile::decodeName(target.left(length))
                                                : QString();
}

QString joined(const QString& folder, const QString& name)
{
    return folder == QStringLiteral("/") ? folder + name : folder + '/' + name;
}

} // namespace

bool othersMayWrite(mode_t mode, gid_t group, const Accounts& accounts)
{
    return (mode & S_IWOTH) || ((mode & S_IWGRP) && !accounts.isUsersOwnGroup(group));
}

Finding firstUnsafe(const QString& path, const Accounts& accounts)
{
    QStringList names = path.split('/', Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/"); // where the next name is looked up, free of links
    int links = 0;
    while (!names.isEmpty()) {
        struct stat info;
        if (!statLink(folder, &info) || !S_ISDIR(info.st_mode))
            return {};
        if (!isUsersOrRoots(info.st_uid))
            return {Fault::OtherAccount, folder};
        if (!(info.st_mode & S_ISVTX) && othersMayWrite(info.st_mode, info.st_gid, accounts))
            return {Fault::OthersMayWrite, folder};
        const QString name = names.takeFirst();
        if (name == QStringLiteral("."))
            continue;
        if (name == QStringLiteral("..")) {
            const qsizetype slash = folder.lastIndexOf('/');
            folder = slash > 0 ? folder.left(slash) : QStringLiteral("/");
            continue;
        }
        const QString next = joined(folder, name);
        if (!statLink(next, &info))
            return {};
        if (S_ISLNK(info.st_mode)) {
            // In a folder that passed, only the user or root could have put a link of theirs;
            // one of another account's is theirs to point, even in a sticky folder.
            if (!isUsersOrRoots(info.st_uid))
                return {Fault::OtherAccountsLink, next};
            const QString target = linkTarget(next);
            if (target.isEmpty() || ++links > maxLinks)
                return {};
            names = target.split('/', Qt::SkipEmptyParts) + names;
            if (target.startsWith('/'))
                folder = QStringLiteral("/");
            continue;
        }
        folder = next;
    }
    return {};
}

} // namespace FoldersAbove
