/*
 * Turns failing COM result codes into exceptions with readable text. ComErrorMessage looks a code
 * up in a fixed table and otherwise prints its number; OleCheck throws with that text, while
 * SafeCallCheck first asks the object for a description of its own. A successful code passes both
 * checks without effect.
 */
#include "platform/components/com_errors.h"

namespace {

struct TResultText
{
    HRESULT Result;
    const char* Text;
};

constexpr TResultText ResultTexts[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_OUTOFMEMORY, "Ran out of memory"},
    {E_INVALIDARG, "The parameter is incorrect"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
};

}  // namespace

QString ComErrorMessage(HRESULT Result)
{
    for (const TResultText& Entry : ResultTexts) {
        if (Entry.Result == Result)
            return QString::fromLatin1(Entry.Text);
    }
    // Failure codes have the top bit set and would print with a minus sign as signed numbers.
    // Padding keeps eight digits, so 0x8001FFFF reads "OLE error 8001FFFF".
    const QString Code = QString::number(static_cast<std::uint32_t>(Result), 16).toUpper();
    return QStringLiteral("OLE error %1").arg(Code.rightJustified(8, QLatin1Char('0')));
}

void OleCheck(HRESULT Result)
{
    if (FAILED(Result))
        throw EOleSysError(ComErrorMessage(Result), Result);
}

void SafeCallCheck(HRESULT Result, IUnknown* Object)
{
    if (SUCCEEDED(Result))
        return;
    QString Description;
    if (Object) {
        void* Info = nullptr;
        if (SUCCEEDED(Object->QueryInterface(IErrorInfo::IID, &Info))) {
            TComPtr<IErrorInfo> ErrorInfo(static_cast<IErrorInfo*>(Info));
            // Clearing makes a failed call count like an empty description, so the text of the
            // code is used instead.
            if (FAILED(ErrorInfo->GetDescription(&Description)))
                Description.clear();
        }
    }
    if (!Description.isEmpty())
        throw EOleException(Description, Result);
    throw EOleSysError(ComErrorMessage(Result), Result);
}
