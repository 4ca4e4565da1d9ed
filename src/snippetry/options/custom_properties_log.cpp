// The text log, the XML log and the collected errors of an option set.

#include "snippetry/options/custom_properties.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/xml_log.h"

#include <QDateTime>
#include <QVariant>

#include <climits>

namespace {

const char* const DestinationMacro = "destination";

// A log macro's value in the form its type asks for: integers and date-times
// formatted, texts cut as the macro says, anything else empty.
QString MacroText(const TMacro& Macro, const QVariant& Value)
{
    switch (Value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong Number = Value.toLongLong();
        if (Number < INT_MIN || Number > INT_MAX)
            return QString::number(Number);
        return Macro.Get(int(Number));
    }
    case QMetaType::QDateTime: return Macro.Get(QDateTimeToDateTime(Value.toDateTime()));
    case QMetaType::QDate: return Macro.Get(QDateTimeToDateTime(Value.toDate().startOfDay()));
    case QMetaType::QString:
    case QMetaType::QByteArray: return Macro.Get(Value.toString());
    default: return {};
    }
}

}  // namespace

void TCustomProperties::EnsureLog()
{
    if (FLog)
        return;
    FOwnedLog = std::make_unique<TxLogFile>();
    FLog = FOwnedLog.get();
}

void TCustomProperties::SetLog(TxLogFile* Value)
{
    if (Value == FLog)
        return;
    const std::unique_ptr<TxLogFile> Old = std::move(FOwnedLog);
    FLog = Value;
}

TLogOptionNames::TLogMode TCustomProperties::LogMode() const
{
    return TLogOptionNames::TLogMode(FLog ? FLog->Mode() : ::lmOverwrite);
}

void TCustomProperties::SetLogMode(TLogOptionNames::TLogMode Value)
{
    EnsureLog();
    FLog->SetMode(::TLogMode(Value));
}

TLogOptionNames::TLogVerbosity TCustomProperties::LogVerbosity() const
{
    return TLogOptionNames::TLogVerbosity(FLog ? FLog->Verbosity() : ::lvError);
}

void TCustomProperties::SetLogVerbosity(TLogOptionNames::TLogVerbosity Value)
{
    EnsureLog();
    FLog->SetVerbosity(::TLogVerbosity(Value));
}

QString TCustomProperties::LogFileName() const
{
    return FLog ? FLog->Filename() : QString();
}

void TCustomProperties::SetLogFileName(const QString& Value)
{
    if (Value.isEmpty()) {
        SetLog(nullptr);
        return;
    }
    if (FLog && FLog->Filename() == Value)
        return;
    EnsureLog();
    try {
        FLog->SetFilename(Value);
    } catch (const Exception& E) {
        SetLog(nullptr);
        throw ELogFileError(E.Message() + u' ' + Value);
    }
}

QString TCustomProperties::XMLLogFileName() const
{
    return FXMLLog ? FXMLLog->FileName() : QString();
}

void TCustomProperties::SetXMLLogFileName(const QString& Value)
{
    if (!FXMLLog)
        SetXMLLog(std::make_unique<TXMLLog>(this));
    FXMLLog->Open(Value, lmOverwrite);
}

void TCustomProperties::AddLog(TLogInfo Info, const QString& FileName, const QString& Msg)
{
    const std::lock_guard<std::recursive_mutex> Lock(FLock);
    ++LogInfo[Info];
    if (FLog && !FLog->Filename().isEmpty()) {
        if (FLogTemplate.isEmpty() || Info == liError)
            FLog->Add(Info, FileName, Msg);
        else if (Info == liSuccess)
            WriteLogTemplateLine();
    } else if (Info == liError) {
        FErrors += FileName + QStringLiteral(": ") + Msg + u'\r';
    }
}

void TCustomProperties::WriteLogTemplateLine()
{
    const QString Destination = FLogMacro.Get(QLatin1String(DestinationMacro)).toString();
    if (Destination == FLogLastSuccessFile)
        return;
    FLogLastSuccessFile = Destination;
    TTemplate Template(FLogTemplate, {}, QStringLiteral("[]:"));
    for (TMacro& Macro : Template)
        Macro.Value = MacroText(Macro, FLogMacro.Get(Macro.Name));
    FLog->AddRaw(Template.Value());
    FLog->IncSummary(liSuccess);
}
