// The one exception type of the program. The database layer, the file writers
// and the number conversions throw it; the window's handler guard turns it into
// the standard error box, so no exception ever reaches the event loop.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

namespace db {
using Error = AppError;
}
