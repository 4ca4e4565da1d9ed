#pragma once
// What the gettext catalogues beside the program offer: catalogues lie in
// <program folder>locale/<code>/LC_MESSAGES/<domain>.mo.

#include <QString>
#include <QStringList>

// The codes ("de", "pt_BR") that have a catalogue of Domain, in name order.
QStringList GetInstalledLanguages(const QString& Domain);

// MsgId translated through the text domain Domain into the current
// language; MsgId itself when no catalogue has it.
QString DomainText(const QString& Domain, const QString& MsgId);
