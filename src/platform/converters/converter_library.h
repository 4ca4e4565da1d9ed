#pragma once
// A text converter library loaded with dlopen. Only absolute paths are
// loaded, so a library is never picked up from the current folder.

#include <QString>

#include <memory>

class TConverterLibrary
{
public:
    ~TConverterLibrary();
    TConverterLibrary(const TConverterLibrary&) = delete;
    TConverterLibrary& operator=(const TConverterLibrary&) = delete;

    // Expands environment variables ("$HOME", "${HOME}", "%HOME%") in Path
    // and loads the library; null when the path is not absolute after
    // expansion or the library cannot be loaded.
    static std::unique_ptr<TConverterLibrary> Load(const QString& Path);
    static QString ExpandPath(const QString& Path);

    // The exported symbol, null when absent.
    void* Symbol(const char* Name) const;
    template <class F>
    F Function(const char* Name) const
    {
        return reinterpret_cast<F>(Symbol(Name));
    }

private:
    explicit TConverterLibrary(void* Handle) : FHandle(Handle) {}
    void* FHandle;
};
