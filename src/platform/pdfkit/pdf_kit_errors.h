#pragma once
// Result codes of the PDF kit and their texts. Operations that follow the
// kit's convention answer false and leave one of these codes behind
// (TPdfKitDocument::LastErrorCode); the rest raise EPdfKitError.

#include "platform/core/errors.h"

#include <QString>

// A page that does not exist, a failed rendering, or a document whose
// structure turns out to be damaged while it is read.
DECLARE_EXCEPTION(EPdfKitError, Exception)

enum TPdfKitErrorCode : int
{
    pkeNone = 0,
    pkeInvalidStrength = 101,
    pkeInvalidPermissions = 102,
    pkeAlreadyEncrypted = 103,
    pkeEncryptFailed = 104,
    pkeInfoEncrypted = 201,
    pkeInfoKeyOutOfRange = 202,
    pkeOpenInput = 401,
    pkeDeleteOutput = 402,
    pkeOpenOutput = 403,
    pkeInvalidPassword = 404,
    pkeNotEncrypted = 405,
    pkeDamaged = 409,
    pkeFileNotFound = 411,
    pkeInvalidPageRange = 412,
};

// The text of a kit result code; "Unknown error: <code>" for codes without
// a text of their own.
QString PdfKitErrorText(int Code);
