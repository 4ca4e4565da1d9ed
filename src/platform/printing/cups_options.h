#pragma once
// Small owners over the CUPS C interface, shared by the printer back-end
// and the PDF-printer component (header only: the component links no
// platform library).

#include <QString>

#include <cups/cups.h>

// The last error of the scheduler as text.
inline QString CupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The options of a job, freed with the object.
class TCupsOptions
{
public:
    TCupsOptions() = default;
    ~TCupsOptions() { cupsFreeOptions(FCount, FOptions); }
    TCupsOptions(const TCupsOptions&) = delete;
    TCupsOptions& operator=(const TCupsOptions&) = delete;

    void Add(const char* Name, const char* Value) { FCount = cupsAddOption(Name, Value, FCount, &FOptions); }
    int Count() const { return FCount; }
    cups_option_t* Data() const { return FOptions; }

private:
    int FCount = 0;
    cups_option_t* FOptions = nullptr;
};
