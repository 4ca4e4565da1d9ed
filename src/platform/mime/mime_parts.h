#pragma once
// A whole MIME file taken apart at once: every leaf part with its header
// values and its decoded bytes, for readers that show a file's parts as they
// are rather than as a mail message.

#include "platform/mime/mime_message.h"

#include <QBuffer>

#include <memory>
#include <vector>

struct TMimeDecodedPart
{
    TMimePart Info;
    QBuffer Data;  // open for reading, at its start
};
using TMimeDecodedPartPtr = std::shared_ptr<TMimeDecodedPart>;

struct TMimeDecodedFile
{
    std::vector<TMimeDecodedPartPtr> Parts;  // leaf parts in order
    QStringList ContainerTypes;              // multipart types met, lower case
};

// Malformed text gives what GMime recovers; bytes in which GMime finds no
// part at all (no header block) give one text/plain part holding them.
TMimeDecodedFile DecodeMimeFile(const QByteArray& Source);
