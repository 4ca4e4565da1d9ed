#pragma once
// The error classes scripts create and raise: Exception and its engine
// descendant ECustomException. Handlers read their Message.

#include <QObject>
#include <QString>

class TScriptError : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Message READ Message WRITE SetMessage)

public:
    explicit TScriptError(const QString& AMessage) : FMessage(AMessage) {}
    ~TScriptError() override;
    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& AMessage) { FMessage = AMessage; }

private:
    QString FMessage;
};

class TScriptCustomError : public TScriptError
{
    Q_OBJECT

public:
    using TScriptError::TScriptError;
};
