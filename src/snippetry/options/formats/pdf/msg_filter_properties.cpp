/*
 * Converts the message filter to and from its command-line text, a comma-separated list of
 * name=value items. Cmd writes the conditions that are set, and SetCmd matches the names without
 * regard to case. Date items go through ReadFilterDate, which tries the patterns of the system
 * locale before those of US English.
 */
#include "snippetry/options/formats/pdf/msg_filter_properties.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <array>
#include <utility>

namespace {

// Cmd uses the enum value as an index here, so the rows must follow the order of
// TMsgFilterAttachments.
constexpr std::array<std::pair<const char*, TMsgFilterAttachments>, 3> AttachmentWords{
    {{"all", mfaAll}, {"include", mfaInclude}, {"exclude", mfaExclude}}};

bool SameName(const QString& Name, const char* Word)
{
    return Name.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

// The locale's date and date-time patterns; a two-digit year pattern is
// followed by its four-digit form, which reads "1/31/2019" as well.
QStringList DatePatterns(const QLocale& Locale)
{
    QStringList Result;
    for (QLocale::FormatType Type : {QLocale::ShortFormat, QLocale::LongFormat})
        for (const QString& Pattern : {Locale.dateTimeFormat(Type), Locale.dateFormat(Type)}) {
            Result.append(Pattern);
            if (!Pattern.contains(QLatin1String("yyyy")))
                Result.append(QString(Pattern).replace(QLatin1String("yy"), QLatin1String("yyyy")));
        }
    return Result;
}

QDateTime ReadWithLocale(const QString& Text, const QLocale& Locale)
{
    // The first pattern that fits wins; a day without a time counts from its start.
    for (const QString& Pattern : DatePatterns(Locale)) {
        if (const QDateTime Value = Locale.toDateTime(Text, Pattern); Value.isValid())
            return Value;
        if (const QDate Day = Locale.toDate(Text, Pattern); Day.isValid())
            return Day.startOfDay();
    }
    return {};
}

}  // namespace

// With a system pattern of "dd/MM/yyyy", "01/02/2019" is 1 February, as US English is only the
// fallback. Unreadable text gives 0.
TDateTime ReadFilterDate(const QString& Text)
{
    const QString Trimmed = Text.trimmed();
    for (const QLocale& Locale : {QLocale::system(), QLocale(QStringLiteral("en_US"))})
        if (const QDateTime Value = ReadWithLocale(Trimmed, Locale); Value.isValid())
            return QDateTimeToDateTime(Value);
    return 0;
}

// A disabled filter gives empty text, which SetCmd reads back as disabled. Sender "ann" with
// mfaExclude gives "sender=ann,attach=exclude".
QString TMsgFilterProperties::Cmd() const
{
    if (!FEnabled)
        return {};
    QStringList Parts;
    for (const auto& [Name, Value] : {std::pair{"sender=", &FSender}, std::pair{"rcpt=", &FRecipient},
                                      std::pair{"subject=", &FSubject}, std::pair{"body=", &FBody}})
        if (!Value->isEmpty())
            Parts.append(QLatin1String(Name) + *Value);
    if (FAttachments != mfaAll)
        Parts.append(QLatin1String("attach=") + QLatin1String(AttachmentWords.at(size_t(FAttachments)).first));
    return Parts.join(u',');
}

// Blank text only switches the filter off. Otherwise, conditions that the text does not name keep
// their present values.
void TMsgFilterProperties::SetCmd(const QString& Value)
{
    FEnabled = !Value.trimmed().isEmpty();
    if (!FEnabled)
        return;
    for (const QString& Item : Value.split(u',')) {
        // The first "=" divides an item, so "subject=a=b" looks for "a=b". Items without one are
        // skipped.
        const qsizetype Equal = Item.indexOf(u'=');
        if (Equal < 0)
            continue;
        const QString Name = Item.left(Equal).trimmed();
        // Unlike the name, the value keeps its surrounding spaces.
        const QString Text = Item.mid(Equal + 1);
        if (SameName(Name, "sender"))
            FSender = Text;
        else if (SameName(Name, "rcpt"))
            FRecipient = Text;
        else if (SameName(Name, "subject"))
            FSubject = Text;
        else if (SameName(Name, "body"))
            FBody = Text;
        else if (SameName(Name, "from"))
            FFromDate = ReadFilterDate(Text);
        else if (SameName(Name, "to"))
            FToDate = ReadFilterDate(Text);
        else if (SameName(Name, "attach"))
            for (const auto& [Word, Kind] : AttachmentWords)
                if (SameName(Text.trimmed(), Word))
                    FAttachments = Kind;
    }
}
