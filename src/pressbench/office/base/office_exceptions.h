#pragma once
// The failures of the document readers. Damaged, encrypted, protected,
// empty and too-large input are input/output errors; misuse of the reader
// base is a general one.

#include "platform/core/errors.h"

DECLARE_EXCEPTION(EHtOfficeException, Exception)
DECLARE_EXCEPTION(EHtOfficeFileEncrypted, EInOutError)
DECLARE_EXCEPTION(EHtOfficeFileCorrupted, EInOutError)
DECLARE_EXCEPTION(EHtOfficeFileProtected, EInOutError)
DECLARE_EXCEPTION(EHtOfficeFileNoContent, EHtOfficeFileCorrupted)
DECLARE_EXCEPTION(EHtOfficeTooLarge, EInOutError)
