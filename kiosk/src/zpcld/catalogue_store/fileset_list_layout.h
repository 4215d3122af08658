#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// Where a controller-state payload keeps its fileset list: the bytes before
// and after the list, and the bytes of each element. Found by a scan of the
// structure alone, which checks neither strings, numbers nor literals: the
// caller parses every piece. None when the payload is not of the plain shape
// the scan reads (an object whose "controllerState" object holds a
// "fileset" list, no key holding an escape, neither key written twice,
// nesting at most 64 deep); such a payload is decoded in full instead.
struct FilesetListLayout {
    QByteArrayView beforeList; // up to, not including, the '['
    QByteArrayView afterList;  // from just after the ']'
    QList<QByteArrayView> elements;

    static std::optional<FilesetListLayout> find(QByteArrayView payload);
};
