#pragma once

#include <QString>

// The folder that holds setting.ini and the database: $TESSALY_HOME when set, otherwise the
// user's data location, with its links resolved once; every later call gives that same path. It
// is created owner-only (0700), unless a folder or link on the way to it could be changed by
// another account (FoldersAbove), in which case the path is given back as it was asked for and
// nothing is made; files in it are made 0600.
namespace DataFolder {

QString path();
QString filePath(const QString& name);
void restrictFile(const QString& filePath);

} // namespace DataFolder
