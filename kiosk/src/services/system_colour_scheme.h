#pragma once

#include <QObject>

#include <optional>

// Whether the user's system asks applications for dark colours, and when
// that changes. Each platform has its own source; where it has no opinion
// the next source (in the end the palette) decides.
class SystemColourScheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True for dark, false for light; none: no preference.
    virtual std::optional<bool> prefersDark() const = 0;

signals:
    void changed();
};
