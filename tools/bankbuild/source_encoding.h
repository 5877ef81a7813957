// Whether the bytes of a source file are UTF-8 text, and if not, one message
// for the whole file that says what they look like instead.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace bankbuild {

struct EncodingFault
{
    int firstLine = 0; // the first line that is not UTF-8; 0 when all are
    QString message;   // what is wrong and how to mend it
    bool isSet() const { return firstLine > 0; }
};

// Checks `bytes` (a UTF-8 byte-order mark at the start is allowed).
EncodingFault checkEncoding(QByteArrayView bytes);

// True when `bytes` hold Japanese text in Shift_JIS as Windows writes it
// (CP932): every byte is ASCII or part of a CP932 character, and at least one
// character is not ASCII.
bool looksLikeCp932(QByteArrayView bytes);

} // namespace bankbuild
