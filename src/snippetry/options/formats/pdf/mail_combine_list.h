#pragma once
// The files collected for one combined document, each with its map name.

#include <QString>
#include <QStringList>

class TMailCombineList : public QStringList
{
public:
    const QStringList& MapNames() const { return FMapNames; }

    void Add(const QString& FileName, const QString& MapName);
    // Deletes the first entry equal to FileName and its map name.
    void Remove(const QString& FileName);
    // Deletes every listed file but Destination (case ignored) from disk,
    // ignoring failures, then empties both lists.
    void Clear(const QString& Destination);

private:
    QStringList FMapNames;
};
