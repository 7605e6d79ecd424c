#pragma once

#include <QString>
#include <exception>

// The one exception type the program raises for errors the user is told about.
// Its message is shown as it stands, so it is always complete Japanese text.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// The fatal start-up error: raised when a required file is missing or unusable.
// The entry point recognises it by this exact message and shows its own generic text instead.
inline constexpr char16_t kFatalStartupMessage[] = u"問題が発生しました。";

[[noreturn]] void RaiseFatalStartupError();
bool IsFatalStartupError(const Exception& e);
