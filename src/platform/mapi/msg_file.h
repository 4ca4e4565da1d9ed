#pragma once
// Outlook MSG files: the property tree read from a compound file (a file,
// a stream or an open storage) and written back as one, and the named-
// property entry table of the file.

#include "platform/compound_file/compound_file.h"
#include "platform/mapi/mapi_message.h"

// One entry of the named-property map ("__nameid_version1.0", stream
// 0x00030102): entry i describes the named property with ID 0x8000 + i.
struct TNameEntry
{
    quint32 ID = 0;    // the numeric name, or the string offset of a string name
    quint16 Idx = 0;   // GUID index and kind bit
    quint16 Info = 0;  // property index
};

// Name of the named-property mapping storage.
inline constexpr char NameIdStorageName[] = "__nameid_version1.0";
// The entry stream inside it.
inline constexpr quint32 NameIdEntryStreamTag = 0x00030102;

class TMsgFile : public TMapiMessage
{
public:
    // Reads the whole stream from its position as a compound file and
    // rebuilds the entry table.
    void LoadFromStream(QIODevice& Stream) override;
    // Reads an open storage; the entry table is left as it was.
    void LoadFromStorage(const TStorage& Storage);

    // The named-property entries of the last stream load.
    const QList<TNameEntry>& NameEntries() const { return FEntries; }
    // The tag (0x8000 + i) << 16 | 0x001F of the first entry whose ID is
    // EntryID; 0 when none.
    quint32 FindTag(quint32 EntryID) const;
    // The entry of a named property tag; null when out of range.
    const TNameEntry* FindEntry(quint32 TagID) const;

    // Writes Props (a message's property list: values, recipients,
    // attachments, embedded messages, the named map) as an MSG compound
    // file. Compressed RTF is written from OnCompressRTF when it gives
    // bytes, else as read.
    void SaveToMsgFile(const TMapiPropertyList& Props, const QString& FileName) const;
    void SaveToMsgStream(const TMapiPropertyList& Props, QIODevice& Dest) const;

private:
    void RebuildEntries();

    QList<TNameEntry> FEntries;
};
