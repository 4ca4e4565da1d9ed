// Group 3: document-engine utilities and classes.

#include "library_support.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/script/engine/script_errors.h"

namespace {

// Registers text, colour, date and byte functions tied to the document engine, then the node
// classes and the script engine itself as a class that scripts can create. Most functions adapt a
// document helper to the value types of scripts: Escaped turns an output parameter into a result,
// and BytesOf turns raw bytes into a list of integers. Engine methods added by EngineMethod all
// pass through RunNested, which checks the instance and limits how deep engines may run inside one
// another, using a counter per thread.
int FindChar(int C, const QString& S, int Start)
{
    if (Start < 1 || Start > S.size())
        return 0;
    // Positions count from 1 and 0 means not found, which is indexOf's -1 plus 1. In 'hello' an
    // 'l' sought from 4 is found at 4.
    return int(S.indexOf(QChar(char16_t(C)), Start - 1)) + 1;
}

quint32 CalcStrCrc32(const QString& S)
{
    // The register starts with all bits set and is returned without the final inversion that the
    // common CRC-32 applies, so an empty text gives 0xFFFFFFFF. Stored values depend on this.
    quint32 Crc = 0xFFFFFFFF;
    for (const QChar C : S) {
        // The sum ends at the first zero character, so text after it has no influence.
        if (C.unicode() == 0)
            break;
        // The low byte of a character is all that counts: U+0141 and 'A' (0x41) give the same sum.
        Crc ^= C.unicode() & 0xFF;
        // 0 - (Crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied exactly when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return Crc;
}

QString Escaped(void (*Escape)(const QString&, qsizetype, QString&), const QString& S)
{
    QString R;
    Escape(S, -1, R);
    return R;
}

// Drops the top byte and pads to six lower-case digits: 0xFF gives 0000ff.
QString ColourHex(uint Color)
{
    return QString::number(Color & 0xFFFFFF, 16).rightJustified(6, u'0');
}

QList<int> BytesOf(const QByteArray& Raw)
{
    QList<int> R;
    R.reserve(Raw.size());
    // char may be signed, so the cast to quint8 keeps the numbers in 0 to 255; byte 0xC8 becomes
    // 200 and not -56.
    for (const char C : Raw)
        R.push_back(quint8(C));
    return R;
}

// Scripts may run nested engines, but not nested without end.
constexpr int MaxNestedEngines = 8;
// Kept per thread, so engines running in different threads do not use up each other's levels and
// no lock is needed.
thread_local int NestedEngines = 0;

QVariant RunNested(QObject* Self, const std::function<QVariant(THtScriptParser&)>& Step)
{
    // The cast gives null for a null pointer as well as for an object of another class, and both
    // end in the same exception.
    auto* Engine = qobject_cast<THtScriptParser*>(Self);
    if (!Engine)
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    // Tested before the increment, so eight calls may be active at once and the ninth throws
    // without touching the counter.
    if (NestedEngines >= MaxNestedEngines)
        throw EHtScriptException(QStringLiteral("Script engines nested deeper than %1 levels").arg(MaxNestedEngines));
    ++NestedEngines;
    // The guard lowers the counter even if Step throws; otherwise failing scripts would use up the
    // levels for good. It needs a name, since an unnamed one would run at once.
    const auto Leave = qScopeGuard([] { --NestedEngines; });
    return Step(*Engine);
}

void EngineMethod(THostClass& H, const QString& Name, const THostType* Result, std::vector<THostParam> Params,
                  std::function<QVariant(THtScriptParser&, QVariantList&)> Body)
{
    THostMethod& M = H.Methods.emplace_back();
    M.Name = Name;
    M.Result = Result;
    M.Params = std::move(Params);
    // Body is copied into the stored function because Invoke outlives this call. The inner
    // function may capture by reference, as RunNested runs it before returning.
    M.Invoke = [Body](QObject* Self, QVariantList& Args) {
        return RunNested(Self, [&](THtScriptParser& E) { return Body(E, Args); });
    };
}

void DescribeEngine()
{
    using HostAdapters::TArg;
    THostClass& H = THostRegistry::Instance().AddClass(&THtScriptParser::staticMetaObject);
    // An entry that already has methods is left alone, so they are not added a second time.
    if (!H.Methods.empty())
        return;
    THostClassBuilder<THtScriptParser>(H).Constructor<QString>(QStringLiteral("Create"), {QStringLiteral("Script")});
    // Shared by Evaluate and GetVar, so the name of a variable is also passed under the parameter
    // name Expression.
    const THostParam Text{QStringLiteral("Expression"), TArg<QString>::Type(), false, false, false};
    EngineMethod(H, QStringLiteral("Run"), nullptr, {}, [](THtScriptParser& E, QVariantList&) {
        // Parsing is left until the first run; an engine that already has its tree goes straight
        // to Run.
        if (!E.Tree)
            E.Parse();
        E.Run();
        return QVariant();
    });
    EngineMethod(H, QStringLiteral("Evaluate"), TArg<Variant>::Type(), {Text}, [](THtScriptParser& E, QVariantList& A) {
        // value(0) gives an invalid QVariant if the argument is absent, which reads as an empty
        // text, where indexing the list would be out of range.
        return QVariant::fromValue(E.Evaluate(A.value(0).toString()));
    });
    EngineMethod(H, QStringLiteral("GetVar"), TArg<Variant>::Type(), {Text}, [](THtScriptParser& E, QVariantList& A) {
        return QVariant::fromValue(E.GetVar(A.value(0).toString()));
    });
}

}  // namespace

void RegisterDocumentGroup(TLibraryRegistrar& R)
{
    // An empty start is refused here, while Qt's endsWith accepts an empty text. So StartsWith(s,
    // '') is false and EndsWith(s, '') is true.
    const auto Starts =
        Native(+[](const QString& S, const QString& Start) { return !Start.isEmpty() && S.startsWith(Start); });
    const auto Ends = Native(+[](const QString& S, const QString& End) { return S.endsWith(End); });
    R.Func(QStringLiteral("AnsiStartsWith(s, start: string): boolean"), Starts, capPure);
    R.Func(QStringLiteral("StartsWith(s, start: string): boolean"), Starts, capPure);
    R.Func(QStringLiteral("AnsiEndsWith(s, start: string): boolean"), Ends, capPure);
    R.Func(QStringLiteral("EndsWith(s, start: string): boolean"), Ends, capPure);
    R.Func(QStringLiteral("FindChar(c: char; s: string; Start: integer = 1): integer"), Native(&FindChar), capPure);
    // An empty text counts as blank. Characters up to code 32 are blank too, but a no-break space
    // (160) is not.
    R.Func(QStringLiteral("BlankString(s: hstring): boolean"), Native(+[](const QString& S) {
               return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() <= 32; });
           }),
           capPure);
    R.Func(QStringLiteral("HtEncodeUrl(s: hstring): hstring"),
           Native(+[](const QString& S) { return EncodeFormURL(S); }), capPure);
    R.Func(QStringLiteral("HTMLEncode(s: hstring; NewLength : integer = -1): string"),
           Native(+[](const QString& S, int) { return Escaped(&EscapeHTMLEntities, S); }), capPure);
    R.Func(QStringLiteral("HTMLEncodeAttr(s: hstring; NewLength : integer = -1): string"),
           Native(+[](const QString& S, int) { return Escaped(&EscapeHTMLText, S); }), capPure);
    R.Func(QStringLiteral("HTMLColortoHex(Color: cardinal): string"), Native(&ColourHex), capPure);
    // The top byte goes last, and is left out when it is FF: 0xFFFF0000 gives #ff0000, 0x80FF0000
    // gives #ff000080.
    R.Func(QStringLiteral("HTMLColortoStr(Color: cardinal): string"), Native(+[](uint Color) {
               QString S = u'#' + ColourHex(Color);
               if (Color < 0xFF000000u)
                   S += QString::number(Color >> 24, 16).rightJustified(2, u'0');
               return S;
           }),
           capPure);
    R.Func(QStringLiteral("CalcStrCrc32(s: string): cardinal"), Native(&CalcStrCrc32), capPure);
    R.Func(QStringLiteral("iStrToFloat(s: string): double"),
           Native(+[](const QString& S) { return StrToFloatSep(S.trimmed(), QLatin1Char('.'), QChar()); }), capPure);
    R.Func(QStringLiteral("StrToDateFmt(s: string; format : string ='dd.mm.yyyy hh:nn:ss'): TDateTime"),
           Native(+[](const QString& S, const QString& F) { return THostDateTime{StrToDateTimeFmt(S, F)}; }), capPure);
    // Months count from 1; a number outside 1 to 12 gives an empty text, not an error.
    R.Func(QStringLiteral("MonthNameEn(Month: integer): string;"), Native(+[](int M) {
               static const char* const Names[] = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
               return M >= 1 && M <= 12 ? QString::fromLatin1(Names[M - 1]) : QString();
           }),
           capPure);
    // The argument is a day number despite its name, with 1 for Monday and 7 for Sunday. Other
    // numbers give an empty text.
    R.Func(QStringLiteral("DayNameEn(Month: integer): string;"), Native(+[](int D) {
               static const char* const Names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
               return D >= 1 && D <= 7 ? QString::fromLatin1(Names[D - 1]) : QString();
           }),
           capPure);
    // Takes the low byte of each UTF-16 unit, so characters above 255 lose their high part and the
    // result has as many bytes as the text has units.
    R.Func(QStringLiteral("StringtoBytes(const s: string): TBytes"), Native(+[](const QString& S) {
               QByteArray Raw;
               for (const QChar C : S)
                   Raw.push_back(char(C.unicode() & 0xFF));
               return BytesOf(Raw);
           }),
           capPure);
    R.Func(QStringLiteral("HTMLtoText(const s: string): string"),
           Native(+[](const QString& S) { return THtmlNode::HTMLtoText(S); }), capPure);
    R.Func(QStringLiteral("Base64DecodetoBytes(const s: string): TBytes"),
           Native(+[](const QString& S) { return BytesOf(Base64DecodeToBytes(S)); }), capPure);
    RegisterNodeClasses(R);
    DescribeEngine();
    R.Class(&THtScriptParser::staticMetaObject, QStringLiteral("Create(Script: hstring)"), capEngine);
}
