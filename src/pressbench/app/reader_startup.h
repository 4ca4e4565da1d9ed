#pragma once
// Start-up of the document readers: the readers' shared locks, their
// converters by file type, the format qualifier and the default password of
// encrypted packages ("[Office] DefaultPassword" of the settings file). Runs
// before any PDF exporter registers; a second run does nothing.

void InitDocumentReaderUnit();
void DoneDocumentReaderUnit();
