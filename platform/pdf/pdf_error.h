#pragma once

// Every failing call of the PDF layer throws a PdfError: an error number, a
// message and the name of the call that failed.

#include <QString>

#include <exception>
#include <string>

namespace pdf {

enum ErrorNumber : int {
    kErrScope = 2100,      // called in the wrong scope (no document, no page, ...)
    kErrOptionSyntax = 1100,
    kErrUnknownOption = 1104,
    kErrOptionValue = 1106,
    kErrHandle = 2200,     // a handle that is not (or no longer) valid
    kErrParameter = 1102,  // an argument out of range
    kErrFont = 2400,
    kErrIo = 1010,
    kErrNoPages = 2110,
};

class PdfError : public std::exception {
public:
    PdfError(int number, QString message, QString api)
        : m_number(number), m_message(std::move(message)), m_api(std::move(api)), m_what(m_message.toStdString()) {}
    int Number() const { return m_number; }
    const QString& Message() const { return m_message; }
    const QString& Api() const { return m_api; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_message, m_api;
    std::string m_what;
};

}  // namespace pdf
