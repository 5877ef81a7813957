// Conversions of texts shown in the window into numbers. A text that is not a
// number is an error of the handler that reads it.
#pragma once

#include <QString>

// Throws AppError when the text is not a decimal number.
double textToFloat(const QString &text);
// Throws AppError when the text is not a whole decimal number.
qint64 textToInteger(const QString &text);
